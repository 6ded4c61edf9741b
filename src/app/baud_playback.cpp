#include "app/baud_playback.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "app/stream_picture.h"
#include "bytes/sauce.h"
#include "platform/key_codes.h"

namespace tintrove {
namespace {

constexpr std::int64_t kNanosecondsPerSecond = 1000000000;

// Reads the input, keeps what the renderer has not taken yet, and hands
// the renderer a frame's bytes at a time on the schedule.
class Player {
 public:
  Player(Renderer& renderer, ByteBlocks& source, std::size_t pictureLimit, PlaybackPort& port,
         std::int32_t& rate)
      : renderer(renderer),
        source(source),
        port(port),
        rate(rate),
        left(pictureLimit),
        sourceEnded(pictureLimit == 0) {}

  // Plays the input to its end; false when ESC or 'q' stopped it.
  bool Run(const InputOptions& options) {
    renderer.BeginInput(options);
    const PlayInstant start = port.Now();
    ByteSchedule schedule(rate, 0, start);
    // The deadline the loop last woke for, and the one the last frame was
    // drawn for: frames come at most one a frame period apart.
    PlayInstant wokeFor = start;
    PlayInstant lastFrame = start - kFramePeriod;
    for (;;) {
      for (std::optional<int> taken = port.TakeKey(); taken; taken = port.TakeKey()) {
        const int key = *taken;
        if (key == keycode::kEscape || key == 'q') return false;
        if (key == ' ') return DrawRest();
        if (key != '+' && key != '-') continue;
        rate = key == '+' ? BaudStepUp(rate) : BaudStepDown(rate);
        port.RateChanged(rate);
        if (rate == 0) return DrawRest();
        // The bytes to come follow at the new rate from now.
        wokeFor = port.Now();
        schedule = ByteSchedule(rate, reached, wokeFor);
      }
      const PlayInstant now = port.Now();
      if (now - wokeFor > kFramePeriod) {
        // Woken more than a frame late (the process was held up): what was
        // missed is not burst out; the schedule moves on by the delay.
        schedule.Delay(now - wokeFor);
        wokeFor = now;
      }
      // A wake a little late finds a byte or two of the next frame due:
      // they wait for it.
      const std::uint64_t due = schedule.DueBy(now);
      std::size_t count = static_cast<std::size_t>(
          std::min<std::uint64_t>(due > reached ? due - reached : 0, schedule.FrameBytes()));
      Fill(count + 1);
      count = std::min(count, held - offered);
      if (count > 0 || AllOffered()) {
        Offer(count);
        port.ShowFrame();
        if (Finished()) return true;
        lastFrame = wokeFor;
        // A frame the terminal held up (a slow link, Ctrl+S) moves the
        // schedule on by as long as it took.
        const PlayInstant took = port.Now() - now;
        if (took > kFramePeriod) {
          schedule.Delay(took);
          lastFrame += took;
        }
      }
      const PlayInstant next =
          std::min(std::max(schedule.TimeOf(reached), lastFrame + kFramePeriod),
                   port.Now() + kKeyLookPeriod);
      port.WaitUntil(next);
      wokeFor = next;
    }
  }

 private:
  bool AllOffered() const { return sourceEnded && offered == held; }
  bool Finished() const { return finished || renderer.InputEnded(); }

  // Reads until `wanted` bytes not yet offered are held, or the picture
  // ends (the first 0x1A, the limit, the end of the bytes).
  void Fill(std::size_t wanted) {
    while (!sourceEnded && held - offered < wanted) {
      // What the renderer took is dropped from the front only when a read
      // needs the room, not at every frame.
      if (first > 0) {
        std::memmove(buffer.data(), buffer.data() + first, held);
        first = 0;
      }
      const std::size_t block = std::min(kPictureBlockBytes, left);
      if (buffer.size() < held + block) buffer.resize(held + block);
      char* const fresh = buffer.data() + held;
      const std::size_t got = source.Read(fresh, block);
      const std::size_t picture = FindPictureEnd(std::string_view(fresh, got));
      left -= got;
      sourceEnded = got == 0 || picture < got || left == 0;
      held += std::min(picture, got);
    }
  }

