// The painter's bytes: colours with only the changes sent, wrap and scroll
// as explicit CR LF, the erase for a blank screen, titles without control
// characters, and nothing sent before a wait needs it.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "console/console.h"
#include "console/console_state.h"
#include "console/terminal_console.h"
#include "platform/control_events.h"
#include "support/virtual_terminal.h"

namespace tintrove {
namespace {

class PainterTest : public testing::Test {
 protected:
  void SetUp() override { CurrentConsole().Attach(); }
  std::string Paint() {
    StdoutFlush();
    std::string bytes = painted;
    painted.clear();
    return bytes;
  }
  std::string painted;
  int writes = 0;
  TerminalConsole console{[this](const char* data, std::size_t length) {
                            painted.append(data, length);
                            ++writes;
                          },
                          nullptr, 10, 3};
  ScopedConsole scope{console};
};

TEST_F(PainterTest, SendsOnlyTheColourThatChanged) {
  SetTextAttribute(0x1E);
  CurrentConsole().Write("a", 1);
  EXPECT_EQ(Paint(), "\x1b[1;1H\x1b[0;93;44ma");
  SetTextAttribute(0x1C);
  CurrentConsole().Write("b", 1);
  SetTextAttribute(0x4C);
  CurrentConsole().Write("c", 1);
  SetTextAttribute(0xF0);
  CurrentConsole().Write("d", 1);
  SetTextAttribute(0x1F0);  // only bits above the colours differ
  CurrentConsole().Write("e", 1);
  EXPECT_EQ(Paint(), "\x1b[91mb\x1b[41mc\x1b[30;107mde");
}

TEST_F(PainterTest, WrapAndScrollAreSentExplicitly) {
  SetCursor(1, 3);
  Paint();
  CurrentConsole().Write("0123456789x", 11);
  EXPECT_EQ(Paint(), "\x1b[0;37;40m0123456789\r\nx");
}

TEST_F(PainterTest, NothingGoesOutUntilAFlushOrAWait) {
  CurrentConsole().Write("abc", 3);
  SetCursor(5, 2);
  EXPECT_EQ(writes, 0);
  CurrentConsole().Sleep(1);
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(painted, "\x1b[1;1H\x1b[0;37;40mabc\x1b[2;5H");
}

TEST_F(PainterTest, BlankScreenUsesTheErase) {
  ClearScreen(' ', 0x1F);
  EXPECT_EQ(Paint(), "\x1b[0;97;44m\x1b[2J\x1b[1;1H");
}

// A picture begins with a clear and its first text at once, with no wait
// between them: the clear still goes out as the erase, not cell by cell.
TEST_F(PainterTest, ClearFollowedByTextUsesTheErase) {
  ClearScreen(' ', -1);
  CurrentConsole().Write("a", 1);
  EXPECT_EQ(Paint(), "\x1b[0;37;40m\x1b[2J\x1b[1;1Ha");
}

TEST_F(PainterTest, TitleHasNoControlCharacters) {
  CurrentConsole().SetTitle(
      "a\x1b]2;b\x07\x9c\x7f"
      "c");
  EXPECT_EQ(Paint(),
            "\x1b]2;a]2;b\xc2\xa3"
            "c\x07\x1b[1;1H");
}

TEST_F(PainterTest, BellRingsWithoutTakingACell) {
  CurrentConsole().Write("a\ab", 3);
  testing_support::VirtualTerminal terminal(10, 3);
  terminal.Feed(Paint());
  EXPECT_EQ(terminal.Bells(), 1);
  EXPECT_EQ(terminal.RowText(0), "ab        ");
}

// A suspend lets the shell draw over the picture; once the program is
// continued the picture comes back at the next wait, not only with the next
// text written after it.
TEST_F(PainterTest, ResumedWaitPaintsTheScreenAgain) {
  CurrentConsole().Write("abc", 3);
  Paint();
  InstallSignalHandlers(nullptr);
  raise(SIGCONT);
  for (int number : {SIGINT, SIGQUIT, SIGHUP, SIGTERM, SIGTSTP, SIGCONT, SIGWINCH, SIGPIPE, SIGXFSZ,
                     SIGXCPU, SIGALRM, SIGUSR1, SIGUSR2}) {
    signal(number, SIG_DFL);
  }
  CurrentConsole().WaitForKeyTimed(100);
  testing_support::VirtualTerminal terminal(10, 3);
  terminal.Feed("xyz");
  terminal.Feed(Paint());
  EXPECT_EQ(terminal.RowText(0), "abc       ");
}

// A canvas narrower than the window: the model is the canvas, and what lies
// right of it is left in the terminal's own colours.
class NarrowCanvasTest : public testing::Test {
 protected:
  static constexpr int kWindowColumns = 12;
  static constexpr int kCanvasColumns = 8;
  static constexpr int kRows = 3;

