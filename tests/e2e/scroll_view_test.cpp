// The scroll view through the built program in a pseudo-terminal, read
// back on a libvterm screen: the rows it shows after each key are the whole
// picture's rows cell for cell, a new size keeps the top row, the wheel
// scrolls and types nothing, and every way out leaves the terminal as it
// was found. The program is killed (SIGKILL, which it cannot answer) to
// read the screen while the view is open.
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/whole_picture.h"
#include "config/run_settings.h"
#include "e2e/program_session.h"
#include "screen/attribute.h"
#include "support/terminal_model_comparison.h"

namespace tintrove::e2e {
namespace {

using testing_support::PaletteIndex;
using testing_support::VirtualTerminal;

constexpr int kTallRows = 200;
// Keys are typed this long after what shows the program is waiting.
constexpr int kSettleMs = 300;
constexpr const char* kPageDown = "\x1b[6~";
constexpr const char* kEnd = "\x1b[F";
constexpr const char* kHome = "\x1b[H";

// A picture of kTallRows rows, each labelled with its number ("row 042")
// in colours of its own, so that a row out of place shows.
std::string TallArt() {
  std::string art;
  for (int row = 0; row < kTallRows; ++row) {
    char label[16];
    std::snprintf(label, sizeof label, "row %03d ", row);
    art += "\x1b[0;" + std::to_string(30 + row % 8) + ";" + std::to_string(40 + (row / 8) % 8) +
           (row % 3 == 0 ? ";1" : "") + "m" + label;
    art += "\x1b[0;3" + std::to_string((row + 3) % 8) + "m";
    art += std::string(60, static_cast<char>(0xB0 + row % 3));
    if (row + 1 < kTallRows) art += "\r\n";
  }
  return art;
}

std::string RowLabel(int row) {
  char label[16];
  std::snprintf(label, sizeof label, "row %03d", row);
  return label;
}

class ScrollViewTest : public ::testing::Test {
 protected:
  ScrollViewTest() : path(session.Temp().Write("tall.ans", TallArt())) {}

  PtyRunOptions Options(std::vector<std::string> arguments, std::vector<PtyStep> steps) {
    PtyRunOptions options = session.Options(std::move(arguments), std::move(steps));
    options.columns = 80;
    options.rows = 25;
    return options;
  }

  Picture WholePicture() {
    RunSettings settings;
    auto picture = DrawWholePicture(path.c_str(), settings);
    EXPECT_TRUE(picture.has_value());
    return picture ? *picture : Picture();
  }

