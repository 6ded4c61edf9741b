#!/usr/bin/env bash
# What users wait for: the built program drawing art through a
# pseudo-terminal (script(1), 80x25) with /NP, against the floor of `cat`
# moving the same pictures, converted to UTF-8 by iconv, through the same
# kind of pseudo-terminal. Two workloads: a generated 8 MiB art file and
# every picture of the real corpus beside the repository in one run. The
# instructions are counted on the generated art and on 8 MiB of the real
# corpus (every file cut at its first 0x1A, in the order of their paths,
# repeated), the same bytes as bench/render_bench.cpp's real-art workload.
#
# It prints, and checks nothing (CI may run it for the figures):
#   - the median of the paired ratios program / cat, the two run
#     alternately, first one then the other, so that a machine busy with
#     other work weighs on both alike;
#   - instructions per input byte (callgrind, repeatable where time is
#     not), the program's beside iconv's over the same bytes;
#   - the system calls of one run (strace -c), and its page faults and
#     peak resident memory.
# Usage: scripts/bench-terminal.sh [program] [pairs]
#   program  the build to measure (default build-release/tintrove, the
#            release preset: what a package ships)
#   pairs    timed pairs per workload (default 11)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath "${1:-$root/build-release/tintrove}")
pairs=${2:-11}
[ -x "$program" ] || {
  echo "bench-terminal: no $program; build it with" >&2
  echo "  cmake --preset release && cmake --build build-release --target tintrove" >&2
  exit 1
}
"$root/scripts/ensure-deps.sh" bench-terminal

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The generated art: the mix of bench/render_bench.cpp (colour changes,
# cursor moves, save and restore, line ends, letters and block characters)
# from the same small generator, 8 MiB.
perl -e '
  use integer;
  my $target = 8 * 1024 * 1024;
  my $state = 20250101;
  sub below { $state = ($state * 1103515245 + 12345) & 0xFFFFFFFF; (($state >> 8) & 0xFFFFFF) % $_[0] }
  my @blocks = map { chr } (0xDB, 0xDB, 0xB2, 0xB1, 0xB0, 0xDC, 0xDF, 0xDD, 0xDE, 0xC4, 0xCD, 0xB3, 0xBA);
  my $art = "";
  while (length $art < $target) {
    my $kind = below(10);
    if ($kind <= 2) {
      my ($a, $b, $c) = (below(2), 30 + below(8), 40 + below(8));
      $art .= "\e[$a;$b;${c}m";
    } elsif ($kind == 3) {
      $art .= "\e[" . (1 + below(8)) . "C";
    } elsif ($kind == 4) {
      my $move = below(4);
      if ($move == 0) { my ($r, $c) = (1 + below(25), 1 + below(80)); $art .= "\e[$r;${c}H" }
      elsif ($move == 1) { $art .= "\e[" . (1 + below(3)) . "A" }
      elsif ($move == 2) { $art .= "\e[s" }
      else { $art .= "\e[u" }
    } elsif ($kind == 5) {
      $art .= "\r\n";
    } elsif ($kind <= 7) {
      my $n = 1 + below(24);
      $art .= chr(65 + below(26)) for 1 .. $n;
    } else {
      my $n = 1 + below(40);
      $art .= $blocks[below(scalar @blocks)] for 1 .. $n;
    }
  }
  binmode STDOUT;
  print $art;' > "$work/art.ans"
iconv -f CP437 -t UTF-8 "$work/art.ans" > "$work/art.utf8"

corpus_files=()
corpus="$root/../shared/corpus/real"
if [ -d "$corpus" ]; then
  while IFS= read -r -d '' file; do corpus_files+=("$file"); done \
    < <(find "$corpus" -type f -print0 | sort -z)
  : > "$work/corpus.utf8"
  for file in "${corpus_files[@]}"; do
    iconv -f CP437 -t UTF-8 "$file" >> "$work/corpus.utf8"
  done
  find "$corpus" -type f -print0 | LC_ALL=C sort -z | xargs -0 perl -e '
    my $target = 8 * 1024 * 1024;
    my $once = "";
    for my $path (@ARGV) {
      open(my $in, "<:raw", $path) or die "$path: $!";
      local $/;
      my $bytes = <$in>;
      $bytes =~ s/\x1a.*//s;
      $once .= $bytes;
    }
    my $art = "";
    $art .= $once while length $art < $target;
    binmode STDOUT;
    print substr($art, 0, $target);' > "$work/real.ans"
fi

# in_pty NAME COMMAND...: a script that runs COMMAND in an 80x25 terminal.
in_pty() {
  local name=$1
  shift
  {
    echo 'stty cols 80 rows 25'
    printf 'exec'
    printf ' %q' "$@"
    echo
  } > "$work/$name.sh"
}
run_pty() { script -q -e -c "sh $work/$1.sh" /dev/null < /dev/null > /dev/null; }
now() { date +%s%N; }

# pair_ratios NAME: the median of the paired ratios and both medians.
pair_ratios() {
  local name=$1 i a b t0 t1 t2
  : > "$work/$name.ratios"
  for ((i = 0; i < pairs; i++)); do
    if ((i % 2 == 0)); then
      t0=$(now); run_pty "$name-program"; t1=$(now); run_pty "$name-cat"; t2=$(now)
      a=$((t1 - t0)); b=$((t2 - t1))
    else
      t0=$(now); run_pty "$name-cat"; t1=$(now); run_pty "$name-program"; t2=$(now)
      b=$((t1 - t0)); a=$((t2 - t1))
    fi
    echo "$a $b" >> "$work/$name.ratios"
  done
  local ratio low high program_ms cat_ms
  ratio=$(awk '{ print $1 / $2 }' "$work/$name.ratios" | median)
  low=$(awk '{ print $1 / $2 }' "$work/$name.ratios" | sort -g | head -n1)
  high=$(awk '{ print $1 / $2 }' "$work/$name.ratios" | sort -g | tail -n1)
  program_ms=$(awk '{ print $1 / 1e6 }' "$work/$name.ratios" | median)
  cat_ms=$(awk '{ print $2 / 1e6 }' "$work/$name.ratios" | median)
  printf '%-7s ratio to cat through the pty: median %.2f of %d pairs (%.2f to %.2f); medians: program %.1f ms, cat %.1f ms\n' \
    "$name" "$ratio" "$pairs" "$low" "$high" "$program_ms" "$cat_ms"
}
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

echo "== bench-terminal: $program"
echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
in_pty art-program "$program" "$work/art.ans" /NP
in_pty art-cat cat "$work/art.utf8"
# A first round of each warms the page cache and the program's pages.
run_pty art-program; run_pty art-cat
pair_ratios art
if [ ${#corpus_files[@]} -gt 0 ]; then
  in_pty corpus-program "$program" "${corpus_files[@]}" /NP
  in_pty corpus-cat cat "$work/corpus.utf8"
  run_pty corpus-program; run_pty corpus-cat
  pair_ratios corpus
fi

# Instructions: the program in the pseudo-terminal under callgrind, iconv
# over the same bytes.
count_instructions() {
  local name=$1 file=$2 bytes program_ir iconv_ir
  bytes=$(stat -c %s "$file")
  in_pty "$name-callgrind" valgrind --tool=callgrind --callgrind-out-file="$work/$name.callgrind" \
    --log-file="$work/$name-callgrind.log" "$program" "$file" /NP
  run_pty "$name-callgrind"
  program_ir=$(awk '/Collected :/ { print $NF }' "$work/$name-callgrind.log")
  valgrind --tool=callgrind --callgrind-out-file="$work/$name-iconv.callgrind" \
    --log-file="$work/$name-iconv.log" iconv -f CP437 -t UTF-8 "$file" > /dev/null
  iconv_ir=$(awk '/Collected :/ { print $NF }' "$work/$name-iconv.log")
  awk -v n="$name" -v p="$program_ir" -v i="$iconv_ir" -v b="$bytes" 'BEGIN {
    printf "%-7s instructions per input byte (%d bytes): program %.1f (%d), iconv %.1f (%d)\n",
      n, b, p / b, p, i / b, i }'
}
count_instructions art "$work/art.ans"
[ -s "$work/real.ans" ] && count_instructions real "$work/real.ans"

# System calls, page faults and memory of one run.
in_pty art-strace strace -c -o "$work/strace.txt" "$program" "$work/art.ans" /NP
run_pty art-strace
awk '$NF == "write" || $NF == "ioctl" || $NF == "read" || $NF == "mmap" || $NF == "brk" ||
     $NF == "total" { printf "%s %s; ", $NF, $4 } END { print "" }' \
  "$work/strace.txt" | sed 's/^/system calls: /'
in_pty art-time /usr/bin/time -f '%R %M' -o "$work/time.txt" "$program" "$work/art.ans" /NP
run_pty art-time
read -r faults peak < "$work/time.txt"
echo "one run: $faults page faults, peak resident $peak KiB"
