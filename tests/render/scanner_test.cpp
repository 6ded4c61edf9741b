// The scan loop: what reaches the screen in each diagnostic mode, the waits
// after a sequence, and the malformed inputs the scanner must absorb.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "render_fixture.h"
#include "text/progress_marker.h"

namespace tintrove::testing {
namespace {

using ScannerTest = RenderFixture;

// Row text without its trailing blanks.
std::string Trimmed(const MemoryConsole& console, int row) {
  std::string text = console.RowText(row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The attribute of the first cell holding the glyph, or -1.
int AttributeOf(const MemoryConsole& console, char32_t glyph) {
  for (int row = 1; row <= console.Rows(); ++row) {
    for (int column = 1; column <= console.Columns(); ++column) {
      if (console.CellAt(column, row).glyph == glyph) return console.CellAt(column, row).attribute;
    }
  }
  return -1;
}

struct ModeCase {
  int listCodes;
  int plainText;
  int translateCodes;
  std::vector<std::string> rows;  // the screen's first rows, trailing blanks trimmed
  int yAttribute;                 // of the 'Y' written after ESC [ 1;33m, -1 if absent
  int bangAttribute;              // of the '!' written after ESC [ 2C
  int instructions;               // sequences parsed, traced and counted
};

TEST_F(ScannerTest, DiagnosticModesDecideWhatReachesTheScreen) {
  const ModeCase cases[] = {
      {0, 0, 0, {"Hi", "Yo  !", ""}, 0x0E, 0x0E, 2},
      {0, 0, 1, {"Hi", "1;33m", "Yo2C", "  !", ""}, 0x0E, 0x07, 2},
      {0, 1, 0, {"HiYo  !", ""}, 0x0E, 0x0E, 2},
      {0, 1, 1, {"Hi1;33m", "Yo2C", "  !", ""}, 0x0E, 0x07, 2},
      {1, 0, 0, {"Hi", "1;33m", "Yo2C", "!", ""}, 0x07, 0x07, 0},
      {1, 0, 1, {"1;33m", "2C", ""}, -1, -1, 0},
      {1, 1, 0, {"Hi", "1;33m   Yo", "2C     !", ""}, 0x0E, 0x0E, 2},
      {1, 1, 1, {"Hi", "1;33m   1;33m", "Yo", "2C   2C", "  !", ""}, 0x0E, 0x07, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("listCodes " + std::to_string(c.listCodes) + ", plainText " +
                 std::to_string(c.plainText) + ", translateCodes " +
                 std::to_string(c.translateCodes));
    MemoryConsole screen(kScreenColumns, kScreenRows, MemoryConsole::Installed);
    RunSettings modes;
    modes.listCodes = c.listCodes;
    modes.plainText = c.plainText;
    modes.translateCodes = c.translateCodes;
    modes.traceTitle = 1;
    Renderer renderer(CurrentConsole(), modes);
    std::string input = "Hi\r\n\033[1;33mYo\033[2C!";
    renderer.RenderInput(input.data());

    for (std::size_t row = 0; row < c.rows.size(); ++row) {
      EXPECT_EQ(Trimmed(screen, static_cast<int>(row) + 1), c.rows[row]) << "row " << row + 1;
    }
    EXPECT_EQ(AttributeOf(screen, U'Y'), c.yAttribute);
    EXPECT_EQ(AttributeOf(screen, U'!'), c.bangAttribute);
    EXPECT_EQ(renderer.instructionCount, c.instructions);
    EXPECT_EQ(screen.Title().empty(), c.instructions == 0) << "trace of every counted sequence";
  }
}

TEST_F(ScannerTest, TraceTitleShowsCountersParametersFinalByte) {
  settings.traceTitle = 1;
  Render("abc\033[1;2;3;4;5;6;7H");
  EXPECT_EQ(console.Title(),
            "instruction:      1  (       3 chars) - args: 5, [  1 ;   2 ;   3 ;   4] code:  H");
  EXPECT_STREQ(TheRenderer().titleText, console.Title().c_str());
}

TEST_F(ScannerTest, TranslationLineFollowsTheParameterCount) {
  settings.translateCodes = 1;
  settings.processAnsi = 0;
  Render("\033[m\033[5A\033[1;2B\033[1;2;3C\033[1;2;3;4D\033[1;2;3;4;5E\033[-7;+8H");
  const std::vector<std::string> expected = {"m", "5A", "1;2B", "1;2;3C", "1;2;3;4D", "-7;8H", ""};
  for (std::size_t row = 0; row < expected.size(); ++row) {
    EXPECT_EQ(Trimmed(console, static_cast<int>(row) + 1), expected[row]) << "row " << row + 1;
  }
  EXPECT_EQ(console.CellAt(1, 1).attribute, 0x0E);
  EXPECT_EQ(console.Attribute(), 0x07);
}

TEST_F(ScannerTest, ListingAloneShowsSequenceAndLeavesTheColour) {
  settings.listCodes = 1;
  Render("\033[1;33mHi");
  EXPECT_EQ(Trimmed(console, 1), "1;33m");
  EXPECT_EQ(Trimmed(console, 2), "Hi");
  EXPECT_EQ(console.CellAt(1, 2).attribute, 0x07);
}

TEST_F(ScannerTest, AnsiOffListsAndTracesButNeverActsOrWaits) {
  settings.processAnsi = 0;
  settings.traceTitle = 1;
  settings.translateCodes = 1;
  settings.pace = Pace::VerySlow;
  settings.stepMode = 1;
  console.PushKeys({27});
  Render("\033[1;31m\033[10;10HA");
  EXPECT_EQ(Trimmed(console, 1), "1;31m");
  EXPECT_EQ(Trimmed(console, 2), "10;10H");
  EXPECT_EQ(console.CellAt(1, 3), (Cell{U'A', 0x07}));
  EXPECT_EQ(console.SleptMilliseconds(), 0);
  EXPECT_EQ(console.KeysRead(), 0);
  EXPECT_EQ(TheRenderer().instructionCount, 2);
  EXPECT_FALSE(console.Title().empty());
}

TEST_F(ScannerTest, PaceDelaysFollowEveryCarriedOutSequence) {
  const struct {
    Pace pace;
    std::int64_t slept;
  } cases[] = {{Pace::Full, 0}, {Pace::Tardy, 3}, {Pace::Slow, 30}, {Pace::VerySlow, 600}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.pace));
    MemoryConsole screen(kScreenColumns, kScreenRows, MemoryConsole::Installed);
    RunSettings paced;
    paced.pace = c.pace;
    Renderer renderer(CurrentConsole(), paced);
    std::string input = "a\033[1mb\033[2Cc\033[31";  // the last one is cut off, still waited on
    renderer.RenderInput(input.data());
    EXPECT_EQ(screen.SleptMilliseconds(), c.slept);
  }
}

TEST_F(ScannerTest, SingleStepWaitsPerSequenceAndEscapeAbandons) {
  settings.stepMode = 1;
  settings.pace = Pace::VerySlow;
  // Enter, then an arrow key delivered as two codes, then ESC.
  console.PushKeys({13, 224, 77, 27, 13});
  Render("\033[1CA\033[1CB\033[1CC\033[1CD\033[1CE");
  EXPECT_EQ(Trimmed(console, 1), " A B C");
  EXPECT_EQ(console.CursorColumn(), 8) << "the fourth sequence ran before its wait";
  EXPECT_EQ(console.KeysRead(), 4);
  EXPECT_EQ(console.SleptMilliseconds(), 0) << "no pace delay in single-step mode";
}

struct EdgeCase {
  std::string input;
  std::string row1;
  int instructions;
};

TEST_F(ScannerTest, AbsorbsMalformedAndTruncatedInput) {
  const EdgeCase cases[] = {
      {"\033[", "", 0},
      {"ab\033", "ab", 0},
      {"ab\033[", "ab", 0},
      {"\033(B", "(B", 0},
      {"x\033\033[1my", "xy", 1},
      {std::string("ab\0cd\033[2J", 9), "ab", 0},
      // An ESC inside an unfinished sequence does not start a new one.
      {"\033[1;\033[33m", "33m", 1},
      // Graphics where the parameters should be read as 0: the command is H.
      {"XYZ\033[5;5H\033[\xDB\xB2Hello", "ello", 2},
      // Cut off by the end: final byte '1', nothing runs.
      {"ab\033[31", "ab", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    MemoryConsole screen(kScreenColumns, kScreenRows, MemoryConsole::Installed);
    Renderer renderer(CurrentConsole(), settings);
    std::vector<char> text(c.input.begin(), c.input.end());
    text.push_back('\0');
    renderer.RenderInput(text.data());
    EXPECT_EQ(Trimmed(screen, 1), c.row1);
    EXPECT_EQ(Trimmed(screen, 2), "");
    EXPECT_EQ(renderer.instructionCount, c.instructions);
  }
}

TEST_F(ScannerTest, TruncatedSequenceUsesItsLastByteAsFinal) {
  settings.translateCodes = 1;
  settings.pace = Pace::Slow;
  Render("\033[31");
  EXPECT_EQ(Trimmed(console, 1), "31");
  EXPECT_EQ(console.SleptMilliseconds(), 10);
}

TEST_F(ScannerTest, SevenParametersTracedWithoutTranslationLine) {
  settings.translateCodes = 1;
  settings.traceTitle = 1;
  Render("\033[1;2;3;4;5;6;7xZ");
  EXPECT_EQ(Trimmed(console, 1), "Z");
  EXPECT_NE(console.Title().find("args: 5, [  1 ;   2 ;   3 ;   4] code:  x"), std::string::npos);
}

TEST_F(ScannerTest, PlainTextWritesSingleBytesNoLineEndsOrCount) {
  settings.plainText = 1;
  settings.wrapWidth = 2;
  const int writesBefore = console.StdoutWriteCount();
  Render("ab\r\n\v\bcd\a");
  EXPECT_EQ(Trimmed(console, 1), "abcd");
  EXPECT_EQ(console.StdoutWriteCount() - writesBefore, 5);
  EXPECT_EQ(console.BellCount(), 1);
  EXPECT_EQ(TheRenderer().charCount, 0);
}

TEST_F(ScannerTest, CountersCarryOverFromOneInputToTheNext) {
  Render("ab\033[1m\033[2m");
  Render("cde\033[0m");
  EXPECT_EQ(TheRenderer().instructionCount, 3);
  EXPECT_EQ(TheRenderer().charCount, 5);
}

TEST_F(ScannerTest, ProgressMarkerShowsTheLastStep) {
  Render("ab\033[m");
  EXPECT_EQ(ProgressMarker(), kMarkerExecuteSequence);
  Render("\033[");
  EXPECT_EQ(ProgressMarker(), kMarkerScanStep);
}

// Renders the bytes as one input of that length, NULs included.
void RenderBytes(Renderer& renderer, std::string input, const InputOptions& options = {}) {
  renderer.RenderInput(input.data(), input.size(), options);
}

struct BytesCase {
  const char* what;
  std::string input;
  std::string row1;  // trailing blanks trimmed
  int cursorColumn;  // where the input left the cursor
  int xAttribute;    // of the 'X', -1 when it is not on the screen
  int instructions;  // sequences counted
};

// A NUL is a blank cell wherever the scanner meets it, and the bytes after
// it are drawn: in text, as the first or last byte, right after an ESC and
// among a CSI sequence's parameters (where it reads as the end of a number).
TEST_F(ScannerTest, NulIsABlankCellAndTheRestIsDrawn) {
  using namespace std::string_literals;
  const BytesCase cases[] = {
      {"in the middle", "ab\0cX"s, "ab cX", 6, 0x07, 0},
      {"first", "\0abX"s, " abX", 5, 0x07, 0},
      {"last", "abX\0"s, "abX", 5, 0x07, 0},
      {"several", "\0\0X\0\0"s, "  X", 6, 0x07, 0},
      {"after ESC", "a\033\0X"s, "a X", 4, 0x07, 0},
      {"in a CSI sequence", "a\033[1\0;31mX"s, "aX", 3, 0x0C, 1},
      {"as a CSI parameter before the final byte", "a\033[5\0CX"s, "a     X", 8, 0x07, 1},
      {"around a sequence", "\0\033[1mX\0"s, " X", 4, 0x0F, 1},
  };
  for (const BytesCase& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryConsole screen(kScreenColumns, kScreenRows, MemoryConsole::Installed);
    CurrentConsole().Attach();
    Renderer renderer(CurrentConsole(), settings);
    RenderBytes(renderer, c.input);
    EXPECT_EQ(Trimmed(screen, 1), c.row1);
    EXPECT_EQ(Trimmed(screen, 2), "");
    EXPECT_EQ(screen.CursorColumn(), c.cursorColumn);
    EXPECT_EQ(AttributeOf(screen, U'X'), c.xAttribute);
    EXPECT_EQ(renderer.instructionCount, c.instructions);
  }
}

TEST_F(ScannerTest, NulDoesNotEndTheInputInAnyTextMode) {
  using namespace std::string_literals;
  const struct {
    const char* what;
    std::function<void(RunSettings&)> configure;
    std::string row1;
  } cases[] = {
      {"plain text", [](RunSettings& s) { s.plainText = 1; }, "a b"},
      {"substitution", [](RunSettings& s) { s.fixMode = 1; }, "a b"},
      {"forced breaks", [](RunSettings& s) { s.wrapWidth = 40; }, "a b"},
      {"line ends stripped", [](RunSettings& s) { s.stripCrLf = 1; }, "a b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryConsole screen(kScreenColumns, kScreenRows, MemoryConsole::Installed);
    CurrentConsole().Attach();
    RunSettings modes;
    c.configure(modes);
    Renderer renderer(CurrentConsole(), modes);
    RenderBytes(renderer, "a\0b"s);
    // A forced break comes before the first byte: the text is on row 2.
    const int row = modes.wrapWidth > 0 ? 2 : 1;
    EXPECT_EQ(Trimmed(screen, row), c.row1);
    EXPECT_EQ(renderer.charCount, modes.plainText ? 0 : 3);
  }
}

// ESC ], ESC P, ESC X, ESC ^ and ESC _ open a string for the terminal that is
// skipped whole: up to BEL, up to ST (ESC \), or up to another ESC, which
// then starts its own sequence; one left open runs to the end of the input.
TEST_F(ScannerTest, TerminalStringsAreSwallowedWhole) {
  const struct {
    const char* what;
    std::string input;
    std::string row1;
    int xAttribute;
    int instructions;
  } cases[] = {
      {"OSC ended by BEL", "a\033]0;title\aX", "aX", 0x07, 0},
      {"OSC ended by ST", "a\033]8;;http://x/\033\\X", "aX", 0x07, 0},
      {"DCS ended by ST", "a\033P+q544e\033\\X", "aX", 0x07, 0},
      {"SOS ended by BEL", "a\033Xsos text\aX", "aX", 0x07, 0},
      {"PM ended by ST", "a\033^private\033\\X", "aX", 0x07, 0},
      {"APC ended by BEL", "a\033_app;1\aX", "aX", 0x07, 0},
      {"a string holding a CSI introducer", "a\033]4;1;[31m\aX", "aX", 0x07, 0},
      {"ended by a CSI sequence, which acts", "a\033]0;t\033[1;31mX", "aX", 0x0C, 1},
      {"ended by another string", "a\033Pdata\033]0;t\aX", "aX", 0x07, 0},
      {"ended by a lone ESC, skipped on its own", "a\033_x\033(X", "a(X", 0x07, 0},
      {"left open to the end", "aX\033]0;never ended\r\nmore text", "aX", 0x07, 0},
      {"introducer at the very end", "aX\033]", "aX", 0x07, 0},
      {"two in a row", "\033]0;a\a\033]2;b\aX", "X", 0x07, 0},
      {"a BEL in the string is not rung", "a\033]0;x\a\aX", "aX", 0x07, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryConsole screen(kScreenColumns, kScreenRows, MemoryConsole::Installed);
    CurrentConsole().Attach();
    Renderer renderer(CurrentConsole(), settings);
    RenderBytes(renderer, c.input);
    EXPECT_EQ(Trimmed(screen, 1), c.row1);
    EXPECT_EQ(Trimmed(screen, 2), "");
    EXPECT_EQ(AttributeOf(screen, U'X'), c.xAttribute);
    EXPECT_EQ(renderer.instructionCount, c.instructions);
    EXPECT_EQ(screen.Title(), "") << "no string reaches the title";
  }
}

// ESC [ M and ESC [ N with no parameters start ANSI music, skipped up to its
// SO when that comes within 4096 bytes and before any ESC; otherwise, and
// with parameters (ESC [ 2 M, delete lines), it is a command, which does
// nothing here.
TEST_F(ScannerTest, MusicIsSkippedButDeleteLinesStaysACommand) {
  const std::string kNotes = "T120 L8 O3 CDEFG";
  const std::string kShiftOut = "\x0E";
  const struct {
    const char* what;
    std::string input;
    std::string row1;
    int instructions;
  } cases[] = {
      {"M up to SO", "a\033[M" + kNotes + kShiftOut + "b", "ab", 0},
      {"N up to SO", "a\033[N" + kNotes + kShiftOut + "b", "ab", 0},
      {"SO right away", "a\033[M" + kShiftOut + "b", "ab", 0},
      {"with a parameter", "a\033[2M" + kNotes + kShiftOut + "b", "a" + kNotes + "♫b", 1},
      {"with a zero parameter", "a\033[0N" + kNotes + kShiftOut + "b", "a" + kNotes + "♫b", 1},
      {"no SO at all", "a\033[M" + kNotes, "a" + kNotes, 1},
      {"an ESC before the SO", "a\033[M" + kNotes + "\033[1mb" + kShiftOut, "a" + kNotes + "b♫", 2},
      {"another final byte", "a\033[L" + kNotes + kShiftOut + "b", "a" + kNotes + "♫b", 1},
      {"SO as the 4096th byte", "a\033[M" + std::string(4095, 'C') + kShiftOut + "b", "ab", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryConsole screen(kScreenColumns, kScreenRows, MemoryConsole::Installed);
    CurrentConsole().Attach();
    Renderer renderer(CurrentConsole(), settings);
    RenderBytes(renderer, c.input);
    EXPECT_EQ(Trimmed(screen, 1), c.row1);
    EXPECT_EQ(Trimmed(screen, 2), "");
    EXPECT_EQ(renderer.instructionCount, c.instructions);
  }
}

TEST_F(ScannerTest, MusicLongerThanTheLimitIsDrawnAsText) {
  // The SO is the 4097th byte after ESC [ M: too far for a tune, so the
  // command is an ordinary delete-lines and the notes are text.
  const std::string input = "\033[M" + std::string(4096, 'C') + "\x0E" + "b";
  RenderBytes(TheRenderer(), input);
  EXPECT_EQ(TheRenderer().instructionCount, 1);
  EXPECT_EQ(TheRenderer().charCount, 4096 + 2);
  EXPECT_EQ(console.CellAt(console.CursorColumn() - 1, console.CursorRow()).glyph, U'b');
}

// Listing shows the CSI sequences; terminal strings and music are no
// sequences and are neither listed nor drawn, in listing with or without
// translation.
TEST_F(ScannerTest, ListingLeavesOutTerminalStringsAndMusic) {
  const std::string input =
      "A\033]0;title\aB\033[MT120 CDE\x0E"
      "C\033[1mD\033P1;2q#0\033\\E";
  const struct {
    int translateCodes;
    std::vector<std::string> rows;
  } cases[] = {
      {0, {"ABC1m", "DE", ""}},
      {1, {"1m", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.translateCodes);
    MemoryConsole screen(kScreenColumns, kScreenRows, MemoryConsole::Installed);
    CurrentConsole().Attach();
    RunSettings modes;
    modes.listCodes = 1;
    modes.translateCodes = c.translateCodes;
    Renderer renderer(CurrentConsole(), modes);
    RenderBytes(renderer, input);
    for (std::size_t row = 0; row < c.rows.size(); ++row) {
      EXPECT_EQ(Trimmed(screen, static_cast<int>(row) + 1), c.rows[row]) << "row " << row + 1;
    }
  }
}

}  // namespace
}  // namespace tintrove::testing
