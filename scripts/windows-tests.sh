#!/usr/bin/env bash
# Runs every test executable of the Windows build under Wine, one Wine
# process per executable, with standard input closed and no display, each
# within a time limit (WINE_SECONDS, 600 by default), and prints the totals
# on a closing line of their own: passed, skipped (a test that found
# nothing to test, the corpus not beside the clone) and failed.
#
# Usage: scripts/windows-tests.sh [BUILD]     (default build-windows)
set -uo pipefail
BUILD=${1:-build-windows}
cd "$(dirname "$0")/.."
source scripts/windows-env.sh

mapfile -t programs < <(find "$BUILD/tests/windows" "$BUILD/fuzz" -maxdepth 1 \
  \( -name '*_tests.exe' -o -name '*_fuzz_replay.exe' \) 2>/dev/null | sort)
if [ ${#programs[@]} -eq 0 ]; then
  echo "windows-tests: no test executables in $BUILD (make windows first)" >&2
  exit 1
fi

# summary_count BANNER AFTER LOG: the number GoogleTest's closing summary
# puts after BANNER ("[  SKIPPED ] 3 tests."), 0 when there is no such line.
summary_count() {
  local count
  count=$(tr -d '\r' <"$3" | sed -n "s/^$1 \([0-9]*\) tests\{0,1\}$2.*/\1/p" | tail -n 1)
  echo "${count:-0}"
}

# This run's logs, in a folder of its own: another run at the same time
# (another checkout's CI, a developer's) writes its own.
logs=$(mktemp -d "$BUILD/windows-tests.XXXXXX")

passed=0
skipped=0
failed=0
broken=()
SECONDS=0
for program in "${programs[@]}"; do
  name=$(basename "$program" .exe)
  log="$logs/$name.log"
  if [[ $name == *_fuzz_replay ]]; then
    corpus="fuzz/corpus/${name%_fuzz_replay}"
    wine_limited "$WINE_SECONDS" "$program" "$corpus" </dev/null >"$log" 2>&1
    status=$?
    if [ $status -eq 0 ]; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
    printf '%-28s %s\n' "$name" "$(tail -n 1 "$log" | tr -d '\r')"
  else
    # The cases that hold on POSIX only, as a negative filter.
    skip=$(sed -n "s/^$name: *\([^ #]*\).*/\1/p" tests/windows/posix_only_cases.txt | paste -sd: -)
    wine_limited "$WINE_SECONDS" "$program" --gtest_brief=1 ${skip:+--gtest_filter=-$skip} \
      </dev/null >"$log" 2>&1
    status=$?
    ran=$(summary_count '\[==========\]' ' from .* ran' "$log")
    ok=$(summary_count '\[  PASSED  \]' '\.' "$log")
    skips=$(summary_count '\[  SKIPPED \]' '[.,]' "$log")
    bad=$((ran - ok - skips))
    # A crash or a timeout before the summary counts as one failure.
    if [ $status -ne 0 ] && [ $bad -eq 0 ]; then bad=1; fi
    passed=$((passed + ok))
    skipped=$((skipped + skips))
    failed=$((failed + bad))
    printf '%-28s passed %s, skipped %s, failed %s\n' "$name" "$ok" "$skips" "$bad"
  fi
  if [ $status -ne 0 ]; then
    broken+=("$name")
    if [ $status -eq 124 ] || [ $status -eq 137 ]; then
      echo "    ended after ${WINE_SECONDS}s (the time limit)"
    fi
    grep -E '^\[  FAILED  \]|Failure|error' "$log" | tr -d '\r' | head -n 20 | sed 's/^/    /'
  fi
done
echo "windows-tests: ${#programs[@]} executables under Wine in ${SECONDS}s"
echo "windows: $passed passed, $skipped skipped, $failed failed"
if [ ${#broken[@]} -gt 0 ]; then
  echo "windows-tests: failing: ${broken[*]} (logs in $logs)"
  exit 1
fi
rm -rf "$logs"
