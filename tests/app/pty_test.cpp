// The built program in a pseudo-terminal, with keys typed as a person
// would: waits between pictures, the slideshow, and the demo art as a real
// terminal emulator shows it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "help/help_text.h"
#include "help/pager.h"
#include "support/pty_run.h"
#include "support/temp_folder.h"

namespace tintrove {
namespace {

using testing::TempFolder;
using testing_support::PtyRunOptions;
using testing_support::PtyRunResult;
using testing_support::PtyStep;
using testing_support::RunInPty;

constexpr const char* kEsc = "\x1b";
constexpr const char* kRightArrow = "\x1b[C";
// A wait for a key throws away keys typed before it began; keys are typed
// this long after the text that comes just before the wait.
constexpr int kSettleMs = 400;

class PtyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    temp.MakeFolder("xdg");
    for (const char* name : {"a", "b", "c", "d"}) {
      const std::string upper(3, static_cast<char>(name[0] - 'a' + 'A'));
      temp.Write(std::string("pics/") + name + ".ans", upper);
    }
  }

  PtyRunResult Run(std::vector<std::string> arguments, std::vector<PtyStep> steps) {
    PtyRunOptions options;
    options.program = TINTROVE_PROGRAM;
    options.arguments = std::move(arguments);
    options.environment = {"XDG_CONFIG_HOME=" + (temp / "xdg"), "TERM=xterm"};
    options.steps = std::move(steps);
    options.timeoutMilliseconds = 60000;
    return RunInPty(options);
  }

  TempFolder temp;
};

TEST_F(PtyTest, EscapeAtAPauseEndsTheWalkWithCodeZero) {
  const PtyRunResult result =
      Run({temp / "pics"}, {{"AAA", kSettleMs, "x"}, {"BBB", kSettleMs, kEsc}});
  ASSERT_FALSE(result.timedOut);
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output.find("CCC"), std::string::npos);
  EXPECT_EQ(result.screen->RowText(0).substr(0, 3), "BBB");
}

TEST_F(PtyTest, SlideshowArrowMovesOnAndEscapeEndsIt) {
  // The arrow ends the first interval, read whole (its second code is not
  // left for the next wait); the second interval runs out, and ESC during
  // the third picture's interval ends the show.
  const PtyRunResult result =
      Run({temp / "pics", "/slide"}, {{"AAA", kSettleMs, kRightArrow}, {"CCC", kSettleMs, kEsc}});
  ASSERT_FALSE(result.timedOut);
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_NE(result.output.find("BBB"), std::string::npos);
  EXPECT_EQ(result.output.find("DDD"), std::string::npos);
  EXPECT_EQ(result.screen->RowText(0).substr(0, 3), "CCC");
}

TEST_F(PtyTest, HelpIsPagedOnATerminalAndEscapeClosesIt) {
  // 25 rows: pages of 23 lines. Page Down at the first More prompt shows the
  // second page from the top; ESC at the next prompt closes the pager.
  constexpr int kPageLines = 23;
  const std::string secondPageFirst = HelpLines[kPageLines];
  const std::string secondPageLast = HelpLines[2 * kPageLines - 1];
  ASSERT_FALSE(secondPageLast.empty()) << "the second page's end is waited for by its text";
  PtyRunOptions options;
  options.program = TINTROVE_PROGRAM;
  options.arguments = {"/?"};
  options.environment = {"XDG_CONFIG_HOME=" + (temp / "xdg"), "TERM=xterm"};
  options.rows = 25;
  options.steps = {{kMorePrompt, kSettleMs, "\x1b[6~"}, {secondPageLast, kSettleMs, kEsc}};
  options.timeoutMilliseconds = 60000;
  const PtyRunResult result = RunInPty(options);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0);
  // Lines 24 to 46 of the help, the second page, from the top of the screen.
  EXPECT_EQ(result.screen->RowText(0).find(secondPageFirst), 0u);
  EXPECT_EQ(result.screen->RowText(22).find(secondPageLast), 0u);
  EXPECT_EQ(result.screen->RowText(23).find_first_not_of(' '), std::string::npos);
}

