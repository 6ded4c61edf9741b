// The scroll view's painting, read back through a real terminal emulator:
// every step shows the picture's rows exactly, a scroll costs about what
// painting the rows it brings in costs, and the way out leaves the screen
// as it was.
#include "vt/scroll_painter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/attribute.h"
#include "support/picture_text.h"
#include "support/terminal_model_comparison.h"
#include "support/virtual_terminal.h"

namespace tintrove {
namespace {

using testing_support::PaletteIndex;
using testing_support::VirtualTerminal;

// A picture whose every cell differs from its neighbours in glyph and in
// both colours: the costliest rows to paint, and a misplaced row or
// column shows at once.
Picture BusyPicture(int columns, int rows) {
  Picture picture(columns);
  std::vector<Cell> row(static_cast<std::size_t>(columns));
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      Cell& cell = row[static_cast<std::size_t>(c)];
      cell.glyph = static_cast<char32_t>(U'A' + (r * 7 + c) % 26);
      cell.attribute = static_cast<std::uint16_t>(((r + c) % 16) | (((r * 3 + c * 5) % 16) << 4));
    }
    picture.AppendRow(row);
  }
  return picture;
}

// The terminal's picture rows against the picture's from `top` and
// `left`; "" when they agree, else the first difference.
std::string CompareView(const VirtualTerminal& terminal, const Picture& picture, int top,
                        int left) {
  for (int row = 0; row < terminal.Rows() - 1; ++row) {
    for (int column = 0; column < terminal.Columns(); ++column) {
      const auto shown = terminal.CellAt(column, row);
      const int pictureColumn = left + column;
      const int pictureRow = top + row;
      if (pictureRow >= picture.Rows() || pictureColumn >= picture.Columns()) {
        if (shown.glyph != U' ' || shown.background.index != -1) {
          return "beyond the picture at " + std::to_string(column) + "," + std::to_string(row);
        }
        continue;
      }
      const Cell& cell = picture.At(pictureColumn, pictureRow);
      const Attribute attribute = Attribute::FromWord(cell.attribute);
      if (shown.glyph != cell.glyph ||
          shown.foreground.index != PaletteIndex(attribute.Foreground().Index()) ||
          shown.background.index != PaletteIndex(attribute.Background().Index())) {
        return "cell " + std::to_string(column) + "," + std::to_string(row) + " of top " +
               std::to_string(top) + ": " + terminal.RowText(row);
      }
    }
  }
  return "";
}

class ScrollPainterTest : public ::testing::Test {
 protected:
  std::string Take() {
    painter.Flush();
    std::string bytes = painted;
    painted.clear();
    return bytes;
  }
  std::string painted;
  ScrollPainter painter{
      [this](const char* data, std::size_t length) { painted.append(data, length); }};
};

TEST_F(ScrollPainterTest, EveryStepShowsThePictureRowsExactly) {
  const Picture picture = BusyPicture(80, 120);
  VirtualTerminal terminal(80, 25);
  painter.Open(80, 25);
  // Small steps both ways scroll; the jumps repaint.
  for (int top : {0, 1, 2, 5, 28, 27, 4, 96, 95, 0, 23, 47}) {
    painter.Show(picture, top, 0);
    painter.ShowStatus("art.ans  rows " + std::to_string(top + 1));
    terminal.Feed(Take());
    ASSERT_EQ(CompareView(terminal, picture, top, 0), "") << "top " << top;
    const std::string status = "art.ans  rows " + std::to_string(top + 1);
    EXPECT_EQ(terminal.RowText(24).substr(0, status.size()), status);
    EXPECT_EQ(terminal.CellAt(0, 24).foreground.index, -1);
    EXPECT_EQ(terminal.CellAt(0, 24).background.index, -1);
  }
}

TEST_F(ScrollPainterTest, ResizeRepaintsPanShowsColumnsFromLeft) {
  const Picture picture = BusyPicture(100, 60);
  VirtualTerminal terminal(80, 25);
  painter.Open(80, 25);
  painter.Show(picture, 10, 0);
  terminal.Feed(Take());
  painter.Show(picture, 10, 8);
  terminal.Feed(Take());
  EXPECT_EQ(CompareView(terminal, picture, 10, 8), "");
  terminal.Resize(110, 30);
  painter.Resize(110, 30);
  painter.Show(picture, 10, 0);
  painter.ShowStatus("wide");
  terminal.Feed(Take());
  EXPECT_EQ(CompareView(terminal, picture, 10, 0), "");
  painter.Show(picture, 11, 0);
  terminal.Feed(Take());
  EXPECT_EQ(CompareView(terminal, picture, 11, 0), "");
}

TEST_F(ScrollPainterTest, OneRowScrollCostsThatRowAndLittleMore) {
  const Picture picture = BusyPicture(80, 200);
  const int top = 40;
  // What a full repaint sends for the view's last row at top + 1: the
  // repaint of 24 rows less that of the same 23 rows.
  painter.Open(80, 25);
  Take();
  painter.Show(picture, top + 1, 0);
  const std::size_t repaint24 = Take().size();
  ScrollPainter shorter{
      [&](const char* data, std::size_t length) { painted.append(data, length); }};
  shorter.Open(80, 24);
  shorter.Flush();
  painted.clear();
  shorter.Show(picture, top + 1, 0);
  shorter.Flush();
  const std::size_t repaint23 = painted.size();
  painted.clear();
  const std::size_t rowRepaint = repaint24 - repaint23;

  // The step: the scroll, the row it brings in, and the status row's
  // numbers that changed.
  painter.Show(picture, top, 0);
  painter.ShowStatus("art.ans  1 of 1  rows 41-64 of 200  n next  q quit  ? keys");
  Take();
  painter.Show(picture, top + 1, 0);
  painter.ShowStatus("art.ans  1 of 1  rows 42-65 of 200  n next  q quit  ? keys");
  const std::size_t step = Take().size();
  RecordProperty("one_row_scroll_bytes", static_cast<int>(step));
  RecordProperty("row_repaint_bytes", static_cast<int>(rowRepaint));
  RecordProperty("view_repaint_bytes", static_cast<int>(repaint24));
  EXPECT_LE(step, rowRepaint + 40) << "a step of " << step << " bytes, a row of " << rowRepaint;
  // And far below a repaint of the view.
  EXPECT_LT(step * 10, repaint24);
}

