// The break handler's events: what each prints (literally, never as a
// format), whether the process goes on, and the message field's bound.
#include "console/break_handler.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <string>

#include "console/console.h"
#include "console/console_state.h"
#include "console/memory_console.h"
#include "platform/posix/signals.h"

namespace tintrove {
namespace {

class BreakHandlerTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe(fds), 0);
    // The second argument is written ahead of the Ctrl+Break text, as the table's "<grey>"
    // prefixes show; Ctrl+C output gets no such prefix.
    SetBreakOutput(OutputFile::FromNative(fds[1]), "<grey>");
  }
  // Registering the break handler installs signal handlers; the test
  // process gets the defaults back.
  void TearDown() override {
    for (int number : {SIGINT, SIGQUIT, SIGHUP, SIGTERM, SIGTSTP, SIGCONT, SIGWINCH}) {
      signal(number, SIG_DFL);
    }
    // Output goes back to standard output before the pipe is closed, so the handler is never left
    // pointing at a closed descriptor.
    SetBreakOutput(OutputFile::StandardOutput(), "");
    close(fds[0]);
    close(fds[1]);
  }
  std::string Printed() {
    std::string text;
    char chunk[1024];
    while (true) {
      fd_set set;
      FD_ZERO(&set);
      FD_SET(fds[0], &set);
      timeval none{0, 0};
      // A zero timeout makes this a poll: when the handler printed nothing, as for Ctrl+C with no
      // message, the loop ends at once instead of blocking in read.
      if (select(fds[0] + 1, &set, nullptr, nullptr, &none) <= 0) break;
      const ssize_t got = read(fds[0], chunk, sizeof chunk);
      if (got <= 0) break;
      text.append(chunk, static_cast<std::size_t>(got));
    }
    return text;
  }
  int fds[2] = {-1, -1};
  MemoryConsole console{80, 25, MemoryConsole::Installed};
};

// One event: the message installed (nullptr allowed), the event sent, what BreakHandler must
// return, and the exact text that must reach the pipe.
struct EventCase {
  const char* name;
  const char* message;
  int event;
  bool handled;
  const char* printed;
};

class BreakEvents : public BreakHandlerTest, public testing::WithParamInterface<EventCase> {};

TEST_P(BreakEvents, PrintAndDecide) {
  const EventCase& c = GetParam();
  ASSERT_EQ(InstallBreakHandler(c.message), -1);
  // True only for Ctrl+C in this table: that event is taken and the process goes on, while every
  // other event listed returns false.
  EXPECT_EQ(BreakHandler(c.event), c.handled);
  EXPECT_EQ(Printed(), c.printed);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BreakEvents,
    testing::Values(
        EventCase{"CtrlCSwallowedSilently", nullptr, kCtrlCEvent, true, ""},
        EventCase{"CtrlCPrintsLiterally", "stop %s%n\n", kCtrlCEvent, true, "stop %s%n\n"},
        EventCase{"CtrlBreakResetsPrints", "", kCtrlBreakEvent, false, "<grey>\nCtrl+Break\n"},
        EventCase{"CtrlBreakPrintsInstead", "bye\n", kCtrlBreakEvent, false, "<grey>bye\n"},
        EventCase{"CloseEndsAtOnce", nullptr, kCtrlCloseEvent, false, ""},
        EventCase{"LogoffEndsAtOnce", nullptr, kCtrlLogoffEvent, false, ""},
        EventCase{"ShutdownEndsAtOnce", nullptr, kCtrlShutdownEvent, false, ""},
        EventCase{"UnknownEvent", "m", 3, false, ""}),
    [](const testing::TestParamInfo<EventCase>& info) { return info.param.name; });

// 255 'a' plus "bcdef" is 260 characters; the field keeps 256, the a's and the 'b', Ctrl+C prints
// exactly those, and installing nullptr empties the field again.
TEST_F(BreakHandlerTest, MessageKeepsItsFirst256Characters) {
  const std::string message = std::string(255, 'a') + "bcdef";
  ASSERT_EQ(InstallBreakHandler(message.c_str()), -1);
  EXPECT_EQ(std::string(BreakMessageField()), message.substr(0, 256));
  BreakHandler(kCtrlCEvent);
  EXPECT_EQ(Printed(), message.substr(0, 256));
  ASSERT_EQ(InstallBreakHandler(nullptr), -1);
  EXPECT_EQ(BreakMessageField()[0], '\0');
}

TEST(ReportLastError, ConsoleLineHasTheCodeAndTrimmedText) {
  MemoryConsole console(60, 3, MemoryConsole::Installed);
  errno = ENOENT;
  CurrentConsole().ReportLastError("ignored context", 0);
  // ENOENT is 2, so the row starts with that code and the system's text for it, and the cursor
  // ends on row 2 after the report.
  EXPECT_EQ(console.RowText(1).substr(0, 43), "GetLastError(2) [No such file or directory]");
  EXPECT_EQ(console.CursorRow(), 2);
}

}  // namespace
}  // namespace tintrove
