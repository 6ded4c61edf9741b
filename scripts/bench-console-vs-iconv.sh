#!/usr/bin/env bash
# Runs the console benchmark and times the iconv command converting the
# same bytes from CP437 to UTF-8 on this machine, so both figures come from
# the same run. Usage: scripts/bench-console-vs-iconv.sh [build-folder]
set -euo pipefail
build=${1:-build}
bench="$build/bench/console_bench"
[ -x "$bench" ] || { echo "no $bench; build the console_bench target first" >&2; exit 1; }

input=$(mktemp)
trap 'rm -f "$input"' EXIT
"$bench" --write-input="$input"
bytes=$(stat -c %s "$input")

"$bench" --benchmark_min_time=0.5

# iconv command: best of five runs, output thrown away.
best=""
for _ in 1 2 3 4 5; do
  start=$(date +%s%N)
  iconv -f CP437 -t UTF-8 "$input" >/dev/null
  end=$(date +%s%N)
  elapsed=$((end - start))
  if [ -z "$best" ] || [ "$elapsed" -lt "$best" ]; then best=$elapsed; fi
done
awk -v b="$bytes" -v ns="$best" \
  'BEGIN { printf "iconv -f CP437 -t UTF-8 (command, best of 5): %.1f MB/s over %d bytes\n", b / (ns / 1e9) / 1e6, b }'
