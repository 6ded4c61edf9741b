// "/NOCLS" draws below what the terminal already shows, whatever the
// window's width: on a window wider than the canvas the program narrows its
// screen to 80 columns, and that alone must not erase the shell's lines.
#include <gtest/gtest.h>

#include <string>

#include "e2e/program_session.h"

namespace tintrove::e2e {
namespace {

// Whether a row of the terminal holds the text.
bool Shows(const testing_support::VirtualTerminal& terminal, const std::string& text) {
  for (int row = 0; row < terminal.Rows(); ++row) {
    if (terminal.RowText(row).find(text) != std::string::npos) return true;
  }
  return false;
}

std::string ScreenOf(const testing_support::VirtualTerminal& terminal) {
  std::string screen;
  for (int row = 0; row < terminal.Rows(); ++row) screen += "|" + terminal.RowText(row) + "|\n";
  return screen;
}

TEST(NoClearInAWideWindow, TheShellsLinesStayAboveThePicture) {
  for (const int columns : {80, 100, 132}) {
    SCOPED_TRACE(std::to_string(columns) + " columns");
    ProgramSession session;
    const std::string art = session.Temp().Write("art.ans", "ART\r\n");
    PtyRunOptions options = session.Options({art, "/NP", "/NOCLS"});
    options.columns = columns;
    options.rows = 10;
    options.initialScreen = "$ first shell line\r\n$ second shell line\r\n$ ";
    const PtyRunResult run = testing_support::RunInPty(options);
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(Shows(*run.screen, "$ second shell line")) << ScreenOf(*run.screen);
    EXPECT_TRUE(Shows(*run.screen, "ART")) << ScreenOf(*run.screen);
  }
}

}  // namespace
}  // namespace tintrove::e2e
