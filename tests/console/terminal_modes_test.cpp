// The terminal is left as it was found on every way out: its modes
// (termios) are the same before and after, whether the program returns,
// calls exit(), dies of an uncaught exception or a crash, or is ended by
// Ctrl+\, SIGTERM or SIGHUP while a key wait is running.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "support/pty_run.h"

namespace tintrove {
namespace {

using testing_support::PtyRunOptions;
using testing_support::PtyRunResult;
using testing_support::PtyStep;
using testing_support::RunInPty;
using testing_support::SameModes;

struct WayOut {
  const char* name;
  const char* scenario;
  std::vector<PtyStep> steps;
  int exitCode;           // -1: ended by a signal instead
  int terminatingSignal;  // when exitCode is -1
};

class Leaving : public testing::TestWithParam<WayOut> {};

TEST_P(Leaving, RestoresModesAndColours) {
  const WayOut& way = GetParam();
  PtyRunOptions options;
  options.program = CONSOLE_DRIVER;
  options.arguments = {way.scenario, "-"};
  options.environment = {"TERM=xterm"};
  options.steps = way.steps;
  options.timeoutMilliseconds = 15000;
  const PtyRunResult run = RunInPty(options);
  ASSERT_FALSE(run.timedOut) << run.output;
  if (way.exitCode >= 0) {
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(run.exitCode, way.exitCode) << run.output;
  } else {
    EXPECT_EQ(run.terminatingSignal, way.terminatingSignal) << run.output;
  }
  EXPECT_TRUE(SameModes(run.modesBefore, run.modesAfter));
  // Colours back to the terminal's own, cursor shown, title popped.
  const std::string tail = run.output.substr(run.output.size() > 40 ? run.output.size() - 40 : 0);
  EXPECT_NE(tail.find("\x1b[0m\x1b[?25h\x1b[23;0t"), std::string::npos) << tail;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Leaving,
    testing::Values(
        WayOut{"Return", "wait-return", {PtyStep{"waiting", 100, "k", 0}}, 0, 0},
        WayOut{"Exit", "wait-exit", {PtyStep{"waiting", 100, "k", 0}}, 7, 0},
        WayOut{"UncaughtException", "wait-throw", {PtyStep{"waiting", 100, "k", 0}}, -1, SIGABRT},
        // A crash still ends by its signal, after the terminal is put back.
        WayOut{"Abort", "wait-abort", {PtyStep{"waiting", 100, "k", 0}}, -1, SIGABRT},
        WayOut{"SigillSent", "wait-return", {PtyStep{"waiting", 100, "", SIGILL}}, -1, SIGILL},
        WayOut{"CtrlBackslash", "wait-return", {PtyStep{"waiting", 100, "\x1c", 0}}, 131, 0},
        WayOut{"Sigterm", "wait-return", {PtyStep{"waiting", 100, "", SIGTERM}}, 143, 0},
        WayOut{"Sighup", "wait-return", {PtyStep{"waiting", 100, "", SIGHUP}}, 129, 0},
        // Ctrl+C ends the program by SIGINT itself, as the shell expects.
        WayOut{"CtrlC", "wait-return", {PtyStep{"waiting", 100, "\x03", 0}}, -1, SIGINT},
        WayOut{"SuspendAndResume",
               "wait-return",
               {PtyStep{"waiting", 100, "\x1a", 0}, PtyStep{"", 200, "", SIGCONT},
                PtyStep{"", 200, "q", 0}},
               0,
               0}),
    [](const testing::TestParamInfo<WayOut>& info) { return info.param.name; });

// The terminal that does not answer the cursor question keeps the program
// waiting for it at start, already in the keyboard mode: a signal in that
// wait must still leave the modes as they were found.
struct StartupSignal {
  const char* name;
  std::string keys;
  int signal;
  int exitCode;
};

class SignalAtCursorQuery : public testing::TestWithParam<StartupSignal> {};

TEST_P(SignalAtCursorQuery, RestoresModes) {
  const StartupSignal& c = GetParam();
  PtyRunOptions options;
  options.program = CONSOLE_DRIVER;
  options.arguments = {"wait-return", "-"};
  options.environment = {"TERM=xterm"};
  options.answerQueries = false;
  options.steps = {PtyStep{"\x1b[6n", 20, c.keys, c.signal}};
  options.timeoutMilliseconds = 10000;
  const PtyRunResult run = RunInPty(options);
  ASSERT_FALSE(run.timedOut) << run.output;
  EXPECT_TRUE(run.exited) << "ended by signal " << run.terminatingSignal;
  EXPECT_EQ(run.exitCode, c.exitCode);
  EXPECT_TRUE(SameModes(run.modesBefore, run.modesAfter));
}

INSTANTIATE_TEST_SUITE_P(Table, SignalAtCursorQuery,
                         testing::Values(StartupSignal{"Sigterm", "", SIGTERM, 143},
                                         StartupSignal{"CtrlBackslash", "\x1c", 0, 131}),
                         [](const testing::TestParamInfo<StartupSignal>& info) {
                           return info.param.name;
                         });

TEST(CtrlBreak, PrintsItsLineInGreyOnBlackAndEnds) {
  PtyRunOptions options;
  options.program = CONSOLE_DRIVER;
  options.arguments = {"wait-return", "-"};
  options.environment = {"TERM=xterm"};
  options.steps = {PtyStep{"waiting", 100, "\x1c", 0}};
  const PtyRunResult run = RunInPty(options);
  ASSERT_EQ(run.exitCode, 131);
  // The prompt had no line end: the line starts a line of its own below it.
  const int row = run.screen->CursorRow() - 1;
  ASSERT_EQ(run.screen->RowText(row - 1).substr(0, 8), "waiting ");
  ASSERT_EQ(run.screen->RowText(row).substr(0, 11), "Ctrl+Break ");
  const auto cell = run.screen->CellAt(0, row);
  EXPECT_EQ(cell.foreground.index, 7);
  EXPECT_EQ(cell.background.index, 0);
}

}  // namespace
}  // namespace tintrove

namespace tintrove {
namespace {

// A job continued in the background (bg) must leave the terminal's modes
// to the shell in the foreground: only the foreground job takes the
// keyboard mode back.
TEST(BackgroundJob, ContinuedInBackgroundLeavesTheModesAlone) {
  PtyRunOptions options;
  options.program = "/bin/sh";
  options.arguments = {"-c", std::string("set -m; '") + CONSOLE_DRIVER +
                                 "' wait-return - & sleep 0.5; kill -CONT $!; sleep 0.5; "
                                 "kill -KILL $!; wait"};
  options.environment = {"TERM=xterm"};
  options.timeoutMilliseconds = 10000;
  const PtyRunResult run = RunInPty(options);
  ASSERT_FALSE(run.timedOut);
  EXPECT_TRUE(SameModes(run.modesBefore, run.modesAfter));
}

TEST(RedirectedOutput, KeysComeFromTerminalAndItsModesComeBack) {
  PtyRunOptions options;
  options.program = "/bin/sh";
  options.arguments = {"-c", std::string("exec '") + CONSOLE_DRIVER + "' wait-return - >/dev/null"};
  options.environment = {"TERM=xterm"};
  // No output to wait for: the key is typed after a pause, and it is read
  // without Enter only if the keyboard mode was entered.
  options.steps = {PtyStep{"", 700, "k", 0}};
  options.timeoutMilliseconds = 10000;
  const PtyRunResult run = RunInPty(options);
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(SameModes(run.modesBefore, run.modesAfter));
  EXPECT_EQ(run.output, "");  // nothing of ours reaches the terminal
}

}  // namespace
}  // namespace tintrove