  ProgramSession session;
  std::string path;
};

// The terminal's rows above the status row against the picture's from
// `top`: "" when every cell agrees.
std::string CompareView(const VirtualTerminal& screen, const Picture& picture, int top) {
  for (int row = 0; row + 1 < screen.Rows(); ++row) {
    for (int column = 0; column < picture.Columns() && column < screen.Columns(); ++column) {
      const auto shown = screen.CellAt(column, row);
      const Cell& cell = picture.At(column, top + row);
      const Attribute attribute = Attribute::FromWord(cell.attribute);
      if (shown.glyph != cell.glyph ||
          shown.foreground.index != PaletteIndex(attribute.Foreground().Index()) ||
          shown.background.index != PaletteIndex(attribute.Background().Index())) {
        return "row " + std::to_string(row) + " column " + std::to_string(column) +
               " differs from picture row " + std::to_string(top + row) + ": " +
               screen.RowText(row);
      }
    }
  }
  return "";
}

PtyStep Type(std::string waitFor, std::string keys) {
  PtyStep step;
  step.waitFor = std::move(waitFor);
  step.delayMilliseconds = kSettleMs;
  step.keys = std::move(keys);
  return step;
}

PtyStep Kill(std::string waitFor) {
  PtyStep step;
  step.waitFor = std::move(waitFor);
  step.delayMilliseconds = kSettleMs;
  step.signal = SIGKILL;
  return step;
}

TEST_F(ScrollViewTest, KeysShowThePictureRowsCellForCell) {
  const Picture picture = WholePicture();
  ASSERT_EQ(picture.Rows(), kTallRows);
  struct Case {
    const char* name;
    std::vector<PtyStep> steps;
    int top;
  };
  const std::vector<Case> cases = {
      {"PgDn PgDn j j",
       {Type("n next", kPageDown), Type(RowLabel(47), kPageDown), Type(RowLabel(71), "j"),
        Type(RowLabel(72), "j"), Kill(RowLabel(73))},
       50},
      {"End", {Type("n next", kEnd), Kill(RowLabel(kTallRows - 1))}, kTallRows - 24},
      {"End then g", {Type("n next", "G"), Type(RowLabel(kTallRows - 1), "g"), Kill("")}, 0},
      {"End then Home", {Type("n next", kEnd), Type(RowLabel(kTallRows - 1), kHome), Kill("")}, 0},
  };
  for (const Case& c : cases) {
    const PtyRunOptions options = Options({path, "/SCROLL"}, c.steps);
    const PtyRunResult run = testing_support::RunInPty(options);
    ASSERT_FALSE(run.timedOut) << c.name;
    EXPECT_EQ(CompareView(*run.screen, picture, c.top), "") << c.name;
    EXPECT_EQ(run.screen->RowText(24).substr(0, 8), "tall.ans") << c.name;
    const std::string rows = "rows " + std::to_string(c.top + 1) + "-" +
                             std::to_string(c.top + 24) + " of " + std::to_string(kTallRows);
    EXPECT_NE(run.screen->RowText(24).find(rows), std::string::npos)
        << c.name << ": " << run.screen->RowText(24);
    EXPECT_EQ(CheckRun(run, options).problem, "") << c.name;
  }
}

TEST_F(ScrollViewTest, ANewSizeKeepsTheTopRowAndShowsMoreRows) {
  const Picture picture = WholePicture();
  PtyStep resize;
  resize.waitFor = RowLabel(47);
  resize.delayMilliseconds = kSettleMs;
  resize.resizeColumns = 100;
  resize.resizeRows = 30;
  const PtyRunOptions options =
      Options({path, "/SCROLL"}, {Type("n next", kPageDown), resize, Kill(RowLabel(52))});
  const PtyRunResult run = testing_support::RunInPty(options);
  ASSERT_FALSE(run.timedOut);
  ASSERT_EQ(run.screen->Rows(), 30);
  EXPECT_EQ(CompareView(*run.screen, picture, 24), "");
  EXPECT_NE(run.screen->RowText(29).find("rows 25-53 of 200"), std::string::npos)
      << run.screen->RowText(29);
}

TEST_F(ScrollViewTest, WheelNotchScrollsThreeRowsAndTypesNothing) {
  const Picture picture = WholePicture();
  const PtyRunOptions options = Options(
      {path, "/SCROLL"},
      {Type("n next", "\x1b[<65;40;12M\x1b[<65;40;12M\x1b[<64;40;12M"), Kill(RowLabel(26))});
  const PtyRunResult run = testing_support::RunInPty(options);
  ASSERT_FALSE(run.timedOut);
  // Down two notches, up one: three rows down; a report's numbers (40, 12)
  // were no keys ('4' and the rest move nothing, but would not be quiet).
  EXPECT_EQ(CompareView(*run.screen, picture, 3), "");
  EXPECT_NE(run.screen->RowText(24).find("rows 4-27 of 200"), std::string::npos)
      << run.screen->RowText(24);
}

TEST_F(ScrollViewTest, ScrollKeyAtPauseOpensViewOnTheRowsShown) {
  const Picture picture = WholePicture();
  // Without /SCROLL the picture scrolls by; its last 25 rows stay. Page Up
  // opens the view there (top 175: the screen's top row) and goes up 24.
  const PtyRunOptions options =
      Options({path}, {Type(RowLabel(kTallRows - 1), "\x1b[5~"), Kill(RowLabel(151))});
  const PtyRunResult run = testing_support::RunInPty(options);
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(CompareView(*run.screen, picture, 151), "");
  EXPECT_NE(run.screen->RowText(24).find("rows 152-175 of 200"), std::string::npos)
      << run.screen->RowText(24);
}

// A grid taller and wider than the window shows from its top row; a
// scrolling key at the pause opens the view on it there.
TEST_F(ScrollViewTest, AGridWaitsAtThePauseAndTheViewScrollsIt) {
  constexpr int kGridRows = 60;
  constexpr int kGridColumns = 100;
  std::string bin;
  for (int row = 0; row < kGridRows; ++row) {
    std::string text = "grid " + RowLabel(row);
    text.resize(kGridColumns, static_cast<char>(0xB0 + row % 3));
    for (const char glyph : text) {
      bin += glyph;
      bin += static_cast<char>(0x10 + row % 7);
    }
  }
  const std::string grid = session.Temp().Write("tall.bin", bin);
  RunSettings settings;
  settings.canvasColumns = kGridColumns;
  const auto picture = DrawWholePicture(grid.c_str(), settings);
  ASSERT_TRUE(picture);
  const PtyRunOptions options =
      Options({grid, "/COLS", std::to_string(kGridColumns)},
              {Type("grid " + RowLabel(23), "\x1b[B"), Kill("grid " + RowLabel(24))});
  const PtyRunResult run = testing_support::RunInPty(options);
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(CompareView(*run.screen, *picture, 1), "");
  EXPECT_NE(run.screen->RowText(24).find("rows 2-25 of 60"), std::string::npos)
      << run.screen->RowText(24);
}

TEST_F(ScrollViewTest, HomeAtASlideshowsWaitIsNeverReadLaterAsG) {
  session.Temp().Write("show/a.ans", "SHORT");
  std::filesystem::copy_file(path, session.Temp() / "show/b.ans");
  // Home at the short picture's wait moves on; were its second code (71,
  // 'G') left pending, the tall picture's wait would take it as End and
  // open the view.
  const PtyRunOptions options =
      Options({session.Temp() / "show", "/slide"},
              {Type("SHORT", kHome), Type(RowLabel(kTallRows - 1), ""), Type("", "\x1b")});
  const PtyRunResult run = testing_support::RunInPty(options);
  ASSERT_FALSE(run.timedOut);
  EXPECT_TRUE(run.exited);
  EXPECT_EQ(run.output.find("\x1b[?1049h"), std::string::npos) << "the view was opened";
}

TEST_F(ScrollViewTest, EveryWayOutLeavesTheTerminalAsFound) {
  struct Ending {
    const char* name;
    std::string keys;
    int signal;
  };
  const Ending endings[] = {
      {"q", "q", 0},
      {"Escape", "\x1b", 0},
      {"CtrlC", "\x03", 0},
      {"Terminate", "", SIGTERM},
  };
  const std::string shell = "$ tintrove /SCROLL tall.ans\r\n$ ";
  for (const Ending& ending : endings) {
    PtyStep out = Type(RowLabel(47), ending.keys);
    out.signal = ending.signal;
    PtyRunOptions options = Options({path, "/SCROLL"}, {Type("n next", kPageDown), out});
    options.initialScreen = shell;
    const PtyRunResult run = testing_support::RunInPty(options);
    ASSERT_FALSE(run.timedOut) << ending.name;
    const TerminalOutputReport report = CheckRun(run, options);
    EXPECT_EQ(report.problem, "") << ending.name;
    ExpectTerminalLeftAsFound(run, report);
    // The shell's screen and cursor, as they were.
    EXPECT_EQ(run.screen->RowText(0).substr(0, 26), "$ tintrove /SCROLL tall.an") << ending.name;
    EXPECT_EQ(run.screen->RowText(1).substr(0, 3), "$  ") << ending.name;
    for (int row = 2; row < 25; ++row) {
      EXPECT_EQ(run.screen->RowText(row), std::string(80, ' ')) << ending.name << " row " << row;
    }
    EXPECT_EQ(run.screen->CursorRow(), 1) << ending.name;
    EXPECT_EQ(run.screen->CursorColumn(), 2) << ending.name;
  }
}

// The Linux kernel's console has no alternate screen and no scrolls in a
// region: there a tall picture keeps the plain pause, and Page Down moves
// on as any key did.
TEST_F(ScrollViewTest, TheLinuxConsoleKeepsThePlainPause) {
  PtyRunOptions options = Options({path, "/SCROLL"}, {Type(RowLabel(kTallRows - 1), "\x1b[6~")});
  options.environment.push_back("TERM=linux");
  const PtyRunResult run = testing_support::RunInPty(options);
  ASSERT_FALSE(run.timedOut);
  EXPECT_TRUE(run.exited);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output.find("\x1b[?1049h"), std::string::npos) << "the view was opened";
}

// The first picture of the real-art corpus (in path order) that is 80
// columns wide and at least `rows` rows tall, or "" when there is none.
std::string TallCorpusPicture(int rows, Picture& picture) {
  const std::filesystem::path corpus = std::string(TINTROVE_CORPUS_DIR) + "/real";
  if (!std::filesystem::is_directory(corpus)) return "";
  std::vector<std::string> paths;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus)) {
    if (entry.is_regular_file() && entry.path().extension() == ".ans") {
      paths.push_back(entry.path().string());
    }
  }
  std::sort(paths.begin(), paths.end());
  for (const std::string& candidate : paths) {
    const RunSettings settings;
    auto drawn = DrawWholePicture(candidate.c_str(), settings);
    if (drawn && drawn->Columns() == 80 && drawn->Rows() >= rows) {
      picture = *drawn;
      return candidate;
    }
  }
  return "";
}