// The demo pictures on a real terminal emulator: glyphs and colours where
// the generator put them.
TEST_F(PtyTest, DemoArtShowsOnATerminal) {
  const std::string examples = std::string(TINTROVE_SOURCE_DIR) + "/examples/";
  {
    const PtyRunResult result = Run({examples + "01-title.ans"}, {{"", 1500, kEsc}});
    ASSERT_EQ(result.exitCode, 0);
    EXPECT_NE(result.screen->RowText(3).find("█████ ███ █   █"), std::string::npos);
    EXPECT_NE(result.screen->RowText(10).find("ANSI art viewer for POSIX terminals"),
              std::string::npos);
  }
  {
    const PtyRunResult result = Run({examples + "02-colours.ans"}, {{"", 1500, kEsc}});
    ASSERT_EQ(result.exitCode, 0);
    // Row of foreground 91 (bright red), column of background 101 (bright red).
    const int row = 2 + 8 + 1;
    EXPECT_EQ(result.screen->RowText(row).substr(0, 7), "   91  ");
    const int column = 6 + 9 * 4 + 1;
    const auto cell = result.screen->CellAt(column, row);
    EXPECT_EQ(cell.glyph, U'A');
    EXPECT_EQ(cell.foreground.index, 9);
    EXPECT_EQ(cell.background.index, 9);
    const auto plain = result.screen->CellAt(6 + 1, 2);  // foreground 30 on 40
    EXPECT_EQ(plain.foreground.index, 0);
    EXPECT_EQ(plain.background.index, 0);
  }
  {
    const PtyRunResult result = Run({examples + "03-frames.ans", "/fix2"}, {{"", 1500, kEsc}});
    ASSERT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.screen->RowText(0).find(" ╔──"), 0u);
  }
  {
    const PtyRunResult result = Run({examples + "04-animation.ans"}, {{"", 1500, kEsc}});
    ASSERT_EQ(result.exitCode, 0);
    // The bar, filled from light to full shade between its brackets.
    const std::string bar = result.screen->RowText(4);
    EXPECT_EQ(bar.find("  [░"), 0u);
    EXPECT_NE(bar.find("▓█"), std::string::npos);
    EXPECT_NE(bar.find("█]"), std::string::npos);
    EXPECT_NE(result.screen->RowText(6).find("done."), std::string::npos);
  }
}

}  // namespace
}  // namespace tintrove

namespace tintrove {
namespace {

// An export in a terminal sends the terminal nothing of its own but plain
// text: no escape code, no question, no change of its modes; the progress
// line is written over in place and gone at the end, the summary stays.
TEST_F(PtyTest, ExportLeavesTheTerminalAlone) {
  const PtyRunResult result = Run({temp / "pics", testing::RelativeToHere(temp / "missing.ans"),
                                   "/EXPORT", "utf8", "/OUTPUT", temp / "out/"},
                                  {});
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_TRUE(testing_support::SameModes(result.modesBefore, result.modesAfter));
  EXPECT_EQ(result.output.find('\x1b'), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("tintrove: exporting 4 of 5: "), std::string::npos);
  // The missing input's message stands on a line of its own, the progress
  // line is gone, the summary stays.
  const std::string message = "Error: No files matching " + (temp / "missing.ans");
  EXPECT_EQ(result.screen->RowText(0).substr(0, message.size()), message)
      << result.screen->RowText(0);
  EXPECT_EQ(result.screen->RowText(1).find("exporting"), std::string::npos)
      << result.screen->RowText(1);
  EXPECT_EQ(result.screen->RowText(1).substr(0, 48),
            "tintrove: 4 pictures exported as utf8, 1 failed ");
}

}  // namespace
}  // namespace tintrove
