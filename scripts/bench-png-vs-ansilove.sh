#!/usr/bin/env bash
# The PNG export against ansilove (Debian's ansilove, the [tests] group of
# scripts/build-deps.txt) on the real-art corpus: each program run once per
# file writing one PNG, over the whole corpus, its tallest picture alone
# and a picture of 94 rows alone, RUNS times each (timing on a shared machine is noisy: compare the
# medians), with the average size of the PNGs each writes.
#
# Usage: scripts/bench-png-vs-ansilove.sh [BUILD [RUNS]]   (default: build 5)
set -euo pipefail
build=${1:-build}
runs=${2:-5}
bench="$build/bench/corpus_bench"
[ -x "$bench" ] || { echo "no $bench: build the benchmarks first (make build)" >&2; exit 1; }
[ -x /usr/bin/ansilove ] || { echo "ansilove is not installed (apt-get install ansilove)" >&2; exit 1; }
"$bench" --benchmark_filter='PngFilesAgainstAnsilove|CorpusPngImages' \
  --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=false \
  --benchmark_counters_tabular=true
