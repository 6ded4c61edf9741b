// The key waits on the memory console, whose scripted keys arrive while the
// program sleeps: what is discarded, what stays pending, how long the timed
// wait polls, and what is written around the wait.
#include <gtest/gtest.h>

#include "console/console.h"
#include "console/memory_console.h"

namespace tintrove {
namespace {

// Keys pushed as pending are already waiting and all three codes are discarded; 'b' arrives during
// the 50 ms sleep and is returned, making four reads.
TEST(WaitForKey, DiscardsKeysTypedInAdvanceAndWaitsForTheNext) {
  MemoryConsole console(40, 5, MemoryConsole::Installed);
  console.PushPendingKeys({'a', 224, 81});
  console.PushKeys({'b'});
  EXPECT_EQ(CurrentConsole().WaitForKey(nullptr, 0), 'b');
  EXPECT_EQ(console.KeysRead(), 4);
  EXPECT_EQ(console.SleptMilliseconds(), 50);
}

TEST(WaitForKey, ReturnsPrefixAndNextWaitDiscardsTheSecondCode) {
  MemoryConsole console(40, 5, MemoryConsole::Installed);
  console.PushKeys({224, 81, 27});
  // An extended key's prefix 224 is returned alone; its second code 81 stays pending and the next
  // wait discards it before returning 27.
  EXPECT_EQ(CurrentConsole().WaitForKey(nullptr, 0), 224);
  EXPECT_TRUE(CurrentConsole().KeyPending());
  EXPECT_EQ(CurrentConsole().WaitForKey(nullptr, 0), 27);
  EXPECT_EQ(console.KeysRead(), 3);
}

TEST(WaitForKey, ScriptedKeysAnswerSuccessivePauses) {
  MemoryConsole console(40, 5, MemoryConsole::Installed);
  console.PushKeys({' ', ' ', 27});
  EXPECT_EQ(PromptForKey("1"), ' ');
  EXPECT_EQ(PromptForKey("2"), ' ');
  EXPECT_EQ(PromptForKey("3"), 27);
  // Each prompt goes on its own row, so four prompts leave the cursor on row 5.
  EXPECT_EQ(PromptForKey("4"), 13);  // script used up: as with no keyboard
  EXPECT_EQ(console.RowText(1).substr(0, 1), "1");
  EXPECT_EQ(console.RowText(4).substr(0, 1), "4");
  EXPECT_EQ(console.CursorRow(), 5);
}

TEST(WaitForKey, PromptIsLiteralAndTheLineBreakFollowsTheKey) {
  MemoryConsole console(40, 5, MemoryConsole::Installed);
  console.PushKeys({'x'});
  // The prompt is written as is, never as a format, and the key ends the line, leaving the cursor
  // at column 1 of row 2.
  EXPECT_EQ(CurrentConsole().WaitForKey("100% %s", 1), 'x');
  EXPECT_EQ(console.RowText(1).substr(0, 8), "100% %s ");
  EXPECT_EQ(console.CursorColumn(), 1);
  EXPECT_EQ(console.CursorRow(), 2);
  // Not attached: prompt and line break went to standard output.
  EXPECT_EQ(console.StdoutWriteCount(), 2);
  EXPECT_EQ(console.HandleWriteCount(), 0);
}

TEST(WaitForKey, WhenAttachedWritesThroughTheConsoleHandle) {
  MemoryConsole console(40, 5, MemoryConsole::Installed);
  CurrentConsole().Attach();
  console.PushKeys({'x'});
  CurrentConsole().WaitForKey("More", 1);
  // Attached, the same prompt and line break take two handle writes and none on standard output.
  EXPECT_EQ(console.HandleWriteCount(), 2);
  EXPECT_EQ(console.StdoutWriteCount(), 0);
  EXPECT_EQ(console.CursorRow(), 2);
}

TEST(WaitForKey, EmptyPromptWritesOnlyTheLineBreak) {
  MemoryConsole console(40, 5, MemoryConsole::Installed);
  console.PushKeys({'x'});
  CurrentConsole().WaitForKey("", 1);
  // An empty prompt is not written: only the line break goes out.
  EXPECT_EQ(console.StdoutWriteCount(), 1);
  EXPECT_EQ(console.CursorRow(), 2);
}

struct TimedCase {
  const char* name;
  int milliseconds;
  bool keyPending;  // typed before the call
  int result;
  std::int64_t slept;
  bool stillPending;
};

class TimedWait : public testing::TestWithParam<TimedCase> {};

TEST_P(TimedWait, PollsEvery100ms) {
  const TimedCase& c = GetParam();
  MemoryConsole console(40, 5, MemoryConsole::Installed);
  if (c.keyPending) console.PushPendingKeys({'k'});
  EXPECT_EQ(CurrentConsole().WaitForKeyTimed(c.milliseconds), c.result);
  // Waits run in whole 100 ms rounds: 4000 sleeps 4000, 150 sleeps one round and drops the rest,
  // and under 100 or negative sleeps none and never looks, so a key typed before stays pending; a
  // pending key returns at once with no sleep.
  EXPECT_EQ(console.SleptMilliseconds(), c.slept);
  EXPECT_EQ(CurrentConsole().KeyPending(), c.stillPending);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TimedWait,
    testing::Values(TimedCase{"NoKeyRunsOut", 4000, false, 0, 4000, false},
                    TimedCase{"PendingKeyAtOnce", 4000, true, 'k', 0, false},
                    TimedCase{"RemainderDropped", 150, false, 0, 100, false},
                    TimedCase{"UnderOneRoundDoesNotLook", 99, true, 0, 0, true},
                    TimedCase{"NegativeDoesNotLook", -500, true, 0, 0, true}),
    [](const testing::TestParamInfo<TimedCase>& info) { return info.param.name; });

TEST(WaitForKeyTimed, KeyTypedDuringTheWaitEndsIt) {
  MemoryConsole console(40, 5, MemoryConsole::Installed);
  console.PushKeys({'q'});
  EXPECT_EQ(CurrentConsole().WaitForKeyTimed(4000), 'q');
  // The key arrives during the first 100 ms round and ends the wait there.
  EXPECT_EQ(console.SleptMilliseconds(), 100);
}

TEST(KeyRead, ExtendedKeyArrivesWhole) {
  MemoryConsole console(40, 5, MemoryConsole::Installed);
  console.PushKeys({0, 59});
  EXPECT_FALSE(CurrentConsole().KeyPending());
  // Scripted keys arrive only while sleeping, so this 10 ms sleep delivers both codes.
  CurrentConsole().Sleep(10);
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_TRUE(CurrentConsole().KeyPending());
  EXPECT_EQ(ReadKey(), 59);
  EXPECT_FALSE(CurrentConsole().KeyPending());
  // An empty queue answers 13 without a read, so KeysRead stays at 2.
  EXPECT_EQ(ReadKey(), 13);
  EXPECT_EQ(console.KeysRead(), 2);
}

}  // namespace
}  // namespace tintrove
