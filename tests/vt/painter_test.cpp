// The painter's bytes: colours with only the changes sent, wrap and scroll
// as explicit CR LF, the erase for a blank screen, titles without control
// characters, and nothing sent before a wait needs it.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "console/console.h"
#include "console/console_state.h"
#include "console/terminal_console.h"
#include "platform/control_events.h"
#include "support/virtual_terminal.h"

namespace tintrove {
namespace {

class PainterTest : public testing::Test {
 protected:
  void SetUp() override { ConsoleAttach(); }
  std::string Paint() {
    StdoutFlush();
    std::string bytes = painted;
    painted.clear();
    return bytes;
  }
  std::string painted;
  int writes = 0;
  TerminalConsole console{[this](const char* data, std::size_t length) {
                            painted.append(data, length);
                            ++writes;
                          },
                          nullptr, 10, 3};
  ScopedConsole scope{console};
};

TEST_F(PainterTest, SendsOnlyTheColourThatChanged) {
  SetTextAttribute(0x1E);
  StdoutWrite("a", 1);
  EXPECT_EQ(Paint(), "\x1b[1;1H\x1b[0;93;44ma");
  SetTextAttribute(0x1C);
  StdoutWrite("b", 1);
  SetTextAttribute(0x4C);
  StdoutWrite("c", 1);
  SetTextAttribute(0xF0);
  StdoutWrite("d", 1);
  SetTextAttribute(0x1F0);  // only bits above the colours differ
  StdoutWrite("e", 1);
  EXPECT_EQ(Paint(), "\x1b[91mb\x1b[41mc\x1b[30;107mde");
}

TEST_F(PainterTest, WrapAndScrollAreSentExplicitly) {
  SetCursor(1, 3);
  Paint();
  StdoutWrite("0123456789x", 11);
  EXPECT_EQ(Paint(), "\x1b[0;37;40m0123456789\r\nx");
}

TEST_F(PainterTest, NothingGoesOutUntilAFlushOrAWait) {
  StdoutWrite("abc", 3);
  SetCursor(5, 2);
  EXPECT_EQ(writes, 0);
  SleepMilliseconds(1);
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(painted, "\x1b[1;1H\x1b[0;37;40mabc\x1b[2;5H");
}

TEST_F(PainterTest, BlankScreenUsesTheErase) {
  ClearScreen(' ', 0x1F);
  EXPECT_EQ(Paint(), "\x1b[0;97;44m\x1b[2J\x1b[1;1H");
}

// A picture begins with a clear and its first text at once, with no wait
// between them: the clear still goes out as the erase, not cell by cell.
TEST_F(PainterTest, ClearFollowedByTextUsesTheErase) {
  ClearScreen(' ', -1);
  StdoutWrite("a", 1);
  EXPECT_EQ(Paint(), "\x1b[0;37;40m\x1b[2J\x1b[1;1Ha");
}

TEST_F(PainterTest, TitleHasNoControlCharacters) {
  SetConsoleTitle(
      "a\x1b]2;b\x07\x9c\x7f"
      "c");
  EXPECT_EQ(Paint(),
            "\x1b]2;a]2;b\xc2\xa3"
            "c\x07\x1b[1;1H");
}

TEST_F(PainterTest, BellRingsWithoutTakingACell) {
  StdoutWrite("a\ab", 3);
  testing_support::VirtualTerminal terminal(10, 3);
  terminal.Feed(Paint());
  EXPECT_EQ(terminal.Bells(), 1);
  EXPECT_EQ(terminal.RowText(0), "ab        ");
}

// A suspend lets the shell draw over the picture; once the program is
// continued the picture comes back at the next wait, not only with the next
// text written after it.
TEST_F(PainterTest, ResumedWaitPaintsTheScreenAgain) {
  StdoutWrite("abc", 3);
  Paint();
  InstallSignalHandlers(nullptr);
  raise(SIGCONT);
  for (int number : {SIGINT, SIGQUIT, SIGHUP, SIGTERM, SIGTSTP, SIGCONT, SIGWINCH, SIGPIPE, SIGXFSZ,
                     SIGXCPU, SIGALRM, SIGUSR1, SIGUSR2}) {
    signal(number, SIG_DFL);
  }
  WaitForKeyTimed(100);
  testing_support::VirtualTerminal terminal(10, 3);
  terminal.Feed("xyz");
  terminal.Feed(Paint());
  EXPECT_EQ(terminal.RowText(0), "abc       ");
}

}  // namespace
}  // namespace tintrove
