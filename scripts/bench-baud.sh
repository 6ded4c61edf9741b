#!/usr/bin/env bash
# Playback at modem speed as a user sees it: the built program plays a file
# with /BAUD through a pseudo-terminal (80x25) at 9,600 and 115,200 bits a
# second, and a reader on the terminal's side notes when each of the file's
# letters arrives. The file is plain lines of letters, so every letter the
# program draws reaches the terminal as one byte and the letters counted are
# the file's bytes drawn (less its line ends, counted back in).
#
# For each rate it prints, and checks nothing:
#   - the byte-count-over-time error: at every arrival, the bytes drawn
#     against floor(t * N / 10) + 1 from the first byte's arrival, as the
#     most ahead and behind in bytes and in milliseconds and the mean of the
#     absolute error;
#   - the spread of that error (the most ahead less the most behind), which
#     no lateness of the first arrival changes;
#   - the largest burst (bytes in one arrival) against one frame's bytes;
#   - the total time, against the ideal (bytes - 1) * 10 / N;
# and, at 9,600 with the output held by Ctrl+S for a second, the largest
# arrival after Ctrl+Q and how much longer than the ideal the whole took.
# Usage: scripts/bench-baud.sh [program] [seconds]
#   program  the build to measure (default build/tintrove)
#   seconds  how long each rate plays (default 10)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath "${1:-$root/build/tintrove}")
seconds=${2:-10}
[ -x "$program" ] || {
  echo "bench-baud: no $program; build it with" >&2
  echo "  cmake --build build --target tintrove" >&2
  exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The last run holds the output with Ctrl+S for a second a third of the
# way in: the schedule is to move on by the stall, with no burst after it.
for run in "9600 0" "115200 0" "9600 1"; do
  set -- $run
  python3 - "$program" "$1" "$seconds" "$work" "$2" <<'PYTHON'
import fcntl, os, pty, select, struct, sys, termios, time

program, rate, seconds, work = sys.argv[1], int(sys.argv[2]), float(sys.argv[3]), sys.argv[4]
held = float(sys.argv[5])
# Lines of 78 letters and CR LF: the picture scrolls, and no line wraps.
line = b"x" * 78 + b"\r\n"
length = int(seconds * rate / 10)
art = (line * (length // len(line) + 1))[:length]
path = os.path.join(work, "art.ans")
with open(path, "wb") as out:
    out.write(art)
letters_before = [0] * (length + 1)  # letters among the first i bytes
for i, byte in enumerate(art):
    letters_before[i + 1] = letters_before[i] + (byte == ord("x"))
# The bytes of the file drawn when `letters` letters have arrived: up to
# and including the last letter, and the line end after it once the next
# line's first letter is there.
byte_of_letter = [i for i, byte in enumerate(art) if byte == ord("x")]

pid, fd = pty.fork()
if pid == 0:
    os.execv(program, [program, "/BAUD", str(rate), "/NP", path])
fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
arrivals = []  # (time, letters so far, letters in this read)
letters = 0
# Ctrl+S and Ctrl+Q, typed at these times after the first letter.
flow = [(seconds / 3, b"\x13"), (seconds / 3 + held, b"\x11")] if held else []
resumed_at = None
while True:
    wait = 5.0
    if flow and arrivals:
        wait = max(0.0, arrivals[0][0] + flow[0][0] - time.monotonic())
    ready, _, _ = select.select([fd], [], [], wait)
    if not ready and flow and arrivals:
        os.write(fd, flow[0][1])
        if flow[0][1] == b"\x11":
            resumed_at = time.monotonic()
        flow.pop(0)
        continue
    if not ready:
        break
    try:
        chunk = os.read(fd, 65536)
    except OSError:
        break
    if not chunk:
        break
    now = time.monotonic()
    # The program asks where the cursor is: the top left, at once.
    if b"\x1b[6n" in chunk:
        os.write(fd, b"\x1b[1;1R")
    count = chunk.count(b"x")
    if count:
        letters += count
        arrivals.append((now, letters, count))
os.waitpid(pid, 0)

if not arrivals:
    print(f"{rate:>7} bps: no letters arrived")
    sys.exit(0)
start = arrivals[0][0]
if held:
    after = [count for at, _, count in arrivals if resumed_at and at >= resumed_at]
    total = arrivals[-1][0] - start
    ideal = (length - 1) * 10 / rate
    print(f"{rate:>7} bps, Ctrl+S held {held:.1f} s: largest arrival after Ctrl+Q "
          f"{max(after) if after else 0} letters (one frame: {-(-rate // 600)} bytes); "
          f"total {total:.4f} s, {total - ideal:+.4f} s beside the ideal {ideal:.4f} s")
    sys.exit(0)
if os.environ.get("BENCH_BAUD_TRACE"):
    for at, seen, count in arrivals[:8]:
        print(f"  {(at - start) * 1000:9.3f} ms {seen} {count}")
errors = []
for at, seen, _ in arrivals:
    drawn = byte_of_letter[min(seen, len(byte_of_letter)) - 1] + 1
    due = min(length, int((at - start) * rate / 10) + 1)
    errors.append(drawn - due)
byte_ms = 10_000 / rate
ahead = max(errors)
behind = min(errors)
mean = sum(abs(e) for e in errors) / len(errors)
total = arrivals[-1][0] - start
ideal = (length - 1) * 10 / rate
frame = -(-rate // 600)
burst = max(count for _, _, count in arrivals)
print(f"{rate:>7} bps: {length} bytes in {len(arrivals)} arrivals; "
      f"letters arrived {letters} of {letters_before[length]}")
print(f"           error: ahead at most {ahead} bytes ({ahead * byte_ms:.2f} ms), "
      f"behind at most {-behind} bytes ({-behind * byte_ms:.2f} ms), "
      f"mean |error| {mean:.2f} bytes ({mean * byte_ms:.2f} ms)")
print(f"           spread (most ahead less most behind, whatever the start): "
      f"{ahead - behind} bytes ({(ahead - behind) * byte_ms:.2f} ms)")
print(f"           largest arrival {burst} letters (one frame: {frame} bytes)")
print(f"           total {total:.4f} s against {ideal:.4f} s ideal "
      f"({(total - ideal) / ideal * 100:+.3f}%)")
PYTHON
done
