#!/usr/bin/env bash
# Runs the renderer fuzzer for a number of seconds on a copy of the checked-in
# seed corpus, so the corpus in the repository never changes. Any finding
# (crash, sanitizer report, leak, timeout) fails the run; the input that
# caused it is kept in <build>/fuzz-findings/.
# Usage: scripts/run-fuzz.sh <build-folder> <seconds>
set -euo pipefail
build=${1:?usage: run-fuzz.sh <build-folder> <seconds>}
seconds=${2:?usage: run-fuzz.sh <build-folder> <seconds>}
root=$(cd "$(dirname "$0")/.." && pwd)
fuzzer="$build/fuzz/render_fuzz"
[ -x "$fuzzer" ] || { echo "run-fuzz: $fuzzer not built (TINTROVE_FUZZ=ON with clang)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$root/fuzz/corpus/render" "$work/corpus"
# The real art next to the repository, when present, seeds the run as well
# (a temporary copy, read only by the fuzzer).
seeds=("$work/corpus")
art="$root/../shared/corpus/real"
if [ -d "$art" ]; then
  mkdir -p "$work/art"
  find "$art" -type f -iname '*.ans' -size -1M -exec cp -t "$work/art" {} + 2>/dev/null || true
  seeds+=("$work/art")
fi
findings="$build/fuzz-findings"
mkdir -p "$findings"

# A single input must never take long: the renderer is linear in its input.
# UBSan reports are made fatal, so they count as findings too.
set +e
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 "$fuzzer" -max_total_time="$seconds" \
  -timeout=10 -max_len=16384 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$findings/" "${seeds[@]}" > "$work/log" 2>&1
status=$?
set -e
grep -E '^(==|SUMMARY|stat::number_of_executed_units|Done)' "$work/log" || true
if [ "$status" -ne 0 ]; then
  tail -n 60 "$work/log" >&2
  echo "run-fuzz: FAILED (exit $status); see $findings" >&2
  exit 1
fi
echo "run-fuzz: no finding in $seconds s"
