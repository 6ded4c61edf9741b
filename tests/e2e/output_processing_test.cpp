// The program on a terminal sends every CR it needs itself, with the
// terminal's output processing off while it paints: its bytes reach the
// terminal as sent (a painted line end is one CR LF, never the CR CR LF
// that processing would make of it), and the modes are put back after.
#include <gtest/gtest.h>

#include <string>

#include "e2e/program_session.h"

namespace tintrove::e2e {
namespace {

TEST(OutputProcessing, PaintedLinesArriveAsSentModesComeBack) {
  ProgramSession session;
  std::string art;
  for (int line = 0; line < 40; ++line) art += "\x1b[1;3" + std::to_string(line % 8) + "mline\r\n";
  const std::string path = session.Temp().Write("lines.ans", art);
  PtyRunOptions options = session.Options({path, "/NP"});
  options.columns = 80;
  options.rows = 25;
  const PtyRunResult run = testing_support::RunInPty(options);
  ASSERT_FALSE(run.timedOut);
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_NE(run.output.find("line\r\n"), std::string::npos);
  EXPECT_EQ(run.output.find("\r\r\n"), std::string::npos);
  // Every LF the terminal saw was sent after a CR.
  for (std::size_t at = run.output.find('\n'); at != std::string::npos;
       at = run.output.find('\n', at + 1)) {
    ASSERT_GT(at, 0u);
    EXPECT_EQ(run.output[at - 1], '\r') << "a bare LF at " << at;
  }
  EXPECT_TRUE(testing_support::SameModes(run.modesBefore, run.modesAfter));
  EXPECT_NE(run.modesAfter.c_oflag & OPOST, 0u);
  EXPECT_EQ(run.screen->RowText(23).substr(0, 4), "line");
}

// Ctrl+\\ at a pause: the line the program writes itself before it ends
// carries its own CR, as nothing else adds one while it paints.
TEST(OutputProcessing, CtrlBreakLineEndsWithOwnCarriageReturn) {
  ProgramSession session;
  const std::string path = session.Temp().Write("pause.ans", "\x1b[1;33mpicture\r\n");
  PtyRunOptions options = session.Options({path}, {PtyStep{"picture", 200, "\x1c", 0}});
  const PtyRunResult run = testing_support::RunInPty(options);
  ASSERT_FALSE(run.timedOut);
  ASSERT_EQ(run.terminatingSignal == 0 ? run.exitCode : 128 + run.terminatingSignal, 131)
      << run.output;
  EXPECT_NE(run.output.find("Ctrl+Break\r\n"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("\r\r\n"), std::string::npos);
  EXPECT_TRUE(testing_support::SameModes(run.modesBefore, run.modesAfter));
}

}  // namespace
}  // namespace tintrove::e2e
