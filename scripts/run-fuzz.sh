#!/usr/bin/env bash
# Runs each fuzzer (the renderer, the SAUCE reader, the grid loaders) for a number of
# seconds on a copy of its checked-in seed corpus, so the corpus in the
# repository never changes. Any finding (crash, sanitizer report, leak,
# timeout) fails the run; the input that caused it is kept in
# <build>/fuzz-findings/.
# Usage: scripts/run-fuzz.sh <build-folder> <seconds>
set -euo pipefail
build=${1:?usage: run-fuzz.sh <build-folder> <seconds>}
seconds=${2:?usage: run-fuzz.sh <build-folder> <seconds>}
root=$(cd "$(dirname "$0")/.." && pwd)
for name in render sauce grid; do
  fuzzer="$build/fuzz/${name}_fuzz"
  [ -x "$fuzzer" ] || { echo "run-fuzz: $fuzzer not built (TINTROVE_FUZZ=ON with clang)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
art="$root/../shared/corpus/real"
findings="$build/fuzz-findings"
mkdir -p "$findings"

# run_fuzzer <name> <max-len> <seed folder>...: one fuzzer for $seconds.
# A single input must never take long: both targets are linear in their input.
# UBSan reports are made fatal, so they count as findings too.
run_fuzzer() {
  local name=$1 max_len=$2
  shift 2
  local log="$work/$name.log" status label=""
  # The renderer's messages keep their original wording; others name the fuzzer.
  [ "$name" = render ] || label="$name: "
  set +e
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 "$build/fuzz/${name}_fuzz" \
    -max_total_time="$seconds" -timeout=10 -max_len="$max_len" -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$findings/" "$@" > "$log" 2>&1
  status=$?
  set -e
  grep -E '^(==|SUMMARY|stat::number_of_executed_units|Done)' "$log" || true
  if [ "$status" -ne 0 ]; then
    tail -n 60 "$log" >&2
    echo "run-fuzz: ${label}FAILED (exit $status); see $findings" >&2
    exit 1
  fi
  echo "run-fuzz: ${label}no finding in $seconds s"
}

# The renderer. The real art next to the repository, when present, seeds the
# run as well (a temporary copy, read only by the fuzzer).
cp -r "$root/fuzz/corpus/render" "$work/render-corpus"
render_seeds=("$work/render-corpus")
if [ -d "$art" ]; then
  mkdir -p "$work/render-art"
  find "$art" -type f -iname '*.ans' -size -1M -exec cp -t "$work/render-art" {} + 2>/dev/null || true
  render_seeds+=("$work/render-art")
fi
run_fuzzer render 16384 "${render_seeds[@]}"

# The SAUCE reader. Inputs may be as long as the largest trailer plus some
# picture in front of it. The fuzzer keeps only the first max-len bytes of a
# seed, which would drop the trailer of a long file, so every real file (any
# extension: .asc and .diz carry trailers too) is seeded by its last max-len
# bytes.
sauce_max_len=32768
cp -r "$root/fuzz/corpus/sauce" "$work/sauce-corpus"
sauce_seeds=("$work/sauce-corpus")
if [ -d "$art" ]; then
  mkdir -p "$work/sauce-art"
  n=0
  while IFS= read -r -d '' file; do
    n=$((n + 1))
    tail -c "$sauce_max_len" "$file" > "$work/sauce-art/$n" || true
  done < <(find "$art" -type f -print0)
  sauce_seeds+=("$work/sauce-art")
fi
run_fuzzer sauce "$sauce_max_len" "${sauce_seeds[@]}"

# The grid loaders. The first byte of an input picks the loader; the
# checked-in seeds are one small file of each format, and the corpus's grid
# files, when present, seed the run behind the byte that picks theirs.
grid_max_len=65536
cp -r "$root/fuzz/corpus/grid" "$work/grid-corpus"
grid_seeds=("$work/grid-corpus")
formats="$root/../shared/corpus/formats"
if [ -d "$formats" ]; then
  mkdir -p "$work/grid-art"
  n=0
  seed_with() {  # seed_with <first byte in octal> <find -iname pattern>
    local byte=$1 pattern=$2 file
    while IFS= read -r -d '' file; do
      n=$((n + 1))
      { printf "\\$byte"; head -c $((grid_max_len - 1)) "$file"; } > "$work/grid-art/$n"
    done < <(find "$formats" -type f -iname "$pattern" -print0)
  }
  seed_with 000 '*.bin'
  seed_with 001 '*.xb'
  seed_with 002 '*.adf'
  seed_with 003 '*.idf'
  seed_with 004 '*.tnd'
  grid_seeds+=("$work/grid-art")
fi
run_fuzzer grid "$grid_max_len" "${grid_seeds[@]}"
