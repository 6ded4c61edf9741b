// Playback at a modem's rate, on a clock the tests drive: how many bytes
// have reached the renderer at every frame, for every rate; a writer or a
// wake held up; the keys between frames; and the screen at the end, which
// is the one the input drawn at once gives.
#include "app/baud_playback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "bytes/sauce.h"
#include "config/run_settings.h"
#include "console/console.h"
#include "console/memory_console.h"
#include "support/memory_screen_text.h"

namespace tintrove {
namespace {

constexpr std::int64_t kSecond = 1000000000;
// The fake clock starts here rather than at 0, so that a schedule that
// forgets its start shows.
constexpr std::int64_t kStart = 7 * kSecond + 123;
constexpr int kColumns = 200;
constexpr int kRows = 80;

// Bytes due `elapsed` after the start at `rate`: floor(t * N / 10) + 1, at
// most the input's length.
std::uint64_t DueAfter(std::int64_t elapsed, std::int32_t rate, std::uint64_t length) {
  if (elapsed < 0) return 0;
  const std::uint64_t due =
      static_cast<std::uint64_t>(elapsed) * static_cast<std::uint64_t>(rate) / (10 * kSecond) + 1;
  return std::min(due, length);
}

// The most bytes 1/60 s holds at `rate`.
std::uint64_t OneFrameOfBytes(std::int32_t rate) { return (rate + 599) / 600; }

// Glyphs drawn on the screen: the input's bytes are all 'x'.
std::uint64_t DrawnCells(const MemoryConsole& screen) {
  std::uint64_t drawn = 0;
  for (int row = 1; row <= screen.Rows(); ++row) {
    for (int column = 1; column <= screen.Columns(); ++column) {
      if (screen.CellAt(column, row).glyph != U' ') ++drawn;
    }
  }
  return drawn;
}

// A port on the test's time: waits end exactly at their deadlines (or a
// set time late, once); a frame sent can hold the writer up; keys are
// typed at set times.
class FakePort : public PlaybackPort {
 public:
  explicit FakePort(const MemoryConsole* counted) : counted(counted) {}

  PlayInstant Now() override { return PlayInstant(now); }
  void WaitUntil(PlayInstant deadline) override {
    now = std::max(now, deadline.count());
    if (++waits == lateWait) now += lateBy;
  }
  void ShowFrame() override {
    frames.push_back({now - kStart, counted ? DrawnCells(*counted) : 0});
    if (frames.size() == stalledFrame) now += stall;
  }
  std::optional<int> TakeKey() override {
    if (keys.empty() || keys.front().at > now - kStart) return std::nullopt;
    const int key = keys.front().key;
    keys.pop_front();
    return key;
  }
  void RateChanged(std::int32_t bitsPerSecond) override { ratesTold.push_back(bitsPerSecond); }

  struct Frame {
    std::int64_t at;  // after the start
    std::uint64_t drawn;
  };
  struct TypedKey {
    std::int64_t at;
    int key;
  };
  const MemoryConsole* counted;
  std::int64_t now = kStart;
  std::vector<Frame> frames;
  std::deque<TypedKey> keys;
  std::vector<std::int32_t> ratesTold;
  // The frame (1 for the first) whose sending takes `stall` more.
  std::size_t stalledFrame = 0;
  std::int64_t stall = 0;
  // The wait (1 for the first) that ends `lateBy` after its deadline.
  int lateWait = 0;
  std::int64_t lateBy = 0;
  int waits = 0;
};

// One playback of `bytes` at `rate` on a memory screen.
struct Played {
  explicit Played(std::int32_t rate, bool counted = true)
      : screen(kColumns, kRows, MemoryConsole::Installed),
        port(counted ? &screen : nullptr),
        playback(rate, port) {
    CurrentConsole().Attach();
  }
  void Play(const std::string& bytes) {
    Renderer renderer(CurrentConsole(), settings);
    MemoryBlocks source(bytes.data(), bytes.size());
    playback.Play(renderer, source, bytes.size(), InputOptions{});
  }

