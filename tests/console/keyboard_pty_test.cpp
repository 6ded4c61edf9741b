// Keys typed into a pseudo-terminal reach the program as the console's key
// codes, and the key waits behave as the callers rely on: keys typed in
// advance are discarded, the second code of an extended key stays pending,
// timed waits end early for a key, and with no terminal nothing blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/pty_run.h"
#include "support/run_without_terminal.h"

namespace tintrove {
namespace {

using testing_support::ProgramOutput;
using testing_support::PtyRunOptions;
using testing_support::PtyRunResult;
using testing_support::PtyStep;
using testing_support::RunInPty;
using testing_support::RunWithoutTerminal;

// Runs the console driver in a pseudo-terminal and checks what it reports back. DriverRun builds
// each run's options: the scenario name and "-" as arguments, then any extra ones, TERM=xterm, the
// typed steps and a 15-second limit. The typed-key table turns each case's bursts into steps and
// passes the number of codes the driver should read as its extra argument. It then looks for
// "codes:" plus the list and a full stop in the output. The key-wait tests check fixed report
// strings per scenario, and the last one runs with no terminal at all and checks the exact
// standard output.
PtyRunOptions DriverRun(const std::string& scenario, std::vector<PtyStep> steps,
                        std::vector<std::string> extra = {}) {
  PtyRunOptions options;
  options.program = CONSOLE_DRIVER;
  options.arguments = {scenario, "-"};
  options.arguments.insert(options.arguments.end(), extra.begin(), extra.end());
  options.environment = {"TERM=xterm"};
  options.steps = std::move(steps);
  options.timeoutMilliseconds = 15000;
  return options;
}

struct TypedCase {
  const char* name;
  std::vector<std::string> bursts;  // each typed after a pause
  std::string codes;
};

class TypedKeys : public testing::TestWithParam<TypedCase> {};

TEST_P(TypedKeys, GiveConsoleCodes) {
  const TypedCase& c = GetParam();
  std::vector<PtyStep> steps;
  for (std::size_t i = 0; i < c.bursts.size(); ++i) {
    // The first burst waits for the driver's "ready" text with no pause; each later burst matches
    // no text and waits 150 ms, which gives a lone ESC its gap before the next bytes. A fourth
    // field of 0 sends no signal.
    steps.push_back(PtyStep{i == 0 ? "ready" : "", i == 0 ? 0 : 150, c.bursts[i], 0});
  }
  // The driver reads commas plus one codes: "97,13,9,8" has three commas, so it is told to read 4.
  const int count = static_cast<int>(std::count(c.codes.begin(), c.codes.end(), ',')) + 1;
  const PtyRunResult run = RunInPty(DriverRun("keys", steps, {std::to_string(count)}));
  ASSERT_FALSE(run.timedOut) << run.output;
  EXPECT_NE(run.output.find("codes:" + c.codes + "."), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Table, TypedKeys,
    testing::Values(
        TypedCase{"OrdinaryKeys", {"a\r\t\x7f"}, "97,13,9,8"},
        TypedCase{"CursorKeys", {"\x1b[A\x1b[B\x1b[C\x1b[D"}, "224,72,224,80,224,77,224,75"},
        TypedCase{"ApplicationMode", {"\x1bOA\x1bOH\x1bOF"}, "224,72,224,71,224,79"},
        TypedCase{"PagingKeys",
                  {"\x1b[5~\x1b[6~\x1b[1~\x1b[4~\x1b[2~\x1b[3~"},
                  "224,73,224,81,224,71,224,79,224,82,224,83"},
        TypedCase{"ModifiedKeys", {"\x1b[1;5A\x1b[6;2~\x1b[5^"}, "224,72,224,81,224,73"},
        TypedCase{"FunctionKeys",
                  {"\x1bOP\x1b[15~\x1b[21~\x1b[23~\x1b[24~"},
                  "0,59,0,63,0,68,224,133,224,134"},
        TypedCase{"LoneEscapeThenMore", {"\x1b", "x"}, "27,120"},
        TypedCase{"LoneEscapeThenSequence", {"\x1b", "\x1b[A"}, "27,224,72"},
        TypedCase{"EscapeTypedTwice", {"\x1b", "\x1b"}, "27,27"}),
    [](const testing::TestParamInfo<TypedCase>& info) { return info.param.name; });

TEST(KeyWaits, KeysTypedInAdvanceAreDiscarded) {
  const PtyRunResult run = RunInPty(
      DriverRun("waitkey", {PtyStep{"ready", 50, "a", 0}, PtyStep{"Press a key", 100, "b", 0}}));
  ASSERT_FALSE(run.timedOut) << run.output;
  EXPECT_NE(run.output.find("key:98"), std::string::npos) << run.output;
  // The line break comes after the key, before the result.
  EXPECT_EQ(run.screen->RowText(1).substr(0, 11), "Press a key");
  EXPECT_EQ(run.screen->RowText(2).substr(0, 6), "key:98");
}

TEST(KeyWaits, SecondCodeOfAnExtendedKeyStaysPending) {
  // PageDown arrives as 224 then 81; after the first code is read, the second is still reported
  // pending.
  const PtyRunResult run = RunInPty(DriverRun("pending", {PtyStep{"ready", 100, "\x1b[6~", 0}}));
  ASSERT_FALSE(run.timedOut) << run.output;
  EXPECT_NE(run.output.find("first:224 pending:1 second:81"), std::string::npos) << run.output;
}

TEST(KeyWaits, TimedWaitEndsForAKeyAndAShortOneLeavesItPending) {
  const PtyRunResult run =
      RunInPty(DriverRun("timed", {PtyStep{"ready", 300, "x", 0}, PtyStep{"short", 50, "y", 0}}));
  ASSERT_FALSE(run.timedOut) << run.output;
  EXPECT_NE(run.output.find("timed:120"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("short:0 pending:1 key:121"), std::string::npos) << run.output;
}

TEST(KeyWaits, WithNoTerminalNothingBlocks) {
  PtyRunOptions options = DriverRun("nokeyboard", {});
  // A shorter limit than DriverRun's default, since nothing here waits on typed input.
  options.timeoutMilliseconds = 10000;
  const ProgramOutput run = RunWithoutTerminal(options);
  ASSERT_FALSE(run.timedOut) << run.out << run.err;
  EXPECT_EQ(run.exitCode, 0);
  // Redirected output: the raw text, no escape codes of ours.
  EXPECT_EQ(run.out, "pending:0 read:13 Press\nwait:13 timed:0\n");
  EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace tintrove
