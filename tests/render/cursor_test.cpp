// Cursor and erase commands on an 80x25 memory console.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "console/redirected_console.h"
#include "platform/output_file.h"
#include "render_fixture.h"

namespace tintrove::testing {
namespace {

struct MoveCase {
  int fromColumn;
  int fromRow;
  const char* sequence;  // the bytes after ESC [
  int toColumn;
  int toRow;
};

using CursorTest = RenderFixture;

TEST_F(CursorTest, MovesTheCursorAsEachFinalByteSays) {
  const MoveCase cases[] = {
      // Up: one row without a count, bounded by row 1; 0 means 0 rows.
      {5, 3, "A", 5, 2},
      {5, 1, "A", 5, 1},
      {5, 3, "5A", 5, 1},
      {5, 3, "0A", 5, 3},
      {5, 3, "-2A", 5, 5},
      // Down: only from a row above the window's last.
      {5, 3, "B", 5, 4},
      {5, 3, "3B", 5, 6},
      {5, 25, "B", 5, 25},
      {5, 25, "9B", 5, 25},
      {5, 24, "9B", 5, 24},  // ends outside the buffer: the console refuses it
      {5, 3, "-9B", 5, 1},
      // Right: only from a column left of the window's last.
      {5, 3, "C", 6, 3},
      {5, 3, "3C", 8, 3},
      {80, 3, "C", 80, 3},
      {80, 3, "5C", 80, 3},
      {79, 3, "C", 80, 3},
      {5, 3, "-3C", 2, 3},
      {2, 3, "-3C", 1, 3},
      // Left: bounded by column 1.
      {5, 3, "D", 4, 3},
      {1, 5, "D", 1, 5},
      {5, 3, "2D", 3, 3},
      {5, 3, "9D", 1, 3},
      // Next and previous line: column 1.
      {40, 10, "E", 1, 11},
      {40, 10, "2E", 1, 12},
      {40, 10, "F", 1, 9},
      {40, 10, "3F", 1, 7},
      {40, 2, "5F", 1, 1},
      // Column of the current row.
      {40, 10, "G", 1, 10},
      {40, 10, "0G", 1, 10},
      {40, 10, "20G", 20, 10},
      // Absolute position: row first, each raised to 1.
      {40, 10, "H", 1, 1},
      {40, 10, ";H", 1, 1},
      {40, 10, "0;0f", 1, 1},
      {40, 10, "5H", 1, 5},
      {40, 10, ";7H", 7, 1},
      {1, 1, "12;40H", 40, 12},
      {1, 1, "12;40f", 40, 12},
      {1, 1, "-4;-9H", 1, 1},
      {3, 3, "30;90H", 3, 3},  // outside the buffer: refused
      // U moves up by its count and not at all without one.
      {40, 10, "U", 40, 10},
      {40, 10, "3U", 40, 7},
      // Unknown and private sequences do nothing.
      {40, 10, "Z", 40, 10},
      {40, 10, "?25h", 40, 10},
      {40, 10, "6n", 40, 10},
      // Counts at the ends of the 32-bit range neither overflow nor wrap.
      {40, 10, "2147483647A", 40, 1},
      {40, 10, "2147483647D", 1, 10},
      {40, 10, "-2147483648B", 40, 1},
      {40, 10, "-2147483648C", 1, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("ESC [ ") + c.sequence + " from " + std::to_string(c.fromColumn) +
                 "," + std::to_string(c.fromRow));
    SetCursor(c.fromColumn, c.fromRow);
    Render(std::string("\033[") + c.sequence);
    EXPECT_EQ(console.CursorColumn(), c.toColumn);
    EXPECT_EQ(console.CursorRow(), c.toRow);
  }
}

TEST_F(CursorTest, SaveAndRestoreShareOnePositionAcrossInputs) {
  Render("\033[u");
  EXPECT_EQ(console.CursorColumn(), 1) << "nothing saved yet: 0,0 is raised to 1,1";
  EXPECT_EQ(console.CursorRow(), 1);

  Render("\033[5;10H\033[s\033[20;60H");
  Render("\033[H\033[u");  // a later input of the same run
  EXPECT_EQ(console.CursorColumn(), 10);
  EXPECT_EQ(console.CursorRow(), 5);
  EXPECT_EQ(TheRenderer().cursor.savedColumn, 10);
  EXPECT_EQ(TheRenderer().cursor.savedRow, 5);
}

TEST_F(CursorTest, StepCursorRestoresBeforeItSaves) {
  auto& cursor = TheRenderer().cursor;
  SetCursor(7, 8);
  cursor.StepCursor(CursorSave);
  SetCursor(30, 20);
  cursor.StepCursor(CursorRestore | CursorRight | CursorDown | CursorSave);
  EXPECT_EQ(console.CursorColumn(), 8);
  EXPECT_EQ(console.CursorRow(), 9);
  EXPECT_EQ(cursor.savedColumn, 8);
  EXPECT_EQ(cursor.savedRow, 9);

  cursor.StepCursor(CursorLineEnd);
  EXPECT_EQ(console.CursorColumn(), 80);
  cursor.StepCursor(CursorLineStart | CursorUp);
  EXPECT_EQ(console.CursorColumn(), 1);
  EXPECT_EQ(console.CursorRow(), 8);
}

TEST_F(CursorTest, EraseInDisplayClearsOnlyTheWholeScreen) {
  Render("XYZ\033[J\033[1J\033[0J");
  EXPECT_EQ(RowStart(1, 3), "XYZ");
  EXPECT_EQ(console.CursorColumn(), 4);

  Render("\033[5;5HQ\033[44m\033[2J");
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      ASSERT_EQ(console.CellAt(column, row), (Cell{U' ', 0x17})) << column << "," << row;
    }
  }
  EXPECT_EQ(console.CursorColumn(), 1);
  EXPECT_EQ(console.CursorRow(), 1);
}

