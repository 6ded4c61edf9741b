// Output into a file while the keyboard is a terminal ("tintrove art.ans >
// out.txt" typed in a shell): the pause still waits for a key on the
// terminal, the file receives the text's own bytes, and whatever ends the
// run, the terminal's keyboard modes are back as they were and nothing of
// the program's painting reaches the terminal.
#include <signal.h>

#include <fstream>
#include <iterator>
#include <string>

#include "e2e/program_session.h"

namespace tintrove::e2e {
namespace {

struct Ending {
  const char* name;
  std::string keys;
  int signal;
  int exitCode;
  // The whole file: the text's own bytes (the colour change carried out,
  // not copied), then what the ending adds.
  std::string file;
};

void PrintTo(const Ending& ending, std::ostream* out) { *out << ending.name; }

constexpr const char* kArt = "\x1b[1;33mYELLOW\r\n";

const Ending kEndings[] = {
    {"KeyAtThePause", "x", 0, 0, "YELLOW\r\n\r\n"},
    {"CtrlBackslash", "", SIGQUIT, 128 + SIGQUIT, "YELLOW\r\nCtrl+Break\n"},
    {"Terminate", "", SIGTERM, 128 + SIGTERM, "YELLOW\r\n"},
};

class RedirectedOutput : public ::testing::TestWithParam<Ending> {};

TEST_P(RedirectedOutput, KeyboardModesComeBackAndTheFileHoldsTheBytes) {
  const Ending& ending = GetParam();
  ProgramSession session;
  const std::string art = session.Temp().Write("art.ans", kArt);
  const std::string out = session.Temp() / "out.txt";
  // A shell starts the program as a user's shell would, with standard
  // output into the file; it prints a mark once the program has ended.
  PtyRunOptions options = session.Options({});
  options.program = "/bin/sh";
  options.arguments = {"-c", "echo STARTED; '" + std::string(TINTROVE_PROGRAM) + "' '" + art +
                                 "' > '" + out + "'; echo \"ENDED $?\""};
  PtyStep step;
  step.waitFor = "STARTED";
  // The program has to be at its pause; there is no output to wait for.
  step.delayMilliseconds = 1000;
  step.keys = ending.keys;
  step.signal = ending.signal;
  options.steps = {step};
  if (!ending.keys.empty()) {
    // A key typed before the wait began is thrown away: a second one later
    // ends the pause all the same on a slow machine.
    PtyStep again;
    again.delayMilliseconds = 2000;
    again.keys = ending.keys;
    options.steps.push_back(again);
  }
  if (ending.signal != 0) {
    // The signal goes to the program, not to the shell.
    options.arguments[1] =
        "echo STARTED; exec '" + std::string(TINTROVE_PROGRAM) + "' '" + art + "' > '" + out + "'";
  }
  const PtyRunResult run = testing_support::RunInPty(options);
  ASSERT_FALSE(run.timedOut) << "the program did not end";
  ASSERT_TRUE(run.exited);
  if (ending.signal == 0) {
    EXPECT_NE(run.output.find("ENDED 0"), std::string::npos) << run.output;
  } else {
    EXPECT_EQ(run.exitCode, ending.exitCode);
  }
  EXPECT_TRUE(testing_support::SameModes(run.modesBefore, run.modesAfter))
      << "keyboard modes not restored";
  // Only the shell's marks reach the terminal.
  EXPECT_EQ(run.output.find('\x1b'), std::string::npos) << run.output;

  std::ifstream file(out, std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
  EXPECT_EQ(written, ending.file);
}

INSTANTIATE_TEST_SUITE_P(Endings, RedirectedOutput, ::testing::ValuesIn(kEndings),
                         [](const ::testing::TestParamInfo<Ending>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace tintrove::e2e

namespace tintrove::e2e {
namespace {

// "tintrove art.ans | head -c 10": the reader goes away while the program
// still writes. It ends, and the terminal's keyboard modes are back.
TEST(RedirectedOutput, ReaderGoneEndsTheRunWithTheKeyboardModesBack) {
  ProgramSession session;
  std::string art;
  while (art.size() < 1024 * 1024) art += "\x1b[1;31mRED TEXT RED TEXT RED TEXT\r\n";
  const std::string path = session.Temp().Write("long.ans", art);
  PtyRunOptions options = session.Options({});
  options.program = "/bin/bash";
  options.arguments = {"-c", "'" + std::string(TINTROVE_PROGRAM) + "' '" + path +
                                 "' | head -c 10 > /dev/null; echo \"ENDED ${PIPESTATUS[0]}\""};
  options.steps = {{"ENDED", 0, ""}};
  const PtyRunResult run = testing_support::RunInPty(options);
  ASSERT_FALSE(run.timedOut) << "the program did not end";
  // Ended as by SIGPIPE: 128 + 13.
  EXPECT_NE(run.output.find("ENDED 141"), std::string::npos) << run.output;
  EXPECT_TRUE(testing_support::SameModes(run.modesBefore, run.modesAfter))
      << "keyboard modes not restored";
}

}  // namespace
}  // namespace tintrove::e2e