  void SetUp() override {
    CurrentConsole().Attach();
    CurrentConsole().SetCanvasWidth(kCanvasColumns);
    // What a shell left: text in colours across the whole window.
    terminal.Feed("\x1b[0;33;41m" + std::string(kWindowColumns * kRows, 'z') + "\x1b[1;1H");
  }
  void Show() {
    StdoutFlush();
    terminal.Feed(painted);
    painted.clear();
  }
  // Every cell right of the canvas is blank in the default colours.
  void ExpectDefaultRightOfTheCanvas() const {
    for (int row = 0; row < kRows; ++row) {
      for (int column = kCanvasColumns; column < kWindowColumns; ++column) {
        const testing_support::TerminalCell cell = terminal.CellAt(column, row);
        EXPECT_EQ(cell.glyph, U' ') << column << "," << row;
        EXPECT_EQ(cell.foreground.index, -1) << column << "," << row;
        EXPECT_EQ(cell.background.index, -1) << column << "," << row;
      }
    }
  }
  // The canvas part of a row: its text, then blanks, all in the colours
  // given as ANSI palette indexes.
  void ExpectCanvasRow(int row, const std::string& text, int foreground, int background) const {
    const std::string shown = terminal.RowText(row);
    EXPECT_EQ(shown.substr(0, kCanvasColumns),
              text + std::string(kCanvasColumns - text.size(), ' '))
        << "row " << row;
    for (int column = 0; column < kCanvasColumns; ++column) {
      const testing_support::TerminalCell cell = terminal.CellAt(column, row);
      EXPECT_EQ(cell.foreground.index, foreground) << column << "," << row;
      EXPECT_EQ(cell.background.index, background) << column << "," << row;
    }
  }

