#!/usr/bin/env bash
# Whole-program checks of the Windows build under Wine, in a pseudo console
# of 80x25 (tests/windows/pseudo_console_runner.cpp):
#  - for every demo picture and ten corpus files (the whole corpus with
#    --all), the console buffer after `tintrove FILE /NP` equals the memory
#    console's rendering of the same file (memory_console_cells, built by
#    the POSIX build), cell by cell: glyph and attribute, and the cursor;
#  - the same pictures in a console 120 columns wide: the canvas's 80
#    columns as in the memory console, every cell right of them a blank in
#    the console's own attribute;
#  - ESC, an arrow and Page Down, typed as a terminal's key sequences, reach
#    the slideshow and the help pager: the buffer then equals the memory
#    console's after the same keys, also with standard input a file;
#  - "-": a picture read from standard input;
#  - the exit codes of the process-level table;
#  - redirected output: the bytes of the POSIX build's, the program's own
#    lines in CR LF, a write into a closed pipe reported with its reason.
# The corpus is looked for beside the clone (../shared/corpus/real); where
# there is none, the demo pictures alone are checked, and the script says so.
# Every Wine run has a time limit; the runs go on in a work folder and a
# Wine prefix of this run's own, so that two runs at once cannot meet.
#
# Usage: scripts/windows-pseudo-console.sh [--all] [POSIX_BUILD] [WINDOWS_BUILD]
#        (defaults build and build-windows)
set -uo pipefail
cd "$(dirname "$0")/.."
all=0
# How long one run may take: the largest corpus pictures (near 1 MB of
# escapes) take a minute under Wine, whose console answers every call of
# the program through another process.
timeout=30000
if [ "${1:-}" = --all ]; then
  all=1
  timeout=300000
  shift
fi
POSIX_BUILD=${1:-build}
BUILD=${2:-build-windows}
source scripts/windows-env.sh

cells_tool="$POSIX_BUILD/memory_console_cells"
posix_program="$POSIX_BUILD/tintrove"
runner="$BUILD/tests/windows/pseudo_console_runner.exe"
program="$BUILD/tintrove.exe"
for needed in "$cells_tool" "$posix_program" "$runner" "$program"; do
  if [ ! -x "$needed" ] && [ ! -f "$needed" ]; then
    echo "windows-pseudo-console: $needed is missing (make windows-test builds it)" >&2
    exit 1
  fi
done
# This run's own folder: another run at the same time has its own.
work=$(mktemp -d "$BUILD/pseudo-console.XXXXXX")
# A Wine run may take the runner's time limit and a minute to start and
# end; timeout(1) ends it after that.
wine_seconds=$((timeout / 1000 + 60))

