#!/usr/bin/env bash
# Runs every test executable of the Windows build under Wine, one Wine
# process per executable, with standard input closed and no display, and
# prints the totals on a closing line of their own.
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

passed=0
failed=0
broken=()
SECONDS=0
for program in "${programs[@]}"; do
  name=$(basename "$program" .exe)
  log="$BUILD/$name.log"
  if [[ $name == *_fuzz_replay ]]; then
    corpus="fuzz/corpus/${name%_fuzz_replay}"
    "$WINE" "$program" "$corpus" </dev/null >"$log" 2>&1
    status=$?
    if [ $status -eq 0 ]; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
    printf '%-28s %s\n' "$name" "$(tail -n 1 "$log" | tr -d '\r')"
  else
    # The cases that hold on POSIX only, as a negative filter.
    skip=$(sed -n "s/^$name: *\([^ #]*\).*/\1/p" tests/windows/posix_only_cases.txt | paste -sd: -)
    "$WINE" "$program" --gtest_brief=1 ${skip:+--gtest_filter=-$skip} </dev/null >"$log" 2>&1
    status=$?
    ran=$(sed -n 's/^\[==========\] \([0-9]*\) tests\? from .* ran\..*/\1/p' "$log" | tail -n 1)
    ok=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?\..*/\1/p' "$log" | tail -n 1)
    bad=$(( ${ran:-0} - ${ok:-0} ))
    # A crash before the summary counts as one failure.
    if [ $status -ne 0 ] && [ $bad -eq 0 ]; then bad=1; fi
    passed=$((passed + ${ok:-0}))
    failed=$((failed + bad))
    printf '%-28s passed %s, failed %s\n' "$name" "${ok:-0}" "$bad"
  fi
  if [ $status -ne 0 ]; then
    broken+=("$name")
    grep -E '^\[  FAILED  \]|Failure|error' "$log" | tr -d '\r' | head -n 20 | sed 's/^/    /'
  fi
done
echo "windows-tests: ${#programs[@]} executables under Wine in ${SECONDS}s"
[ ${#broken[@]} -gt 0 ] && echo "windows-tests: failing: ${broken[*]}"
echo "windows: $passed passed, $failed failed"
[ ${#broken[@]} -eq 0 ]