TEST_F(ScrollPainterTest, ExactColoursAtTheTerminalsDepth) {
  // Cell 0 has an RGB foreground over its attribute's blue; cell 1 an
  // indexed background; cell 2 is of the sixteen.
  Picture picture(3);
  ColourPairTable pairs;
  const std::uint16_t rgb = pairs.IndexOf({Colour::Rgb(255, 128, 0), Colour::FromAnsi(4)});
  const std::uint16_t indexed = pairs.IndexOf({Colour::FromAnsi(7), Colour::Indexed(200)});
  const std::uint16_t blueOnBlack = Attribute::Of(Colour::FromAnsi(7), Colour::FromAnsi(4)).Word();
  std::vector<Cell> row = {{U'a', blueOnBlack, rgb}, {U'b', blueOnBlack, indexed}, {U'c', 0x1E, 0}};
  picture.AppendRow(row);
  picture.SetColourPairs(pairs);

  painter.SetColourDepth({ColourDepth::Direct, false});
  VirtualTerminal direct(80, 25);
  painter.Open(80, 25);
  painter.Show(picture, 0, 0);
  direct.Feed(Take());
  EXPECT_EQ(direct.CellAt(0, 0).foreground.index, -2);
  EXPECT_EQ(direct.CellAt(0, 0).foreground.rgb, 0xFF8000u);
  EXPECT_EQ(direct.CellAt(0, 0).background.index, PaletteIndex(Colour::FromAnsi(4).Index()));
  EXPECT_EQ(direct.CellAt(1, 0).background.index, 200);
  EXPECT_EQ(direct.CellAt(2, 0).foreground.index,
            PaletteIndex(Attribute::FromWord(0x1E).Foreground().Index()));
  EXPECT_EQ(direct.CellAt(2, 0).background.index,
            PaletteIndex(Attribute::FromWord(0x1E).Background().Index()));
  painter.Close();
  Take();

  // At sixteen colours the cells show their attributes, the nearest.
  painter.SetColourDepth({ColourDepth::Sixteen, false});
  VirtualTerminal sixteen(80, 25);
  painter.Open(80, 25);
  painter.Show(picture, 0, 0);
  sixteen.Feed(Take());
  EXPECT_EQ(CompareView(sixteen, picture, 0, 0), "");
}

TEST_F(ScrollPainterTest, TheStatusRowIsMadeSafeAndCutToTheWidth) {
  const auto cells = StatusCells(
      "a\x1b[31m\xe2\x80\xae"
      "b\x07\xe4\xb8\xad"
      "cdefghij",
      6);
  ASSERT_EQ(cells.size(), 6u);
  // ESC and BEL and the right-to-left override go; the wide character is
  // one '?' cell; the rest is cut at six cells.
  EXPECT_EQ(cells[0] + cells[1] + cells[2] + cells[3] + cells[4] + cells[5], "a[31mb");
  const auto wide = StatusCells("x\xe4\xb8\xad", 10);
  ASSERT_EQ(wide.size(), 2u);
  EXPECT_EQ(wide[1], "?");
}

TEST_F(ScrollPainterTest, KeysOverlayGivesWayToPictureAtNextShow) {
  const Picture picture = BusyPicture(80, 60);
  VirtualTerminal terminal(80, 25);
  painter.Open(80, 25);
  painter.Show(picture, 3, 0);
  painter.ShowOverlay({"j  one row down", "q  quit"});
  terminal.Feed(Take());
  bool found = false;
  for (int row = 0; row < 24; ++row) {
    found = found || terminal.RowText(row).find("j  one row down") != std::string::npos;
  }
  EXPECT_TRUE(found);
  painter.Show(picture, 3, 0);
  terminal.Feed(Take());
  EXPECT_EQ(CompareView(terminal, picture, 3, 0), "");
}

TEST_F(ScrollPainterTest, TheWayOutLeavesTheMainScreenAsItWas) {
  VirtualTerminal terminal(40, 10);
  terminal.Feed("\x1b[1;1Hshell line\x1b[3;5H");
  painter.Open(40, 10);
  painter.Show(BusyPicture(40, 50), 7, 0);
  painter.ShowStatus("status");
  painter.Close();
  terminal.Feed(Take());
  EXPECT_EQ(terminal.RowText(0).substr(0, 10), "shell line");
  EXPECT_EQ(terminal.RowText(1), std::string(40, ' '));
  EXPECT_EQ(terminal.CursorColumn(), 4);
  EXPECT_EQ(terminal.CursorRow(), 2);
  EXPECT_TRUE(terminal.CursorVisible());
  // Full margins again: a line feed at the bottom scrolls the whole screen.
  terminal.Feed("\x1b[10;1H\n");
  EXPECT_EQ(terminal.RowText(0).substr(0, 10), std::string(10, ' '));
}

}  // namespace
}  // namespace tintrove
