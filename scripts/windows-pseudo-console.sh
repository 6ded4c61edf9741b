#!/usr/bin/env bash
# Whole-program checks of the Windows build under Wine, in a pseudo console
# of 80x25 (tests/windows/pseudo_console_runner.cpp):
#  - for every demo picture and ten corpus files (the whole corpus with
#    --all), the console buffer after `tintrove FILE /NP` equals the memory
#    console's rendering of the same file (memory_console_cells, built by
#    the POSIX build), cell by cell: glyph and attribute, and the cursor;
#  - ESC, an arrow and Page Down, typed as a terminal's key sequences, reach
#    the slideshow and the help pager: the buffer then equals the memory
#    console's after the same keys;
#  - the exit codes of the process-level table.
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
runner="$BUILD/tests/windows/pseudo_console_runner.exe"
program="$BUILD/tintrove.exe"
for needed in "$cells_tool" "$runner" "$program"; do
  if [ ! -x "$needed" ] && [ ! -f "$needed" ]; then
    echo "windows-pseudo-console: $needed is missing (make build and make windows first)" >&2
    exit 1
  fi
done
work="$BUILD/pseudo-console"
rm -rf "$work"
mkdir -p "$work"

corpus=../shared/corpus/real
pictures=(examples/*.ans)
if [ $all -eq 1 ]; then
  mapfile -t -O ${#pictures[@]} pictures < <(find "$corpus" -type f -iname '*.ans' | sort)
elif [ -d "$corpus" ]; then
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

# check_run NAME 'CELLS-TOOL KEYS' 'RUNNER KEYS...' ARGUMENT...
check_run() {
  local name=$1 model_keys=$2 console_keys=$3
  shift 3
  local slug
  slug=$(echo "$name" | tr -c 'A-Za-z0-9._-' '_')
  local expected="$work/$slug.expected" actual="$work/$slug.console"
  local model_status console_status
  "$cells_tool" "$expected" ${model_keys:+--keys "$model_keys"} -- "$@" >/dev/null 2>&1
  model_status=$?
  # shellcheck disable=SC2086
  "$WINE" "$runner" --timeout "$timeout" --cells "$actual" $console_keys -- "$program" "$@" \
    </dev/null >/dev/null 2>&1
  console_status=$?
  if [ ! -f "$actual" ]; then
    failed=$((failed + 1))
    failures+=("$name")
    echo "NO BUFFER: $name (runner exit $console_status)"
    return
  fi
  if [ "$model_status" != "$console_status" ]; then
    failed=$((failed + 1))
    failures+=("$name")
    echo "EXIT CODE: $name: memory console $model_status, Windows console $console_status"
    return
  fi
  compare "$name" "$expected" "$actual"
}

echo "== pictures: the console buffer after tintrove FILE /NP"
for picture in "${pictures[@]}"; do
  check_run "$picture" "" "" "$picture" /NP
done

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
check_run "help pager: Page Down, then ESC" "224,81,27" \
  "--key 3000 $page_down --key 3000 $esc" /?

echo "== exit codes"
: >"$work/empty.ans"
exit_code() {
  local name=$1 want=$2
  shift 2
  "$WINE" "$runner" --timeout "$timeout" -- "$program" "$@" </dev/null >/dev/null 2>&1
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

echo "== redirected output"
# The art's bytes as they are (binary mode), the program's own lines in
# CR LF.
redirected() {
  local name=$1 ok=$2
  if [ "$ok" = yes ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    failures+=("redirected: $name")
    echo "REDIRECTED: $name"
  fi
}
for picture in examples/*.ans; do
  "$WINE" "$program" "$picture" /NP </dev/null >"$work/redirected.windows" 2>/dev/null
  "$POSIX_BUILD/tintrove" "$picture" /NP </dev/null >"$work/redirected.posix" 2>/dev/null
  cmp -s "$work/redirected.windows" "$work/redirected.posix" && same=yes || same=no
  redirected "$picture: the bytes of the POSIX build's output" $same
done
"$WINE" "$program" "$work/absent.ans" </dev/null >"$work/message.windows" 2>/dev/null
[ "$(tail -c 2 "$work/message.windows" | od -An -c | tr -d ' ')" = '\r\n' ] && crlf=yes || crlf=no
redirected "a message ends in CR LF" $crlf

echo "windows-pseudo-console: ${#pictures[@]} pictures, keys and exit codes in ${SECONDS}s"
[ ${#failures[@]} -gt 0 ] && printf 'windows-pseudo-console: differs: %s\n' "${failures[@]}"
echo "pseudo-console: $passed passed, $failed failed"
[ $failed -eq 0 ]