  // Hands the renderer `count` more bytes, after any it held back. What it
  // holds back again (a text run cut off behind other bytes) it is handed
  // once more at once, as the start of a block, where it is drawn; only
  // ANSI music not yet told from a command waits for the next frame.
  void Offer(std::size_t count) {
    offered += count;
    reached += count;
    const bool last = AllOffered();
    while (offered > 0 || last) {
      const std::size_t taken = renderer.RenderBlock(buffer.data() + first, offered, last);
      if (last || renderer.InputEnded()) {
        finished = true;
        return;
      }
      first += taken;
      held -= taken;
      offered -= taken;
      if (taken == 0) return;
    }
  }

  // Space, or a step up past the last rate: the rest at once.
  bool DrawRest() {
    while (!Finished()) {
      Fill(kPictureBlockBytes);
      Offer(held - offered);
    }
    port.ShowFrame();
    return true;
  }

  Renderer& renderer;
  ByteBlocks& source;
  PlaybackPort& port;
  std::int32_t& rate;
  std::vector<char> buffer;
  // Where the bytes not taken by the renderer yet start in the buffer, how
  // many there are, and how many of them it was handed (those it held
  // back).
  std::size_t first = 0;
  std::size_t held = 0;
  std::size_t offered = 0;
  // Bytes of the input handed to the renderer so far.
  std::uint64_t reached = 0;
  std::size_t left;
  bool sourceEnded;
  bool finished = false;
};

}  // namespace

std::int32_t BaudStepUp(std::int32_t rate) {
  for (const std::int32_t step : kBaudSteps) {
    if (step > rate) return step;
  }
  return 0;
}

std::int32_t BaudStepDown(std::int32_t rate) {
  std::int32_t below = kBaudSteps[0];
  for (const std::int32_t step : kBaudSteps) {
    if (step >= rate) break;
    below = step;
  }
  return below;
}

ByteSchedule::ByteSchedule(std::int32_t bitsPerSecond, std::uint64_t base, PlayInstant start)
    : rate(std::max<std::int32_t>(bitsPerSecond, 1)), base(base), start(start) {}

std::uint64_t ByteSchedule::DueBy(PlayInstant now) const {
  if (now < start) return base;
  // floor(elapsed * rate / 10 s), in parts small enough for 64 bits: the
  // whole seconds' bits, then the rest of a second's.
  const std::int64_t elapsed = (now - start).count();
  const std::int64_t seconds = elapsed / kNanosecondsPerSecond;
  const std::int64_t rest = elapsed % kNanosecondsPerSecond;
  const std::int64_t wholeBits = seconds * rate;
  const std::int64_t bytes = wholeBits / kBitsPerByte +
                             ((wholeBits % kBitsPerByte) * kNanosecondsPerSecond + rest * rate) /
                                 (kBitsPerByte * kNanosecondsPerSecond);
  return base + static_cast<std::uint64_t>(bytes) + 1;
}

PlayInstant ByteSchedule::TimeOf(std::uint64_t index) const {
  if (index <= base) return start;
  // ceil((index - base) * 10 / rate seconds), in whole seconds and the rest.
  const std::int64_t bits = static_cast<std::int64_t>(index - base) * kBitsPerByte;
  const std::int64_t seconds = bits / rate;
  const std::int64_t restBits = bits % rate;
  const std::int64_t rest = (restBits * kNanosecondsPerSecond + rate - 1) / rate;
  return start + PlayInstant(seconds * kNanosecondsPerSecond + rest);
}

std::size_t ByteSchedule::FrameBytes() const {
  const std::int64_t perFrame =
      (kFramePeriod.count() * rate + kBitsPerByte * kNanosecondsPerSecond - 1) /
      (kBitsPerByte * kNanosecondsPerSecond);
  return static_cast<std::size_t>(std::max<std::int64_t>(perFrame, 1));
}

Playback::Playback(std::int32_t bitsPerSecond, PlaybackPort& port)
    : rate(bitsPerSecond), port(port) {}

void Playback::Play(Renderer& renderer, ByteBlocks& source, std::size_t pictureLimit,
                    const InputOptions& options) {
  walkEnded = !Player(renderer, source, pictureLimit, port, rate).Run(options);
}

std::size_t MemoryBlocks::Read(char* out, std::size_t count) {
  const std::size_t taken = std::min(count, length - offset);
  std::memcpy(out, data + offset, taken);
  offset += taken;
  return taken;
}

}  // namespace tintrove