  MemoryConsole screen;
  RunSettings settings;
  FakePort port;
  Playback playback;
};

std::string Letters(std::size_t count) { return std::string(count, 'x'); }

// `count` bytes of letters with a colour change every 37 bytes: text runs
// that a frame cuts off behind a sequence.
std::string LettersAndColours(std::size_t count) {
  std::string bytes;
  while (bytes.size() < count) {
    bytes += "\x1b[3" + std::to_string(bytes.size() % 8) + "m";
    bytes += Letters(32);
  }
  bytes.resize(count);
  return bytes;
}

// The letters among the first `count` bytes: the glyphs they draw.
std::uint64_t LettersAmong(const std::string& bytes, std::uint64_t count) {
  return static_cast<std::uint64_t>(std::count(bytes.begin(), bytes.begin() + count, 'x'));
}

// Enough bytes for about 1.3 s of playback, on one screen.
std::size_t LengthFor(std::int32_t rate) {
  return std::min<std::size_t>(kColumns * kRows - 1000, static_cast<std::size_t>(rate) * 13 / 100);
}

TEST(BaudSteps, PlusAndMinusStepThroughTheRatesAndOff) {
  const struct {
    std::int32_t rate;
    std::int32_t up;
    std::int32_t down;
  } cases[] = {
      {300, 1200, 300},      {1200, 2400, 300},   {9600, 14400, 2400}, {14400, 19200, 9600},
      {38400, 57600, 19200}, {115200, 0, 57600},  {50, 300, 300},      {2000, 2400, 1200},
      {31250, 38400, 19200}, {200000, 0, 115200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rate);
    EXPECT_EQ(BaudStepUp(c.rate), c.up);
    EXPECT_EQ(BaudStepDown(c.rate), c.down);
  }
}

// Byte i is due at exactly start + i * 10 / N (rounded up to the
// nanosecond), and not a nanosecond sooner, however far into the input.
TEST(ByteSchedule, EachByteIsDueAtItsOwnTimeFromTheStart) {
  const std::uint64_t indexes[] = {0, 1, 2, 7, 191, 192, 193, 11519, 11520, 1000003, 2000000000};
  for (const std::int32_t rate : {50, 300, 2400, 9600, 31250, 115200, kHighestBaud}) {
    const ByteSchedule schedule(rate, 0, PlayInstant(kStart));
    for (const std::uint64_t index : indexes) {
      SCOPED_TRACE(std::to_string(rate) + " bps, byte " + std::to_string(index));
      const PlayInstant at = schedule.TimeOf(index);
      const long double exact = static_cast<long double>(index) * 10 * kSecond / rate;
      EXPECT_GE(static_cast<long double>((at - PlayInstant(kStart)).count()), exact);
      EXPECT_LT(static_cast<long double>((at - PlayInstant(kStart)).count()), exact + 1);
      EXPECT_EQ(schedule.DueBy(at), index + 1);
      if (index > 0) {
        EXPECT_EQ(schedule.DueBy(at - PlayInstant(1)), index);
      }
    }
  }
}

TEST(ByteSchedule, ADelayAndARestartMoveTheBytesStillToCome) {
  ByteSchedule schedule(9600, 0, PlayInstant(kStart));
  EXPECT_EQ(schedule.DueBy(PlayInstant(kStart + kSecond)), 961u);
  schedule.Delay(PlayInstant(kSecond / 2));
  EXPECT_EQ(schedule.DueBy(PlayInstant(kStart + kSecond)), 481u);
  // From byte 500 on at 2400 bits a second, starting 3 s in.
  const ByteSchedule restarted(2400, 500, PlayInstant(kStart + 3 * kSecond));
  EXPECT_EQ(restarted.DueBy(PlayInstant(kStart + 2 * kSecond)), 500u);
  EXPECT_EQ(restarted.DueBy(PlayInstant(kStart + 4 * kSecond)), 500u + 240u + 1u);
  EXPECT_EQ(restarted.TimeOf(740), PlayInstant(kStart + 4 * kSecond));
}

// At every frame, exactly floor(t * N / 10) + 1 bytes have reached the
// renderer; no frame carries more than 1/60 s of bytes, none comes sooner
// than 1/60 s after the one before, and the last comes with the last byte.
TEST(Playback, AfterTSecondsTheBytesDueHaveBeenDrawn) {
  for (const std::int32_t rate :
       {300, 1200, 2400, 9600, 14400, 19200, 38400, 57600, 115200, 31250}) {
    const std::size_t length = LengthFor(rate);
    for (const std::string& input : {Letters(length), LettersAndColours(length)}) {
      SCOPED_TRACE(std::to_string(rate) + " bps, " + std::to_string(LettersAmong(input, length)) +
                   " letters");
      Played played(rate);
      played.Play(input);
      const std::vector<FakePort::Frame>& frames = played.port.frames;
      ASSERT_FALSE(frames.empty());
      std::uint64_t before = 0;
      std::int64_t previousAt = -kSecond;
      for (const FakePort::Frame& frame : frames) {
        const std::uint64_t due = DueAfter(frame.at, rate, length);
        ASSERT_EQ(frame.drawn, LettersAmong(input, due)) << "at " << frame.at << " ns";
        EXPECT_LE(due - before, OneFrameOfBytes(rate)) << "at " << frame.at << " ns";
        EXPECT_GE(frame.at - previousAt, kFramePeriod.count()) << "at " << frame.at << " ns";
        before = due;
        previousAt = frame.at;
      }
      EXPECT_EQ(frames.back().drawn, LettersAmong(input, length));
      const std::int64_t lastByteAt = static_cast<std::int64_t>(length - 1) * 10 * kSecond / rate;
      EXPECT_GE(frames.back().at, lastByteAt);
      EXPECT_LT(frames.back().at, lastByteAt + kFramePeriod.count());
      EXPECT_FALSE(played.playback.WalkEnded());
      EXPECT_TRUE(played.port.ratesTold.empty());
    }
  }
}

// A terminal that holds a frame up (a writer stalled for s seconds), or a
// wake s seconds late: the bytes after follow floor((t - s) * N / 10) + 1,
// and the frame after carries no burst.
TEST(Playback, AStallMovesTheScheduleOnByItsLength) {
  const struct {
    const char* what;
    std::int32_t rate;
    bool writer;  // else the wait
    int at;       // the frame or the wait held up
    std::int64_t seconds;
  } cases[] = {
      {"writer", 2400, true, 3, kSecond / 2},    {"writer", 9600, true, 10, 2 * kSecond},
      {"writer", 115200, true, 20, kSecond / 5}, {"writer", 300, true, 2, 3 * kSecond},
      {"wait", 9600, false, 10, kSecond / 2},    {"wait", 115200, false, 30, kSecond / 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " held up at " + std::to_string(c.rate) + " bps");
    const std::size_t length = LengthFor(c.rate);
    Played played(c.rate);
    if (c.writer) {
      played.port.stalledFrame = static_cast<std::size_t>(c.at);
      played.port.stall = c.seconds;
    } else {
      played.port.lateWait = c.at;
      played.port.lateBy = c.seconds;
    }
    played.Play(Letters(length));
    const std::vector<FakePort::Frame>& frames = played.port.frames;
    std::uint64_t before = 0;
    bool afterStall = false;
    for (std::size_t index = 0; index < frames.size(); ++index) {
      const FakePort::Frame& frame = frames[index];
      // Frame n is sent before wait n: the frame after the stalled one, or
      // after the late wait, is the first on the moved schedule.
      afterStall = afterStall || index >= static_cast<std::size_t>(c.at);
      const std::int64_t onSchedule = afterStall ? frame.at - c.seconds : frame.at;
      ASSERT_EQ(frame.drawn, DueAfter(onSchedule, c.rate, length)) << "frame " << index + 1;
      EXPECT_LE(frame.drawn - before, OneFrameOfBytes(c.rate)) << "frame " << index + 1;
      before = frame.drawn;
    }
    EXPECT_EQ(frames.back().drawn, length);
  }
}

// A wake a little late (less than a frame) finds a few bytes of the next
// frame due: they wait for it, so no frame carries more than 1/60 s of
// bytes, and the schedule stays where it was.
TEST(Playback, AWakeALittleLateCarriesNoMoreThanOneFrame) {
  const std::int64_t late = kFramePeriod.count() * 3 / 4;
  for (const std::int32_t rate : {9600, 57600, 115200}) {
    SCOPED_TRACE(std::to_string(rate) + " bps");
    const std::size_t length = LengthFor(rate);
    Played played(rate);
    played.port.lateWait = 5;
    played.port.lateBy = late;
    played.Play(Letters(length));
    std::uint64_t before = 0;
    for (const FakePort::Frame& frame : played.port.frames) {
      EXPECT_LE(frame.drawn - before, OneFrameOfBytes(rate)) << "at " << frame.at << " ns";
      EXPECT_GE(frame.drawn, DueAfter(frame.at - late, rate, length)) << "at " << frame.at << " ns";
      EXPECT_LE(frame.drawn, DueAfter(frame.at, rate, length)) << "at " << frame.at << " ns";
      before = frame.drawn;
    }
    EXPECT_EQ(before, length);
    const std::int64_t lastByteAt = static_cast<std::int64_t>(length - 1) * 10 * kSecond / rate;
    EXPECT_LT(played.port.frames.back().at, lastByteAt + kFramePeriod.count());
  }
}

// "/SLOW" with "/BAUD": both delays. The renderer waits 10 ms after each
// sequence (a memory console's sleep only counts), and the bytes still
// reach it on the schedule.
TEST(Playback, APaceSwitchStillWaitsAfterEachSequence) {
  const std::int32_t rate = 9600;
  const std::string input = LettersAndColours(LengthFor(rate));
  Played played(rate);
  played.settings.pace = Pace::Slow;
  played.Play(input);
  const auto sequences = std::count(input.begin(), input.end(), '\x1b');
  EXPECT_EQ(played.screen.SleptMilliseconds(), 10 * sequences);
  for (const FakePort::Frame& frame : played.port.frames) {
    ASSERT_EQ(frame.drawn, LettersAmong(input, DueAfter(frame.at, rate, input.size())))
        << "at " << frame.at << " ns";
  }
}

// The keys between frames: '+' and '-' step the rate (the bytes to come
// follow the new one from the frame the key was read at), Space draws the
// rest at once, ESC and 'q' stop and end the walk, any other key is dropped.
TEST(Playback, KeysStepTheRateDrawTheRestOrEndTheWalk) {
  constexpr int kNoRate = -1;
  const struct {
    const char* what;
    std::int32_t rate;
    int key;
    std::int32_t rateAfter;  // kNoRate: none told
    bool restAtOnce;
    bool walkEnded;
  } cases[] = {
      {"plus", 9600, '+', 14400, false, false},
      {"minus", 9600, '-', 2400, false, false},
      {"minus between steps", 2000, '-', 1200, false, false},
      {"minus at the lowest", 300, '-', 300, false, false},
      {"plus past the last", 115200, '+', 0, true, false},
      {"space", 9600, ' ', kNoRate, true, false},
      {"escape", 9600, keycode::kEscape, kNoRate, false, true},
      {"q", 9600, 'q', kNoRate, false, true},
      {"another key", 9600, 'x', kNoRate, false, false},
      {"an extended key", 9600, keycode::Extended(77), kNoRate, false, false},
  };
  const std::int64_t typedAt = kSecond / 5;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t length = LengthFor(c.rate);
    Played played(c.rate);
    played.port.keys.push_back({typedAt, c.key});
    played.Play(Letters(length));
    const std::vector<FakePort::Frame>& frames = played.port.frames;
    EXPECT_EQ(played.playback.WalkEnded(), c.walkEnded);
    if (c.rateAfter == kNoRate) {
      EXPECT_TRUE(played.port.ratesTold.empty());
      EXPECT_EQ(played.playback.Rate(), c.rate);
    } else {
      EXPECT_EQ(played.port.ratesTold, std::vector<std::int32_t>{c.rateAfter});
      EXPECT_EQ(played.playback.Rate(), c.rateAfter);
    }
    // The key is read at the first wake from its time on.
    std::size_t read = 0;
    while (read < frames.size() && frames[read].at < typedAt) ++read;
    if (c.walkEnded) {
      // Stopped before that frame was drawn.
      EXPECT_EQ(read, frames.size());
      EXPECT_LT(DrawnCells(played.screen), length);
      continue;
    }
    ASSERT_LT(read, frames.size());
    if (c.restAtOnce) {
      EXPECT_EQ(read + 1, frames.size());
      EXPECT_EQ(frames[read].drawn, length);
      continue;
    }
    const std::int32_t rate = c.rateAfter == kNoRate ? c.rate : c.rateAfter;
    const std::uint64_t base = c.rateAfter == kNoRate ? 0 : frames[read - 1].drawn;
    const std::int64_t from = c.rateAfter == kNoRate ? 0 : frames[read].at;
    for (std::size_t index = read; index < frames.size(); ++index) {
      ASSERT_EQ(
          frames[index].drawn,
          std::min<std::uint64_t>(length, base + DueAfter(frames[index].at - from, rate, length)))
          << "frame " << index + 1;
    }
    EXPECT_EQ(frames.back().drawn, length);
  }
}

// The screen a paced playback ends on is the one the input drawn at once
// gives, with sequences, strings, music and text runs cut by every frame.
std::string ScreenAtOnce(const std::string& bytes) {
  MemoryConsole screen(kColumns, kRows, MemoryConsole::Installed);
  CurrentConsole().Attach();
  // The renderer keeps a reference to its settings: they outlive it here.
  const RunSettings settings;
  Renderer renderer(CurrentConsole(), settings);
  std::string picture = bytes.substr(0, FindPictureEnd(bytes));
  renderer.RenderInput(picture.data(), picture.size(), InputOptions{});
  return testing::MemoryScreenText(screen);
}

std::string ScreenPaced(const std::string& bytes, std::int32_t rate) {
  Played played(rate, false);
  played.Play(bytes);
  return testing::MemoryScreenText(played.screen);
}

TEST(Playback, TheFinalScreenIsTheOneDrawnAtOnce) {
  const std::string longRun(700, '\xDB');
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"colours and moves", "\x1b[0;1;33;44mHello\x1b[2;3H\x1b[31mX\x1b[5C\xB0\xB1\r\nY\x1b[2J"},
      {"long text runs", "\x1b[32m" + longRun + "\x1b[0m" + longRun + "\x1b[1;1H\x1b[K"},
      {"terminal strings",
       "A\x1b]4;1;rgb:ffff/0/0\x07"
       "B\x1b]0;title\x1b\\C\x1bPq#0\x1b\\E"},
      {"music and a command",
       "a\x1b[MT120 L8 CDE\x0E"
       "b\x1b[Mc\x1b[2Md\x1b[N\x1b[1me"},
      {"cut at the end", "text\x1b[1;3"},
      {"end-of-file mark",
       "before\x1b[1m\x1A"
       "after\x1b[2J"},
  };
  for (const auto& c : cases) {
    for (const std::int32_t rate : {300, 9600, 115200}) {
      SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(rate) + " bps");
      EXPECT_EQ(ScreenPaced(c.bytes, rate), ScreenAtOnce(c.bytes));
    }
  }
}