// The keys on real art: after Page Down, Page Down, j, j the view shows the
// picture's rows 50 to 73 cell for cell, End its last 24 rows; the status
// row follows and names the file.
TEST(ScrollViewCorpus, KeysShowARealPicturesRowsCellForCell) {
  Picture picture;
  const std::string path = TallCorpusPicture(200, picture);
  if (path.empty()) GTEST_SKIP() << "no tall picture in the corpus";
  const int total = picture.Rows();
  const auto rows = [total](int top) {
    return "rows " + std::to_string(top + 1) + "-" + std::to_string(top + 24) + " of " +
           std::to_string(total);
  };
  struct Case {
    const char* name;
    std::vector<PtyStep> steps;
    int top;
  };
  // The status row is sent whole when the view opens (a long title can cut
  // its key hints off) and then only where it changed, so the keys are
  // typed once it is open, in order, and the screen read a while after.
  PtyStep kill = Kill("");
  kill.delayMilliseconds = 2000;
  const std::vector<Case> cases = {
      {"PgDn PgDn j j",
       {Type(rows(0), kPageDown), Type("", kPageDown), Type("", "j"), Type("", "j"), kill},
       50},
      {"End", {Type(rows(0), kEnd), kill}, total - 24},
  };
  ProgramSession session;
  for (const Case& c : cases) {
    PtyRunOptions options = session.Options({path, "/SCROLL"}, c.steps);
    options.columns = 80;
    options.rows = 25;
    const PtyRunResult run = testing_support::RunInPty(options);
    ASSERT_FALSE(run.timedOut) << c.name << " " << path;
    EXPECT_EQ(CompareView(*run.screen, picture, c.top), "") << c.name << " " << path;
    const std::string status = run.screen->RowText(24);
    EXPECT_EQ(status.rfind(std::filesystem::path(path).filename().string(), 0), 0u) << status;
    EXPECT_NE(status.find(rows(c.top)), std::string::npos) << c.name << ": " << status;
  }
}

}  // namespace
}  // namespace tintrove::e2e