corpus=../shared/corpus/real
pictures=(examples/*.ans)
if [ ! -d "$corpus" ]; then
  echo "windows-pseudo-console: no corpus at $corpus (beside the clone): the demo pictures only"
elif [ $all -eq 1 ]; then
  mapfile -t -O ${#pictures[@]} pictures < <(find "$corpus" -type f -iname '*.ans' | sort)
else
  # Files that show the loader and the canvas at work (the trailer, NULs,
  # iCE colours, a record 40 columns wide, one claiming 8,272) and three
  # other tools' pictures.
  for file in ansilove__ansilove.js/del-sixt.ans ansilove__ansilove/bs-alove.ans \
    cwensley__pablodraw/zO-pablo.ans ansilove__ansilove/bs-ansilove.ans \
    cwensley__pablodraw/Pencil.ans NuSkooler__enigma-bbs/40/2FACONFSCR.ans \
    ansilove__ansilove.js/ungenannt_blackflag.ans; do
    pictures+=("$corpus/$file")
  done
  mapfile -t -O ${#pictures[@]} pictures < <(
    for folder in blocktronics__moebius mkrueger__icy_tools jquast__x84; do
      find "$corpus/$folder" -type f -iname '*.ans' | sort | head -n 1
    done)
fi

passed=0
failed=0
failures=()
SECONDS=0

# compare NAME EXPECTED ACTUAL: the cells, the size and the cursor.
compare() {
  local name=$1 expected=$2 actual=$3
  tr -d '\r' <"$actual" >"$actual.lf"
  if cmp -s "$expected" "$actual.lf"; then
    passed=$((passed + 1))
    return 0
  fi
  failed=$((failed + 1))
  failures+=("$name")
  echo "DIFFERS: $name"
  diff "$expected" "$actual.lf" | head -n 6 | cut -c 1-200 | sed 's/^/    /'
  return 1
}

# What the runner's own exit codes mean (tests/windows/pseudo_console_runner.cpp).
runner_failure() {
  case $1 in
    100) echo "bad arguments" ;;
    101) echo "no pseudo console" ;;
    102) echo "the helper not started" ;;
    103) echo "the program did not end in time" ;;
    104) echo "the program not started" ;;
    105) echo "no console handles in the helper" ;;
    106) echo "the console buffer unreadable" ;;
    107) echo "the cells file not written" ;;
    108) echo "the --stdin file not opened" ;;
    124 | 137) echo "the runner ended after ${wine_seconds}s (the time limit)" ;;
    *) echo "exit code $1" ;;
  esac
}

# check_run NAME 'CELLS-TOOL KEYS' 'RUNNER KEYS...' ARGUMENT...
# With `input=FILE` before it, FILE is standard input on both sides;
# with `wide=1`, the console is 120 columns wide (see compare_wide).
check_run() {
  local name=$1 model_keys=$2 console_keys=$3
  shift 3
  local slug
  slug=$(echo "$name" | tr -c 'A-Za-z0-9._-' '_')
  local expected="$work/$slug.expected" actual="$work/$slug.console"
  local model_status console_status
  local stdin_file=${input:-/dev/null} size=()
  [ "${wide:-0}" = 1 ] && size=(--size 120 25)
  "$cells_tool" "$expected" ${model_keys:+--keys "$model_keys"} -- "$@" \
    <"$stdin_file" >/dev/null 2>"$expected.log"
  model_status=$?
  # shellcheck disable=SC2086
  wine_limited "$wine_seconds" "$runner" --timeout "$timeout" --cells "$actual" "${size[@]}" \
    ${input:+--stdin "$input"} $console_keys -- "$program" "$@" </dev/null >"$actual.log" 2>&1
  console_status=$?
  if [ ! -f "$actual" ]; then
    failed=$((failed + 1))
    failures+=("$name")
    echo "NO BUFFER: $name ($(runner_failure "$console_status"))"
    tr -d '\r' <"$actual.log" | head -n 5 | sed 's/^/    /'
    return
  fi
  if [ "$model_status" != "$console_status" ]; then
    failed=$((failed + 1))
    failures+=("$name")
    echo "EXIT CODE: $name: memory console $model_status, Windows console $console_status"
    return
  fi
  # A start-up the runner had to make again is said, though the check goes on.
  grep -a 'pseudo_console_runner:' "$actual.log" | tr -d '\r' | sed "s|^|note: $name: |"
  if [ "${wide:-0}" = 1 ]; then
    compare_wide "$name" "$expected" "$actual"
  else
    compare "$name" "$expected" "$actual"
  fi
}

# compare_wide NAME EXPECTED ACTUAL: a console 120 columns wide holds the
# memory console's 80 columns on its left, and right of them nothing but
# blanks in the console's own attribute (07): no colour of the picture's
# scrolls and clears reaches past the canvas.
compare_wide() {
  local name=$1 expected=$2 actual=$3
  tr -d '\r' <"$actual" | awk -v canvas=80 -v outside="$actual.outside" '
    NR == 1 { print "size " canvas " " $3; next }
    NR == 2 { print; next }
    {
      line = $1
      for (i = 2; i <= canvas; i++) line = line " " $i
      print line
      for (i = canvas + 1; i <= NF; i++)
        if ($i != "0020/07") printf "row %d column %d: %s\n", NR - 2, i, $i >outside
    }' >"$actual.canvas"
  if [ -s "$actual.outside" ]; then
    failed=$((failed + 1))
    failures+=("$name")
    echo "RIGHT OF THE CANVAS: $name: $(wc -l <"$actual.outside") cells not blank in 07"
    head -n 3 "$actual.outside" | sed 's/^/    /'
    return
  fi
  compare "$name" "$expected" "$actual.canvas"
}

echo "== pictures: the console buffer after tintrove FILE /NP"
for picture in "${pictures[@]}"; do
  check_run "$picture" "" "" "$picture" /NP
done

echo "== pictures in a console 120 columns wide"
for picture in "${pictures[@]}"; do
  wide=1 check_run "$picture (120 columns)" "" "" "$picture" /NP
done

echo "== standard input: - reads it, and the keys come from the console"
input=examples/02-colours.ans check_run "- reads the picture from standard input" "" "" - /NP

echo "== keys: ESC, an arrow and Page Down"
# Wine's console holds a lone ESC back as the start of a sequence until
# more input comes (it has no ESC timeout): typed twice, it arrives as the
# ESC key.
esc=1b1b
down=1b5b42
page_down=1b5b367e
check_run "slideshow ended by ESC" "27" "--key 3000 $esc" examples /SLIDE
check_run "slideshow: an arrow shows the next picture" "224,80,27" \
  "--key 3000 $down --key 3000 $esc" examples /SLIDE
check_run "pause: ESC ends the walk" "27" "--key 3000 $esc" examples
input=examples/01-title.ans check_run "pause: ESC ends the walk, standard input a file" "27" \
  "--key 3000 $esc" examples
check_run "help pager: Page Down, then ESC" "224,81,27" \
  "--key 3000 $page_down --key 3000 $esc" /?

echo "== exit codes"
: >"$work/empty.ans"
exit_code() {
  local name=$1 want=$2
  shift 2
  wine_limited "$wine_seconds" "$runner" --timeout "$timeout" -- "$program" "$@" \
    </dev/null >/dev/null 2>&1
  local got=$?
  if [ "$got" = "$want" ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    failures+=("exit code: $name")
    echo "EXIT CODE: $name: $got, expected $want"
  fi
}
exit_code "a picture" 0 examples/01-title.ans /NP
exit_code "no file named" 1
exit_code "nothing matches" 2 "$work/absent.ans"
exit_code "an empty file" 3 "$work/empty.ans"
exit_code "the version" 0 --version
exit_code "- with the console as standard input" 2 -

echo "== redirected output"
# The art's bytes as they are (binary mode), the program's own lines in
# CR LF with a CR LF of echo text kept as it is, a failed write said with
# its reason. Each side keeps its exit code and standard error, so that a
# side that fails says why rather than only that the bytes differ.
# windows_output ARGUMENT... and posix_output ARGUMENT...: one run each,
# standard input from $input (or nothing), into $work/out.* and $work/err.*.
windows_output() {
  wine_limited "$wine_seconds" "$program" "$@" <"${input:-/dev/null}" \
    >"$work/out.windows" 2>"$work/err.windows"
  windows_status=$?
}
posix_output() {
  timeout --kill-after=10 60 "$posix_program" "$@" <"${input:-/dev/null}" \
    >"$work/out.posix" 2>"$work/err.posix"
  posix_status=$?
}
# expect_output NAME WANT-FILE WANT-STATUS: the Windows run's bytes and code.
expect_output() {
  local name=$1 want=$2 want_status=$3
  if cmp -s "$work/out.windows" "$want" && [ "$windows_status" = "$want_status" ]; then
    passed=$((passed + 1))
    return
  fi
  failed=$((failed + 1))
  failures+=("redirected: $name")
  echo "REDIRECTED: $name: exit code $windows_status (expected $want_status)"
  cmp "$want" "$work/out.windows" 2>&1 | head -n 1 | sed 's/^/    /'
  tr -d '\r' <"$work/err.windows" | head -n 3 | sed 's/^/    stderr: /'
}
for picture in examples/*.ans; do
  windows_output "$picture" /NP
  posix_output "$picture" /NP
  expect_output "$picture: the bytes of the POSIX build's output" "$work/out.posix" "$posix_status"
done
input=examples/03-frames.ans windows_output - /NP
input=examples/03-frames.ans posix_output - /NP
expect_output "- with standard input a file: the POSIX build's bytes" "$work/out.posix" \
  "$posix_status"
windows_output '/echo' 'one\r\ntwo\nthree'
printf 'one\r\ntwo\r\nthree' >"$work/echo.want"
expect_output "echo text: its CR LF kept, a lone LF made CR LF" "$work/echo.want" 0
# The message names the full path, which differs between the systems: only
# its line end is compared.
windows_output "$work/absent.ans"
if [ "$(tail -c 2 "$work/out.windows" | od -An -c | tr -d ' ')" = '\r\n' ] &&
  [ "$windows_status" = 2 ]; then
  passed=$((passed + 1))
else
  failed=$((failed + 1))
  failures+=("redirected: a message ends in CR LF")
  echo "REDIRECTED: a message ends in CR LF: exit code $windows_status, ends in" \
    "$(tail -c 2 "$work/out.windows" | od -An -c)"
fi

# A pipe whose reading end is closed before the program starts: the write
# fails at once, whatever the timing, and the reason is the system's.
python3 -c '
import os, subprocess, sys
reading, writing = os.pipe()
os.close(reading)
sys.exit(subprocess.run(sys.argv[1:], stdin=subprocess.DEVNULL, stdout=writing).returncode)
' timeout --kill-after=10 "$wine_seconds" "$WINE" "$program" examples/01-title.ans /NP \
  2>"$work/err.windows"
windows_status=$?
tr -d '\r' <"$work/err.windows" >"$work/out.windows"
printf 'Error: Cannot write output: Broken pipe\n' >"$work/pipe.want"
expect_output "a closed pipe: the write's reason, exit code 4" "$work/pipe.want" 4

echo "windows-pseudo-console: ${#pictures[@]} pictures, keys and exit codes in ${SECONDS}s"
[ ${#failures[@]} -gt 0 ] && printf 'windows-pseudo-console: differs: %s\n' "${failures[@]}"
echo "pseudo-console: $passed passed, $failed failed"
if [ $failed -eq 0 ]; then
  rm -rf "$work"
else
  echo "windows-pseudo-console: the buffers and logs are in $work"
fi
[ $failed -eq 0 ]