TEST_F(CursorTest, EraseInLineClearsToLastColumnLeavesCursor) {
  // Whatever the parameter; text after the erase goes on where it was, on
  // the same row (a BBS screen draws its last line like this).
  for (const char* sequence : {"K", "0K", "1K", "2K"}) {
    SCOPED_TRACE(sequence);
    Render("\033[1;1H\033[0m" + std::string(80, 'x') + std::string(80, 'y') +
           "\033[1;3H\033[41m\033[" + sequence + "ab");
    EXPECT_EQ(RowStart(1, 4), "xxab");
    EXPECT_EQ(console.CellAt(3, 1), (Cell{U'a', 0x47}));
    EXPECT_EQ(console.CellAt(5, 1), (Cell{U' ', 0x47}));
    EXPECT_EQ(console.CellAt(80, 1), (Cell{U' ', 0x47}));
    EXPECT_EQ(RowStart(2, 3), "yyy");
    EXPECT_EQ(console.CursorColumn(), 5);
    EXPECT_EQ(console.CursorRow(), 1);
  }
}

TEST(RedirectedCursorTest, EraseInLineAddsNothingToTheText) {
  // With no screen to erase on, the art's line erase writes nothing: the
  // text before and after it stays together.
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  {
    RedirectedConsole redirected(OutputFile::FromNative(fileno(file)), nullptr);
    Console console(redirected);
    const RunSettings settings;
    Renderer renderer(console, settings);
    char art[] = "ab\x1b[Kcd\x1b[1K";
    renderer.RenderInput(art);
    console.Flush();
  }
  std::rewind(file);
  char written[16] = {};
  const std::size_t got = std::fread(written, 1, sizeof written, file);
  std::fclose(file);
  EXPECT_EQ(std::string(written, got), "abcd");
}

TEST_F(CursorTest, EraseInLineInTheLastColumnDoesNotWrap) {
  Render("\033[2J\033[3;80H\033[44m\033[K!");
  EXPECT_EQ(console.CellAt(80, 3), (Cell{U'!', 0x17}));
  EXPECT_EQ(console.CursorColumn(), 1);
  EXPECT_EQ(console.CursorRow(), 4);
}

TEST_F(CursorTest, NextLineScrollsAtBottomOnlyWithoutACount) {
  Render("\033[1;1Htop\033[25;1Hbottom\033[E");
  EXPECT_EQ(RowStart(24, 6), "bottom");
  EXPECT_EQ(console.CursorRow(), 25);

  Render("\033[1;1Htop\033[25;1Hbottom\033[2E");
  EXPECT_EQ(RowStart(1, 3), "top");
  EXPECT_EQ(RowStart(25, 6), "bottom");
  EXPECT_EQ(console.CursorColumn(), 1);
}

}  // namespace
}  // namespace tintrove::testing
