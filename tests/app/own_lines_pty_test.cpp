// The program's own lines in a terminal, read back through a terminal
// emulator: before a picture takes the screen they are plain text under
// the command, in the terminal's own colours; a failed input's message
// that a later picture wiped is shown again at the end.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "support/pty_run.h"
#include "support/temp_folder.h"
#include "vt/sequences.h"

namespace tintrove {
namespace {

using testing::TempFolder;
using testing_support::PtyRunOptions;
using testing_support::PtyRunResult;
using testing_support::PtyStep;
using testing_support::RunInPty;
using testing_support::TerminalColour;

// What a shell left on the screen: its prompt and the command, the cursor
// at the start of the next row.
constexpr const char* kPrompt = "$ tintrove\r\n";
constexpr int kSettleMs = 400;

class OwnLinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    temp.MakeFolder("xdg");
    temp.Write("a.ans", "AAA");
  }

  PtyRunResult Run(std::vector<std::string> arguments, std::vector<PtyStep> steps = {}) {
    PtyRunOptions options;
    options.program = TINTROVE_PROGRAM;
    options.arguments = std::move(arguments);
    options.environment = {"XDG_CONFIG_HOME=" + (temp / "xdg"), "TERM=xterm"};
    options.steps = std::move(steps);
    options.initialScreen = kPrompt;
    options.timeoutMilliseconds = 60000;
    return RunInPty(options);
  }

  TempFolder temp;
};

// The rows after the prompt as the terminal shows them, up to the first
// blank one, each with whether every cell of it is in the default colours.
struct ShownLine {
  std::string text;
  bool defaultColours = true;
};

std::vector<ShownLine> LinesUnderPrompt(const PtyRunResult& result) {
  std::vector<ShownLine> lines;
  const TerminalColour defaultColour{};
  for (int row = 1; row < result.screen->Rows(); ++row) {
    std::string text = result.screen->RowText(row);
    text.erase(text.find_last_not_of(' ') + 1);
    if (text.empty()) break;
    ShownLine line{text};
    for (int column = 0; column < result.screen->Columns(); ++column) {
      const auto cell = result.screen->CellAt(column, row);
      if (cell.foreground != defaultColour || cell.background != defaultColour) {
        line.defaultColours = false;
      }
    }
    lines.push_back(line);
  }
  return lines;
}

TEST_F(OwnLinesTest, LinesWithNoPictureArePlainTextUnderCommand) {
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    const char* firstLine;
    int exitCode;
  };
  const std::vector<Case> cases = {
      {"version", {"--version"}, "tintrove ", 0},
      {"missing file",
       {testing::RelativeToHere(temp / "missing.ans")},
       "Error: No files matching ",
       2},
      {"info", {temp / "a.ans", "/INFO"}, "File 1:  a.ans  (3 bytes)", 0},
      {"standard input a terminal",
       {"-"},
       "Error: Standard input is a terminal: nothing to read",
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PtyRunResult result = Run(c.arguments);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, c.exitCode);
    // The prompt stays where it was: nothing cleared or scrolled it.
    EXPECT_EQ(result.screen->RowText(0).substr(0, 10), "$ tintrove");
    EXPECT_EQ(result.screen->ScrolledOff(), 0);
    const std::vector<ShownLine> lines = LinesUnderPrompt(result);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].text.rfind(c.firstLine, 0), 0u) << lines[0].text;
    for (const ShownLine& line : lines) EXPECT_TRUE(line.defaultColours) << line.text;
    // No cursor move, no colour and no question to the terminal.
    EXPECT_EQ(result.output.find("\x1b[6n"), std::string::npos);
    // (The way out puts the terminal's own colours back: that is not ours.)
    std::string sent = result.output;
    const std::string wayOut = vt::kLeaveSequence;
    if (const auto at = sent.rfind(wayOut); at != std::string::npos) sent.erase(at, wayOut.size());
    EXPECT_FALSE(std::regex_search(sent, std::regex("\x1b\\[[0-9;]*[HJm]")));
  }
}

TEST_F(OwnLinesTest, WipedMessageIsShownAgainAfterLastPicture) {
  const std::string missing = temp / "missing.ans";
  const PtyRunResult result =
      Run({testing::RelativeToHere(missing), temp / "a.ans"}, {{"AAA", kSettleMs, "x"}});
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.screen->RowText(0).substr(0, 3), "AAA");
  int shown = 0;
  for (int row = 1; row < result.screen->Rows(); ++row) {
    if (result.screen->RowText(row).rfind("Error: No files matching " + missing, 0) == 0) ++shown;
  }
  EXPECT_EQ(shown, 1);
}

}  // namespace
}  // namespace tintrove