  std::string painted;
  TerminalConsole console{
      [this](const char* data, std::size_t length) { painted.append(data, length); }, nullptr,
      kWindowColumns, kRows};
  ScopedConsole scope{console};
  testing_support::VirtualTerminal terminal{kWindowColumns, kRows};
};

TEST_F(NarrowCanvasTest, TheModelIsTheCanvas) {
  EXPECT_EQ(CurrentConsole().GetWindowWidth(), kCanvasColumns);
  CurrentConsole().SetCanvasWidth(0);
  EXPECT_EQ(CurrentConsole().GetWindowWidth(), kWindowColumns);
  CurrentConsole().SetCanvasWidth(100);
  EXPECT_EQ(CurrentConsole().GetWindowWidth(), kWindowColumns);
}

TEST_F(NarrowCanvasTest, ClearFillsCanvasAndRestIsDefaultColours) {
  ClearScreen(' ', 0x1F);
  SetTextAttribute(0x1F);
  CurrentConsole().Write("abc", 3);
  Show();
  // Bright white on blue: console 0x1F is ANSI foreground 15, background 4.
  ExpectCanvasRow(0, "abc", 15, 4);
  ExpectCanvasRow(1, "", 15, 4);
  ExpectCanvasRow(2, "", 15, 4);
  ExpectDefaultRightOfTheCanvas();
  EXPECT_EQ(terminal.CursorColumn(), 3);
  EXPECT_EQ(terminal.CursorRow(), 0);
}

TEST_F(NarrowCanvasTest, ScrollLeavesDefaultColoursPastCanvas) {
  ClearScreen(' ', 0x1F);
  SetTextAttribute(0x1F);
  CurrentConsole().Write("first\r\nsecond\r\n", 15);
  SetTextAttribute(0x2E);  // yellow on green from here on
  // Fills the last canvas row, wraps and scrolls: the new row is blank in
  // the colours in force across the canvas only.
  CurrentConsole().Write("12345678x", 9);
  Show();
  EXPECT_EQ(terminal.ScrolledOff(), 1);
  ExpectCanvasRow(0, "second", 15, 4);
  ExpectCanvasRow(1, "12345678", 11, 2);
  ExpectCanvasRow(2, "x", 11, 2);
  ExpectDefaultRightOfTheCanvas();
  EXPECT_EQ(terminal.CursorColumn(), 1);
  EXPECT_EQ(terminal.CursorRow(), 2);
}

TEST_F(NarrowCanvasTest, ALineFeedAtTheBottomScrollsTheSameWay) {
  ClearScreen(' ', 0x07);
  SetCursor(1, 3);
  SetTextAttribute(0x4F);  // bright white on red
  CurrentConsole().Write("ab\nc", 4);
  Show();
  EXPECT_EQ(terminal.ScrolledOff(), 1);
  EXPECT_EQ(terminal.RowText(1).substr(0, kCanvasColumns), "ab      ");
  EXPECT_EQ(terminal.CellAt(1, 1).background.index, 1);
  EXPECT_EQ(terminal.CellAt(2, 1).background.index, 0);
  // The row scrolled in: red across the canvas, the terminal's own beyond.
  ExpectCanvasRow(2, "c", 15, 1);
  ExpectDefaultRightOfTheCanvas();
}

// Continued after a suspend, the shell's lines lie across the whole window;
// the repaint at the next wait must clear them right of the canvas too.
TEST_F(NarrowCanvasTest, ResumedWaitLeavesNoShellTextPastCanvas) {
  ClearScreen(' ', 0x1F);
  SetTextAttribute(0x1F);
  CurrentConsole().Write("abc", 3);
  Show();
  InstallSignalHandlers(nullptr);
  raise(SIGCONT);
  for (int number : {SIGINT, SIGQUIT, SIGHUP, SIGTERM, SIGTSTP, SIGCONT, SIGWINCH, SIGPIPE, SIGXFSZ,
                     SIGXCPU, SIGALRM, SIGUSR1, SIGUSR2}) {
    signal(number, SIG_DFL);
  }
  terminal.Feed("\x1b[0;32m\x1b[1;1H$ " + std::string(kWindowColumns * kRows - 3, 'j'));
  CurrentConsole().WaitForKeyTimed(100);
  Show();
  ExpectCanvasRow(0, "abc", 15, 4);
  ExpectCanvasRow(1, "", 15, 4);
  ExpectCanvasRow(2, "", 15, 4);
  ExpectDefaultRightOfTheCanvas();
}

// Cells with exact colours go out at the terminal's depth; the sixteen go
// out as they always do, or as their VGA RGB colours under /VGA at direct
// colour only.
struct DepthCase {
  const char* name;
  ColourDepth depth;
  bool vga;
  const char* expected;
};

TEST_F(PainterTest, ExactColoursGoOutAtTheTerminalsDepth) {
  const DepthCase cases[] = {
      {"Sixteen", ColourDepth::Sixteen, false, "\x1b[0;35;40ma\x1b[44mb\x1b[31mc\x1b[37;40md"},
      {"SixteenVgaIgnored", ColourDepth::Sixteen, true,
       "\x1b[0;35;40ma\x1b[44mb\x1b[31mc\x1b[37;40md"},
      {"Indexed256", ColourDepth::Indexed256, false,
       "\x1b[38;5;200;40ma\x1b[38;5;200;48;5;17mb\x1b[38;5;166;44mc"
       "\x1b[0;37;40md"},
      {"Indexed256VgaIgnored", ColourDepth::Indexed256, true,
       "\x1b[38;5;200;40ma\x1b[38;5;200;48;5;17mb\x1b[38;5;166;44mc"
       "\x1b[0;37;40md"},
      {"Direct", ColourDepth::Direct, false,
       "\x1b[38;5;200;40ma\x1b[38;5;200;48;5;17mb\x1b[38;2;200;100;0;44mc"
       "\x1b[0;37;40md"},
      {"DirectVga", ColourDepth::Direct, true,
       "\x1b[38;5;200;48;2;0;0;0ma\x1b[38;5;200;48;5;17mb"
       "\x1b[38;2;200;100;0;48;2;0;0;170mc\x1b[38;2;170;170;170;48;2;0;0;0md"},
  };
  for (const DepthCase& c : cases) {
    SCOPED_TRACE(c.name);
    console.SetColourDepth(c.depth, c.vga);
    console.Model().ForgetExactColours();
    // The cursor goes back to the start before the colours are painted.
    SetCursor(1, 1);
    Paint();
    // Magenta (the nearest of index 200), then an exact background, then
    // an RGB foreground over a console background, then none.
    SetTextAttribute(0x05);
    CurrentConsole().SetExactColours({Colour::Indexed(200), Colour()});
    CurrentConsole().Write("a", 1);
    SetTextAttribute(0x15);
    CurrentConsole().SetExactColours({Colour::Indexed(200), Colour::Indexed(17)});
    CurrentConsole().Write("b", 1);
    SetTextAttribute(0x14);
    CurrentConsole().SetExactColours({Colour::Rgb(200, 100, 0), Colour()});
    CurrentConsole().Write("c", 1);
    SetTextAttribute(0x07);
    CurrentConsole().SetExactColours({});
    CurrentConsole().Write("d", 1);
    EXPECT_EQ(Paint(), c.expected);
  }
}

// At direct colour with /VGA every colour change names both colours in
// RGB, brown as 170,85,0; without /VGA the classic bytes are unchanged.
TEST_F(PainterTest, VgaColoursNameBrownAsTheVgaDid) {
  console.SetColourDepth(ColourDepth::Direct, true);
  SetCursor(1, 1);
  Paint();
  SetTextAttribute(0x16);
  CurrentConsole().Write("a", 1);
  SetTextAttribute(0x1E);
  CurrentConsole().Write("b", 1);
  EXPECT_EQ(Paint(), "\x1b[38;2;170;85;0;48;2;0;0;170ma\x1b[38;2;255;255;85;48;2;0;0;170mb");
}

// Each input starts a new table of exact colours: a pen that named a pair
// is named again, since its index may now stand for other colours.
TEST_F(PainterTest, APairIndexIsNotTrustedAcrossInputs) {
  console.SetColourDepth(ColourDepth::Direct, false);
  SetCursor(1, 1);
  Paint();
  SetTextAttribute(0x07);
  CurrentConsole().SetExactColours({Colour::Rgb(4, 5, 6), Colour()});
  CurrentConsole().Write("a", 1);
  CurrentConsole().ForgetExactColours();
  CurrentConsole().SetExactColours({Colour::Rgb(7, 8, 9), Colour()});
  CurrentConsole().Write("b", 1);
  EXPECT_EQ(Paint(), "\x1b[38;2;4;5;6;40ma\x1b[38;2;7;8;9;40mb");
}

}  // namespace
}  // namespace tintrove