TEST(Playback, TheCorpusAnimationEndsOnTheScreenDrawnAtOnce) {
  const std::string path =
      std::string(TINTROVE_CORPUS_DIR) + "/real/bricas__image-textmode/JD-CH01.ANS";
  std::ifstream in(path, std::ios::binary);
  if (!in) GTEST_SKIP() << "no corpus beside the repository";
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const SauceTrailer trailer = ReadSauceTrailer(bytes.size(), bytes);
  ASSERT_TRUE(trailer.record.has_value());
  EXPECT_EQ(trailer.record->fileType, kSauceFileAnsiMation);
  const std::string picture = bytes.substr(0, trailer.trailerStart);
  EXPECT_EQ(ScreenPaced(picture, 115200), ScreenAtOnce(picture));
}

TEST(MemoryBlocks, HandsOutTheBytesInOrderThenNothing) {
  const std::string bytes = "0123456789";
  MemoryBlocks blocks(bytes.data(), bytes.size());
  char out[8] = {};
  EXPECT_EQ(blocks.Read(out, 4), 4u);
  EXPECT_EQ(std::string(out, 4), "0123");
  EXPECT_EQ(blocks.Read(out, 8), 6u);
  EXPECT_EQ(std::string(out, 6), "456789");
  EXPECT_EQ(blocks.Read(out, 8), 0u);
}

}  // namespace
}  // namespace tintrove
