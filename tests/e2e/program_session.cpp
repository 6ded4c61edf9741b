/*
 * Gives each test run a scratch folder with an empty configuration home and home folder, and
 * builds pseudo-terminal run options that point the program at them with a plain sixteen-colour
 * xterm environment and the long timeout. Run is Options followed by one run. CheckRun and
 * ExpectTerminalLeftAsFound then judge what a finished run left behind.
 */
#include "e2e/program_session.h"

#include <algorithm>
#include <filesystem>

namespace tintrove::e2e {

ProgramSession::ProgramSession() {
  // Both folders exist before any run, so the environment's XDG_CONFIG_HOME and HOME name real,
  // empty folders.
  temp.MakeFolder("xdg");
  temp.MakeFolder("home");
  // Readable by nobody too, for the runs without privileges.
  std::filesystem::permissions(
      temp.Path(), std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                       std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                       std::filesystem::perms::others_exec);
}

std::string ProgramSession::ConfigurationPath() const { return temp / "xdg/tintrove/tintrove.ini"; }

PtyRunOptions ProgramSession::Options(std::vector<std::string> arguments,
                                      std::vector<PtyStep> steps) const {
  PtyRunOptions options;
  options.program = TINTROVE_PROGRAM;
  options.arguments = std::move(arguments);
  // A plain xterm of sixteen colours, whatever terminal runs the tests.
  options.environment = {"XDG_CONFIG_HOME=" + (temp / "xdg"), "HOME=" + (temp / "home"),
                         "TERM=xterm", "COLORTERM="};
  options.steps = std::move(steps);
  // Callers may still change the window size, program or timeout on the returned options before
  // running.
  options.timeoutMilliseconds = kRunTimeoutMilliseconds;
  return options;
}

PtyRunResult ProgramSession::Run(std::vector<std::string> arguments,
                                 std::vector<PtyStep> steps) const {
  return testing_support::RunInPty(Options(std::move(arguments), std::move(steps)));
}

TerminalOutputReport CheckRun(const PtyRunResult& run, const PtyRunOptions& options) {
  int columns = options.columns;
  int rows = options.rows;
  // The check takes the largest size the window had: 80x25 resized to 100x30 is checked at 100x30.
  for (const PtyStep& step : options.steps) {
    columns = std::max(columns, step.resizeColumns);
    rows = std::max(rows, step.resizeRows);
  }
  return CheckTerminalOutput(run.output, columns, rows);
}

void ExpectTerminalLeftAsFound(const PtyRunResult& run, const TerminalOutputReport& report) {
  EXPECT_TRUE(testing_support::SameModes(run.modesBefore, run.modesAfter))
      << "keyboard modes not restored";
  EXPECT_EQ(run.screen->PenForeground().index, -1) << "foreground not reset";
  EXPECT_EQ(run.screen->PenBackground().index, -1) << "background not reset";
  EXPECT_TRUE(run.screen->CursorVisible());
  // "+-" reads as one push of the title followed by one pop.
  EXPECT_EQ(report.titleStack, "+-") << "title pushed at the start and popped at the end";
}

}  // namespace tintrove::e2e
