// The screen model's processed output: each row of the table is a sequence
// of writes and the screen and cursor it must leave.
#include "screen/screen_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "text/cp437.h"

namespace tintrove {
namespace {

// Encodes each cell's glyph as UTF-8 so a row can be compared with literals such as "☺←⌂x  "; four
// bytes is the longest UTF-8 sequence, and the returned length says how many of them to append.
std::string RowOf(const ScreenModel& model, int row) {
  std::string text;
  char encoded[4];
  for (int column = 0; column < model.Columns(); ++column) {
    text.append(encoded, EncodeUtf8(model.CellAt(column, row).glyph, encoded));
  }
  return text;
}

// One row of the table: a screen size, the bytes given to a single Write, and the expected result.
// screen must hold one string per row, each as wide as columns.
struct ModelCase {
  const char* name;
  int columns;
  int rows;
  std::string bytes;
  std::vector<std::string> screen;  // every row, padded with blanks
  int cursorColumn;                 // 0-based
  int cursorRow;
};

class Writing : public testing::TestWithParam<ModelCase> {};

// Checks every row before the cursor, so a wrong scroll shows up as a row mismatch and not only as
// a misplaced cursor.
TEST_P(Writing, SetsScreenAndCursor) {
  const ModelCase& c = GetParam();
  ScreenModel model(c.columns, c.rows);
  model.Write(c.bytes);
  for (int row = 0; row < c.rows; ++row) {
    EXPECT_EQ(RowOf(model, row), c.screen[row]) << "row " << row;
  }
  EXPECT_EQ(model.CursorColumn(), c.cursorColumn);
  EXPECT_EQ(model.CursorRow(), c.cursorRow);
}

// Worked tab case: in "\t\tX" the first tab goes from column 0 to 8 and the second, already on a
// stop, goes on to 16. X lands at 16, leaving the cursor at 17. In "LastColumnWrapsAtOnce" the
// cursor moves to the next row as soon as the last column is filled.
INSTANTIATE_TEST_SUITE_P(
    Table, Writing,
    testing::Values(
        ModelCase{"Text", 4, 2, "AB", {"AB  ", "    "}, 2, 0},
        ModelCase{"LastColumnWrapsAtOnce", 4, 2, "ABCD", {"ABCD", "    "}, 0, 1},
        ModelCase{"WrapContinuesOnNextRow", 4, 2, "ABCDE", {"ABCD", "E   "}, 1, 1},
        ModelCase{"LastCellScrolls", 4, 2, "ABCDEFGH", {"EFGH", "    "}, 0, 1},
        ModelCase{"LineFeedToColumnOne", 4, 3, "AB\nC", {"AB  ", "C   ", "    "}, 1, 1},
        ModelCase{"LineFeedScrollsLastRow", 4, 2, "A\nB\nC", {"B   ", "C   "}, 1, 1},
        ModelCase{"CarriageReturn", 4, 1, "AB\rC", {"CB  "}, 1, 0},
        ModelCase{"BackspaceErasesNothing", 4, 1, "AB\b", {"AB  "}, 1, 0},
        ModelCase{"BackspaceStopsAtLeft", 4, 1, "\b\bA", {"A   "}, 1, 0},
        ModelCase{"BackspaceStaysOnItsRow", 4, 2, "ABCD\bE", {"ABCD", "E   "}, 1, 1},
        ModelCase{"TabToColumnNine", 12, 1, "A\tB", {"A       B   "}, 9, 0},
        ModelCase{"TabOnAStopGoesToNext", 20, 1, "\t\tX", {"                X   "}, 17, 0},
        ModelCase{"TabWrapsAtTheEnd", 10, 2, "ABCDEFGHI\tX", {"ABCDEFGHI ", "X         "}, 1, 1},
        ModelCase{"BellTakesNoCell", 4, 1, "A\aB", {"AB  "}, 2, 0},
        ModelCase{
            "ControlBytesAreGlyphs", 6, 1, std::string("\x01\x1b\x7fx\x00", 5), {"☺←⌂x  "}, 5, 0},
        ModelCase{"HighBytesAreCp437", 5, 1, "\xb0\xdb\xc9\xe1", {"░█╔ß "}, 4, 0}),
    [](const testing::TestParamInfo<ModelCase>& info) { return info.param.name; });

// Counts what the model tells it.
struct CountingObserver : ScreenObserver {
  // Adds one per notification, not per cell, so a CellsWritten of three cells counts once. Any
  // nonzero total means someone was told.
  int told = 0;
  void CellWritten(int, int) override { ++told; }
  void CellsWritten(int, int, int, const char*) override { ++told; }
  void LineAdvanced(int, bool) override { ++told; }
  void CellsFilled(int, int) override { ++told; }
  void BellRung() override { ++told; }
  void Resized() override { ++told; }
  void WriteStarting() override { ++told; }
};

// WriteGlyphsUntold puts glyphs straight into cells without telling observers and returns how many
// bytes it took. It stops before a byte that acts (CR, LF, bell, tab) and never writes the last
// column. For example, starting at column 2 of six with "ABCDEF" it fills columns 2 to 4 and
// stops.
TEST(ScreenModel, UntoldGlyphsStopBeforeActingByteOrLastColumn) {
  const struct {
    const char* name;
    int startColumn;
    std::string bytes;
    std::size_t written;
    std::string row;
  } cases[] = {
      {"WholeRun", 0, "AB\xdb", 3, "AB█   "},
      {"UpToALineEnd", 1, "AB\r\nC", 2, " AB   "},
      {"UpToABell", 0, "A\aB", 1, "A     "},
      {"NothingBeforeATab", 0, "\tA", 0, "      "},
      {"ShortOfTheLastColumn", 2, "ABCDEF", 3, "  ABC "},
      {"NothingInTheLastColumn", 5, "A", 0, "      "},
      {"ControlGlyphs", 0, std::string("\x01\x00\x1b", 3), 3, "☺ ←   "},
      {"LongerThanAStep", 0, "0123456789", 5, "01234 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenModel model(6, 2);
    CountingObserver painter;
    model.AddObserver(&painter);
    model.SetAttribute(0x1E);
    model.SetCursor(c.startColumn, 1);
    // The count returned is also how far the cursor moves (checked below), so a caller can resume
    // from the next byte.
    EXPECT_EQ(model.WriteGlyphsUntold(&painter, c.bytes), c.written);
    EXPECT_EQ(RowOf(model, 1), c.row);
    EXPECT_EQ(model.CursorColumn(), c.startColumn + static_cast<int>(c.written));
    EXPECT_EQ(model.CursorRow(), 1);
    if (c.written > 0) {
      EXPECT_EQ(model.CellAt(c.startColumn, 1).attribute, 0x1E);
    }
    // Even the observer passed in is not told; the caller is expected to paint the cells itself.
    EXPECT_EQ(painter.told, 0);
  }
}

// Each refusal returns 0 and writes nothing, so the row only holds what the later Write and the
// one accepted untold write put there.
TEST(ScreenModel, UntoldGlyphsAreRefusedWhereSomeoneMustBeTold) {
  // Another observer, a fill not yet told, a UTF-8 code page: nothing is
  // written, and Write then tells everyone.
  ScreenModel model(6, 2);
  CountingObserver painter;
  CountingObserver other;
  model.AddObserver(&painter);
  model.AddObserver(&other);
  // With two observers registered, either one passing itself is refused, because the other would
  // miss the change.
  EXPECT_EQ(model.WriteGlyphsUntold(&painter, "AB"), 0u);
  EXPECT_EQ(model.WriteGlyphsUntold(&other, "AB"), 0u);
  model.RemoveObserver(&other);
  // Once other is removed it is no longer registered, so it is refused as the sole observer even
  // though painter now is.
  EXPECT_EQ(model.WriteGlyphsUntold(&other, "AB"), 0u);
  model.FillCharacters('x', 3, 0, 0);
  // The fill just made has not reached painter yet, so an untold write could paint over a change
  // it never saw.
  EXPECT_EQ(model.WriteGlyphsUntold(&painter, "AB"), 0u);
  // Write tells every observer, which clears the pending fill. The next untold write is then
  // accepted, putting B over the x at column 1.
  model.Write("A");
  EXPECT_EQ(model.WriteGlyphsUntold(&painter, "B"), 1u);
  model.SetCodePage(OutputCodePage::Utf8);
  EXPECT_EQ(model.WriteGlyphsUntold(&painter, "C"), 0u);
  // Traced: the fill gives "xxx", Write turns it into "Axx", and the untold B gives "ABx". The
  // UTF-8 attempt adds nothing.
  EXPECT_EQ(RowOf(model, 0), "ABx   ");
  EXPECT_EQ(model.CursorColumn(), 2);
}

// The blank row that scrolls in carries 0x1E rather than the default attribute.
TEST(ScreenModel, ScrolledInRowTakesTheAttributeInForce) {
  ScreenModel model(3, 2);
  model.SetAttribute(0x1E);
  model.Write("abc\ndef");
  EXPECT_EQ(model.CellAt(0, 0), (Cell{U'd', 0x1E}));
  EXPECT_EQ(model.CellAt(0, 1), (Cell{U' ', 0x1E}));
  EXPECT_EQ(model.CursorRow(), 1);
}

// A refused SetCursor returns false and leaves the cursor where it was. 32767 checks a far-out
// value on both axes at once.
TEST(ScreenModel, PositionsOutsideTheBufferAreRefused) {
  ScreenModel model(10, 5);
  ASSERT_TRUE(model.SetCursor(3, 2));
  for (auto [column, row] : {std::pair{10, 0}, {0, 5}, {-1, 0}, {0, -1}, {32767, 32767}}) {
    EXPECT_FALSE(model.SetCursor(column, row)) << column << "," << row;
    EXPECT_EQ(model.CursorColumn(), 3);
    EXPECT_EQ(model.CursorRow(), 2);
  }
  EXPECT_TRUE(model.SetCursor(9, 4));
}

// The character fill is asked for 100 cells from (2,1) but stops after 2, at the buffer's end. The
// attribute fill runs on past the row's end, covering (3,0), (0,1) and (1,1). Untouched cells keep
// the default 7.
TEST(ScreenModel, FillsStopAtTheEndAndLeaveTheCursor) {
  ScreenModel model(4, 2);
  model.SetCursor(1, 0);
  EXPECT_TRUE(model.FillCharacters('x', 100, 2, 1));
  EXPECT_TRUE(model.FillAttributes(0x4F, 3, 3, 0));
  EXPECT_EQ(RowOf(model, 0), "    ");
  EXPECT_EQ(RowOf(model, 1), "  xx");
  EXPECT_EQ(model.CellAt(2, 0).attribute, 7);
  EXPECT_EQ(model.CellAt(3, 0).attribute, 0x4F);
  EXPECT_EQ(model.CellAt(1, 1).attribute, 0x4F);
  EXPECT_EQ(model.CellAt(2, 1).attribute, 7);
  EXPECT_EQ(model.CursorColumn(), 1);
  EXPECT_EQ(model.CursorRow(), 0);
  // A start column equal to the width, or a start row equal to the height, is refused.
  EXPECT_FALSE(model.FillCharacters('x', 1, 4, 0));
  EXPECT_FALSE(model.FillAttributes(7, 1, 0, 2));
}

struct Utf8Case {
  const char* name;
  std::string bytes;
  std::string row;
  int cursorColumn;
};

class Utf8Text : public testing::TestWithParam<Utf8Case> {};

// Invalid or unfinished UTF-8 shows each byte as its CP437 glyph, e.g. "\xc0\xaf" gives └ and ». A
// code point that cannot fill exactly one cell becomes U+FFFD in one cell.
TEST_P(Utf8Text, OneCellOrCp437) {
  ScreenModel model(6, 1);
  model.SetCodePage(OutputCodePage::Utf8);
  model.Write(GetParam().bytes);
  model.SetCodePage(OutputCodePage::Cp437);  // shows an unfinished sequence
  EXPECT_EQ(RowOf(model, 0), GetParam().row);
  EXPECT_EQ(model.CursorColumn(), GetParam().cursorColumn);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Utf8Text,
    testing::Values(Utf8Case{"TwoByte", "\xc3\xa9x", "éx    ", 2},
                    Utf8Case{"ThreeByte", "\xe2\x96\x91", "░     ", 1},
                    Utf8Case{"FourByteEmojiIsNotOneCell", "\xf0\x9f\x98\x80", "\uFFFD     ", 1},
                    Utf8Case{"WideIsNotOneCell", "\xe6\xbc\xa2", "\uFFFD     ", 1},
                    Utf8Case{"LoneContinuation", "\x80", "Ç     ", 1},
                    Utf8Case{"Overlong", "\xc0\xaf", "└»    ", 2},
                    Utf8Case{"Surrogate", "\xed\xa0\x80", "φáÇ   ", 3},
                    Utf8Case{"CutByControl", "\xc3\r", "├     ", 0},
                    Utf8Case{"CutByNewLead", "\xe2\x96\xc3\xa9", "Γûé   ", 3},
                    Utf8Case{"C1ControlIsNotShownRaw", "\xc2\x9b", "\uFFFD     ", 1},
                    // Marks a terminal puts on the previous cell take none.
                    Utf8Case{"CombiningSignIsNotOneCell", "\xe0\xa5\x81", "\uFFFD     ", 1},
                    Utf8Case{"HangulFillerIsNotOneCell", "\xe1\x85\xa0", "\uFFFD     ", 1},
                    Utf8Case{"Unfinished", "a\xe2\x96", "aΓû   ", 3}),
    [](const testing::TestParamInfo<Utf8Case>& info) { return info.param.name; });

// "ABCDEFGHIJ" on a 4x3 screen leaves rows "ABCD", "EFGH", "IJ" with the cursor at (2,2).
// Shrinking to 2x2 keeps the top-left cells and clamps the cursor to (1,1).
TEST(ScreenModel, ResizeKeepsTheTopLeftAndTheCursorInside) {
  ScreenModel model(4, 3);
  model.Write("ABCDEFGHIJ");
  model.Resize(2, 2);
  EXPECT_EQ(RowOf(model, 0), "AB");
  EXPECT_EQ(RowOf(model, 1), "EF");
  EXPECT_EQ(model.CursorColumn(), 1);
  EXPECT_EQ(model.CursorRow(), 1);
  // The row dropped by the shrink to two rows does not come back: row 2 is blank, not "IJ".
  model.Resize(3, 3);
  EXPECT_EQ(RowOf(model, 2), "   ");
}

// Each case writes 14 glyphs on a 6x3 screen, narrows it to 3 columns, applies one change, and
// widens it again.
TEST(ScreenModel, NarrowedAndWidenedShowsTheColumnsItHid) {
  // A window narrowed and widened again shows the whole canvas: the hidden
  // cells come back, moved with their rows by a scroll meanwhile, and gone
  // where a fill reached the row's end.
  struct Case {
    const char* what;
    std::function<void(ScreenModel&)> whileNarrow;
    const char* rows[3];
  } cases[] = {
      {"nothing", [](ScreenModel&) {}, {"ABCDEF", "GHIJKL", "MN    "}},
      {"a scroll",
       [](ScreenModel& m) {
         m.SetCursor(0, 2);
         m.Write("\n");
       },
       {"GHIJKL", "MN    ", "      "}},
      {"a clear",
       [](ScreenModel& m) { m.FillCharacters(' ', 3 * 3, 0, 0); },
       {"      ", "      ", "      "}},
      {"an erase to the row's end",
       [](ScreenModel& m) { m.FillCharacters(' ', 2, 1, 1); },
       {"ABCDEF", "G     ", "MN    "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScreenModel model(6, 3);
    model.Write("ABCDEFGHIJKLMN");
    // Narrowed, only the first three columns show, but the hidden ones are still held.
    model.Resize(3, 3);
    EXPECT_EQ(RowOf(model, 0), "ABC");
    c.whileNarrow(model);
    model.Resize(6, 3);
    for (int row = 0; row < 3; ++row) EXPECT_EQ(RowOf(model, row), c.rows[row]) << row;
  }
}

}  // namespace
}  // namespace tintrove

namespace tintrove {
namespace {

// 80x20000 keeps 80 columns but cuts the rows to 9999. 2048x5000 keeps its width and drops to 1024
// rows. 5000x10 is cut to 2048 columns. A 0x0 request still gives one cell.
TEST(ScreenModelBounds, HoldTheCellsNotTheRows) {
  // A tall narrow buffer (a Windows console's 9,001 rows) is held whole;
  // a wide one is cut to the cells the model may take; rows and columns
  // stay within four digits.
  struct Case {
    int columns, rows, heldColumns, heldRows;
  } cases[] = {
      {120, 9001, 120, 9001}, {80, 20000, 80, 9999}, {2048, 5000, 2048, 1024},
      {5000, 10, 2048, 10},   {0, 0, 1, 1},
  };
  for (const Case& c : cases) {
    ScreenModel model(c.columns, c.rows);
    EXPECT_EQ(model.Columns(), c.heldColumns) << c.columns << "x" << c.rows;
    EXPECT_EQ(model.Rows(), c.heldRows) << c.columns << "x" << c.rows;
    // Resize applies the same bounds as the constructor.
    model.Resize(c.columns, c.rows);
    EXPECT_EQ(model.Rows(), c.heldRows) << "resized to " << c.columns << "x" << c.rows;
  }
}

}  // namespace
}  // namespace tintrove
