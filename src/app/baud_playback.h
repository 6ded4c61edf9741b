#pragma once
// Playback at a modem's speed: an input's bytes reach the renderer as if
// they came down a serial line of N bits a second, ten bits a byte (a
// start bit, eight data bits, a stop bit). Byte i is due at t0 + i * 10 / N
// on a monotonic clock: every deadline is reckoned from the start, never
// from the last wait, so no remainder is ever dropped and the playback
// keeps its rate over minutes. The bytes due are drawn and sent in frames
// of at most a sixtieth of a second: at 2,400 bits a second each character
// shows on its own, at 115,200 the screen moves in smooth frames. When the
// terminal holds a frame up (a slow link, Ctrl+S), the schedule moves on by
// the stall instead of bursting to catch up.
//
// Between frames the keys are read whole: '+' and '-' step the rate,
// Space draws the rest at once, ESC and 'q' end the walk.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "app/load_file.h"
#include "render/renderer.h"

namespace tintrove {

using PlayInstant = std::chrono::nanoseconds;

// The rates '+' and '-' step through, bits a second; after the last comes
// no pacing at all.
inline constexpr std::int32_t kBaudSteps[] = {300,   1200,  2400,  9600,  14400,
                                              19200, 38400, 57600, 115200};
// The rates "/BAUD" and the Baud key take.
inline constexpr std::int32_t kLowestBaud = 50;
inline constexpr std::int32_t kHighestBaud = 10000000;
// Bits a byte on the line.
inline constexpr std::int64_t kBitsPerByte = 10;
// The longest a frame's bytes span: one refresh of a 60 Hz screen.
inline constexpr PlayInstant kFramePeriod{1000000000 / 60};
// How long a wait between frames may last before the keys are looked at
// (it matters only below 600 bits a second, where bytes come further apart).
inline constexpr PlayInstant kKeyLookPeriod{50000000};

// The rate after `rate` going up the steps: 0 (no pacing) after the last.
// A rate between two steps goes to the step above it.
std::int32_t BaudStepUp(std::int32_t rate);
// The rate after `rate` going down: the step below it, and the lowest
// step stays. A rate between two steps goes to the step below it.
std::int32_t BaudStepDown(std::int32_t rate);

// When each byte of an input is due: from `base` (the bytes counted
// before the schedule began or changed rate) on, byte i is due at
// start + (i - base) * 10 / rate.
class ByteSchedule {
 public:
  ByteSchedule(std::int32_t bitsPerSecond, std::uint64_t base, PlayInstant start);

  // How many bytes are due by `now`: all those up to and including the
  // last whose time has come (at least `base`).
  std::uint64_t DueBy(PlayInstant now) const;
  // When byte `index` (at least `base`) is due.
  PlayInstant TimeOf(std::uint64_t index) const;
  // The most bytes one frame's span holds: a frame never carries more.
  std::size_t FrameBytes() const;
  // Every byte still to come is due `by` later.
  void Delay(PlayInstant by) { start += by; }

 private:
  std::int64_t rate;
  std::uint64_t base;
  PlayInstant start;
};

// What playback needs of the world: the clock and its waits, the frame
// sent to the terminal, the keys, and the title. The walk gives the
// terminal's; tests give one that runs on their own time.
class PlaybackPort {
 public:
  virtual ~PlaybackPort() = default;
  virtual PlayInstant Now() = 0;
  // Returns at `deadline` or just after it.
  virtual void WaitUntil(PlayInstant deadline) = 0;
  // Sends what the renderer drew since the last frame.
  virtual void ShowFrame() = 0;
  // The next key typed, read whole (an extended key is one code); none
  // when no key waits.
  virtual std::optional<int> TakeKey() = 0;
  // The rate changed (0: no more pacing): the title says so.
  virtual void RateChanged(std::int32_t bitsPerSecond) = 0;
};

// Plays inputs at a rate the user can step as they play; the rate carries
// over from one input to the next.
class Playback {
 public:
  // `bitsPerSecond` 0 plays nothing paced.
  Playback(std::int32_t bitsPerSecond, PlaybackPort& port);

  std::int32_t Rate() const { return rate; }
  bool Paces() const { return rate != 0; }
  // Whether ESC or 'q' was pressed during the last input played: the walk
  // ends.
  bool WalkEnded() const { return walkEnded; }

  // Renders the picture in the first `pictureLimit` bytes of `source`
  // (fewer when a 0x1A comes first, or the bytes end), paced. The screen
  // is the one the input drawn at once gives, unless ESC or 'q' stopped it.
  void Play(Renderer& renderer, ByteBlocks& source, std::size_t pictureLimit,
            const InputOptions& options);

 private:
  std::int32_t rate;
  PlaybackPort& port;
  bool walkEnded = false;
};

// An input held in memory, handed out as blocks.
class MemoryBlocks : public ByteBlocks {
 public:
  MemoryBlocks(const char* data, std::size_t length) : data(data), length(length) {}
  std::size_t Read(char* out, std::size_t count) override;

 private:
  const char* data;
  std::size_t length;
  std::size_t offset = 0;
};

}  // namespace tintrove
