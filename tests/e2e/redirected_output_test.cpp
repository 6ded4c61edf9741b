// Output into a file while a terminal is there ("tintrove art.ans >
// out.txt" typed in a shell): the keyboard goes with the screen, so the
// pause does not wait and the terminal's modes are never touched; the file
// receives the text's own bytes; a signal during a paced animation still
// ends the run as it should; and nothing of the program's painting reaches
// the terminal.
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

// Paced at /veryslow (200 ms a sequence), the resets after the text keep
// the program busy for seconds: long enough for a signal to find it.
constexpr int kPacedResets = 20;

const Ending kEndings[] = {
    {"NoWaitAtThePause", "", 0, 0, "YELLOW\r\n\r\n"},
    {"CtrlBackslash", "", SIGQUIT, 128 + SIGQUIT, "YELLOW\r\nCtrl+Break\n"},
    {"Terminate", "", SIGTERM, 128 + SIGTERM, "YELLOW\r\n"},
};

class ToAFile : public ::testing::TestWithParam<Ending> {};

TEST_P(ToAFile, ModesBackBytesInFile) {
  const Ending& ending = GetParam();
  ProgramSession session;
  std::string paced;
  for (int i = 0; i < kPacedResets; ++i) paced += "\x1b[0m";
  const std::string art =
      session.Temp().Write("art.ans", kArt + (ending.signal != 0 ? paced : std::string()));
  const std::string pace = ending.signal != 0 ? " /veryslow" : "";
  const std::string out = session.Temp() / "out.txt";
  // A shell starts the program as a user's shell would, with standard
  // output into the file; it prints a mark once the program has ended.
  PtyRunOptions options = session.Options({});
  options.program = "/bin/sh";
  options.arguments = {"-c", "echo STARTED; '" + std::string(TINTROVE_PROGRAM) + "' '" + art + "'" +
                                 pace + " > '" + out + "'; echo \"ENDED $?\""};
  // Nothing is typed: with no screen there is no key to wait for.
  options.timeoutMilliseconds = 15000;
  if (ending.signal != 0) {
    PtyStep step;
    step.waitFor = "STARTED";
    // The program is in its paced animation; there is no output to wait for.
    step.delayMilliseconds = 1000;
    step.signal = ending.signal;
    options.steps = {step};
    // The signal goes to the program, not to the shell.
    options.arguments[1] = "echo STARTED; exec '" + std::string(TINTROVE_PROGRAM) + "' '" + art +
                           "'" + pace + " > '" + out + "'";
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

INSTANTIATE_TEST_SUITE_P(Endings, ToAFile, ::testing::ValuesIn(kEndings),
                         [](const ::testing::TestParamInfo<Ending>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace tintrove::e2e

namespace tintrove::e2e {
namespace {

// "tintrove art.ans | head -c 10": the reader goes away while the program
// still writes. It ends, and the terminal's keyboard modes are back.
TEST(RedirectedOutput, ReaderGoneEndsRunWithKeyboardModesBack) {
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
