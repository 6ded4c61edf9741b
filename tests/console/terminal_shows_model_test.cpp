// What the terminal shows is what the model holds: each scenario runs the
// console driver in a pseudo-terminal, everything it writes goes through
// libvterm, and libvterm's screen is compared with the driver's model cell
// by cell (glyph, foreground, background) and at the cursor.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "support/pty_run.h"
#include "support/terminal_model_comparison.h"

namespace tintrove {
namespace {

using testing_support::CompareTerminalWithModel;
using testing_support::ModelScreen;
using testing_support::PtyRunOptions;
using testing_support::PtyRunResult;
using testing_support::RunInPty;
using testing_support::VirtualTerminal;

// The driver's model as it dumped it: the size, the cursor (0-based), then
// each cell's glyph and attribute in hex, row by row.
struct ModelDump {
  ModelScreen screen;
  int cursorColumn = 0;
  int cursorRow = 0;
};

bool ReadDump(const std::string& path, ModelDump& dump) {
  std::ifstream in(path);
  ModelScreen& screen = dump.screen;
  if (!(in >> screen.columns >> screen.rows >> dump.cursorColumn >> dump.cursorRow)) return false;
  for (int i = 0; i < screen.columns * screen.rows; ++i) {
    unsigned glyph = 0;
    unsigned attribute = 0;
    if (!(in >> std::hex >> glyph >> attribute)) return false;
    screen.cells.push_back({static_cast<char32_t>(glyph), static_cast<std::uint16_t>(attribute)});
  }
  return true;
}

std::string TempPath() {
  char path[] = "/tmp/tintrove-model-XXXXXX";
  const int fd = mkstemp(path);
  if (fd >= 0) close(fd);
  return path;
}

struct Scenario {
  const char* name;
  int columns;
  int rows;
  std::vector<testing_support::PtyStep> steps = {};
  int finalColumns = 0;  // after a resize; 0: the same
  int finalRows = 0;
};

class TerminalShowsModel : public testing::TestWithParam<Scenario> {};

TEST_P(TerminalShowsModel, CellByCell) {
  const Scenario& scenario = GetParam();
  const std::string dumpPath = TempPath();
  PtyRunOptions options;
  options.program = CONSOLE_DRIVER;
  options.arguments = {scenario.name, dumpPath};
  options.environment = {"TERM=xterm"};
  options.columns = scenario.columns;
  options.rows = scenario.rows;
  options.steps = scenario.steps;
  const PtyRunResult run = RunInPty(options);
  ASSERT_FALSE(run.timedOut);
  ASSERT_TRUE(run.exited);
  ASSERT_EQ(run.exitCode, 0);

  ModelDump model;
  ASSERT_TRUE(ReadDump(dumpPath, model)) << "no model dump";
  std::remove(dumpPath.c_str());
  ASSERT_EQ(model.screen.columns, scenario.finalColumns ? scenario.finalColumns : scenario.columns);
  ASSERT_EQ(model.screen.rows, scenario.finalRows ? scenario.finalRows : scenario.rows);

  const VirtualTerminal& screen = *run.screen;
  EXPECT_TRUE(CompareTerminalWithModel(screen, model.screen));
  EXPECT_EQ(screen.CursorColumn(), model.cursorColumn);
  EXPECT_EQ(screen.CursorRow(), model.cursorRow);
  EXPECT_EQ(screen.Title(), "driver ]0;evil title");
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, TerminalShowsModel,
    testing::Values(Scenario{"wrap", 40, 12}, Scenario{"scroll", 30, 10}, Scenario{"clear", 50, 8},
                    Scenario{"attributes", 80, 6}, Scenario{"bytes", 64, 14},
                    Scenario{"utf8", 40, 4},
                    Scenario{
                        "resize", 30, 8, {{"|wait", 50, "", 0, 22, 6}, {"", 300, "k", 0}}, 22, 6}),
    [](const testing::TestParamInfo<Scenario>& info) { return info.param.name; });

TEST(TerminalShowsModel, DrawsWhereTheShellLeftTheCursor) {
  PtyRunOptions options;
  options.program = CONSOLE_DRIVER;
  options.arguments = {"nocls", "-"};
  options.environment = {"TERM=xterm"};
  options.columns = 20;
  options.rows = 4;
  options.initialScreen = "one\r\ntwo\r\nthree\r\n$ go ";
  const PtyRunResult run = RunInPty(options);
  ASSERT_EQ(run.exitCode, 0);
  const VirtualTerminal& screen = *run.screen;
  // "hello\nworld" from column 6 of the last row scrolls one row up.
  EXPECT_EQ(screen.RowText(0), "two                 ");
  EXPECT_EQ(screen.RowText(1), "three               ");
  EXPECT_EQ(screen.RowText(2), "$ go hello          ");
  EXPECT_EQ(screen.RowText(3), "world               ");
  EXPECT_EQ(screen.ScrolledOff(), 1);  // "one" went to the scrollback
}

TEST(TerminalShowsModel, NoCursorReportStartsOnAFreshLastRow) {
  PtyRunOptions options;
  options.program = CONSOLE_DRIVER;
  options.arguments = {"nocls", "-"};
  options.environment = {"TERM=xterm"};
  options.columns = 20;
  options.rows = 4;
  options.initialScreen = "one\r\n$ go ";
  options.answerQueries = false;
  const PtyRunResult run = RunInPty(options);
  ASSERT_EQ(run.exitCode, 0);
  const VirtualTerminal& screen = *run.screen;
  // Nothing the shell left is overwritten.
  EXPECT_EQ(screen.RowText(0), "$ go                ");
  EXPECT_EQ(screen.RowText(1), "                    ");
  EXPECT_EQ(screen.RowText(2), "hello               ");
  EXPECT_EQ(screen.RowText(3), "world               ");
}

}  // namespace
}  // namespace tintrove
