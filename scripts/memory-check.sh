#!/usr/bin/env bash
# Renders generated 100 MB art files with /NP and reports the peak resident
# memory of each run, which must stay under the file's size plus 16 MB: the
# program reads the file in blocks as it draws it and streams its output.
#
# Two files: realistic art (colour changes every few bytes, cursor homes)
# and plain text without a single escape, whose one text run is as large as
# the file. Each is shown twice: redirected to /dev/null (the raw bytes go
# out) and on a pseudo-terminal made by script(1), where the screen model
# and the painter are at work.
# Then the art once more, piped into standard input ("-"), which must stay
# under 20 MB: piped art is drawn as it comes, never read whole.
# Last a zip bomb: a pack whose member inflates to 1 GiB of blanks, read no
# further than the 64 MiB a member may hold, so that the run stays under
# 100 MB and writes nothing beside the pack.
# Usage: scripts/memory-check.sh [build-folder]
set -euo pipefail
build=${1:-build}
program="$build/tintrove"
[ -x "$program" ] || { echo "memory-check: $program not built" >&2; exit 1; }
command -v script >/dev/null || { echo "memory-check: script(1) missing (bsdutils)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
target=$((100 * 1024 * 1024))

# Deterministic art: coloured block text, cursor moves and line ends.
perl -e '
  my $target = shift;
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
  }' "$target" > "$work/art.ans"

# Plain text: 78 letters and CR LF per line, no escape anywhere.
perl -e '
  my $target = shift;
  binmode STDOUT;
  my $line = ("A" x 78) . "\r\n";
  print $line x int($target / length $line);' "$target" > "$work/text.ans"

failed=0
# measure NAME FILE WHERE: runs the program on FILE redirected or on a
# terminal and checks its peak resident memory.
measure() {
  local name=$1 art=$2 where=$3 timing="$work/time.txt"
  rm -f "$timing"
  if [ "$where" = terminal ]; then
    script -q -e -c "stty cols 80 rows 24; /usr/bin/time -v -o '$timing' '$program' '$art' /NP" \
      /dev/null < /dev/null > /dev/null
  else
    /usr/bin/time -v -o "$timing" "$program" "$art" /NP > /dev/null < /dev/null
  fi
  local bytes peak_kb limit_kb
  bytes=$(stat -c %s "$art")
  peak_kb=$(awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}' "$timing")
  limit_kb=$(( bytes / 1024 + 16 * 1024 ))
  echo "memory-check: $name, $where: file $bytes bytes, peak resident $peak_kb KiB, limit $limit_kb KiB"
  if [ "$peak_kb" -ge "$limit_kb" ]; then
    echo "memory-check: FAILED, $name on $where over the limit" >&2
    failed=1
  fi
}

for where in redirected terminal; do
  measure "art" "$work/art.ans" "$where"
  measure "plain text" "$work/text.ans" "$where"
done

# Art piped in is drawn as it comes: 100 MB through a pipe into a file
# peaks under 20 MB, whatever its size.
timing="$work/time.txt"
rm -f "$timing"
cat "$work/art.ans" | /usr/bin/time -v -o "$timing" "$program" - /NP > /dev/null
peak_kb=$(awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}' "$timing")
limit_kb=$(( 20 * 1024 ))
echo "memory-check: art piped in, redirected: peak resident $peak_kb KiB, limit $limit_kb KiB"
if [ "$peak_kb" -ge "$limit_kb" ]; then
  echo "memory-check: FAILED, art piped in over the limit" >&2
  failed=1
fi
# A zip bomb, where libzip is built in (the POSIX build): 1 GiB of blanks
# deflated to about a megabyte, then a small picture after it.
python3 - "$work/bomb.zip" <<'PY'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as pack:
    with pack.open("a-bomb.ans", "w", force_zip64=True) as member:
        block = b" " * (1 << 20)
        for _ in range(1024):
            member.write(block)
    pack.writestr("b-art.ans", b"ART")
PY
rm -f "$timing"
/usr/bin/time -v -o "$timing" "$program" "$work/bomb.zip" /NP > "$work/bomb.out" 2> "$work/bomb.err" || true
peak_kb=$(awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}' "$timing")
limit_kb=$(( 100 * 1024 ))
echo "memory-check: zip bomb: peak resident $peak_kb KiB, limit $limit_kb KiB"
if [ "$peak_kb" -ge "$limit_kb" ] || ! grep -q "inflates past 64 MiB" "$work/bomb.err" ||
   [ "$(cat "$work/bomb.out")" != "ART" ] || [ "$(ls "$work" | grep -c '^a-bomb')" != 0 ]; then
  echo "memory-check: FAILED, the zip bomb was not refused within the bound" >&2
  failed=1
fi
exit "$failed"
