#!/usr/bin/env bash
# Renders a generated 100 MB art file with /NP and reports the peak resident
# memory, which must stay under the file's size plus 16 MB: the program holds
# the file once and streams everything else.
# Usage: scripts/memory-check.sh [build-folder]
set -euo pipefail
build=${1:-build}
program="$build/tintrove"
[ -x "$program" ] || { echo "memory-check: $program not built" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
art="$work/big.ans"

# Deterministic art: coloured block text, cursor moves and line ends.
perl -e '
  my $target = 100 * 1024 * 1024;
  my @glyphs = ("\xDB", "\xB2", "\xB1", "\xB0", "\xDC", "\xDF", "A".."Z");
  my $seed = 12345; my $size = 0; my $line = 0;
  binmode STDOUT;
  while ($size < $target) {
    my $out = "";
    for my $i (0..19) {
      $seed = ($seed * 1103515245 + 12345) % 2147483648;
      $out .= sprintf("\e[%d;%d;%dm", $seed % 2, 30 + $seed % 8, 40 + ($seed >> 3) % 8);
      $out .= $glyphs[($seed >> 6) % @glyphs] x (1 + ($seed >> 9) % 3);
    }
    $out .= ($line++ % 25 == 24) ? "\e[H" : "\r\n";
    print $out; $size += length $out;
  }' > "$art"

bytes=$(stat -c %s "$art")
/usr/bin/time -v "$program" "$art" /NP > /dev/null 2> "$work/time.txt"
peak_kb=$(awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}' "$work/time.txt")
limit_kb=$(( bytes / 1024 + 16 * 1024 ))
echo "memory-check: file $bytes bytes, peak resident $peak_kb KiB, limit $limit_kb KiB"
if [ "$peak_kb" -ge "$limit_kb" ]; then
  echo "memory-check: FAILED, peak memory over the limit" >&2
  exit 1
fi
