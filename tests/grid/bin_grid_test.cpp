// The BIN loader: the width the caller gives, the blink bit, and bytes that
// do not fill the last row.
#include <gtest/gtest.h>

#include <string>

#include "grid/grid_art.h"
#include "grid_fixtures.h"

namespace tintrove {
namespace {

using testing::CellOf;

GridArt LoadBin(const std::string& bytes, int columns, bool ice = false) {
  GridOptions options;
  options.binColumns = columns;
  options.iceColours = ice;
  return LoadGrid(ArtType::Bin, bytes, options);
}

// 160 cells numbered by their glyphs: at 80 columns two rows, at 160 one.
std::string NumberedCells() {
  std::string bytes;
  for (int cell = 0; cell < 160; ++cell) {
    bytes.push_back(static_cast<char>(cell));
    bytes.push_back(static_cast<char>(0x80 | (cell & 0x7F)));
  }
  return bytes;
}

TEST(BinGrid, TheSameBytesAtEightyAndOneHundredSixtyColumns) {
  const GridArt eighty = LoadBin(NumberedCells(), 80);
  const GridArt wide = LoadBin(NumberedCells(), 160);
  ASSERT_EQ(eighty.picture.Columns(), 80);
  ASSERT_EQ(eighty.picture.Rows(), 2);
  ASSERT_EQ(wide.picture.Columns(), 160);
  ASSERT_EQ(wide.picture.Rows(), 1);
  for (int cell = 0; cell < 160; ++cell) {
    EXPECT_EQ(eighty.picture.At(cell % 80, cell / 80), wide.picture.At(cell, 0)) << cell;
    // The blink bit is gone without iCE colours.
    EXPECT_EQ(wide.picture.At(cell, 0), CellOf(static_cast<std::uint8_t>(cell), cell & 0x7F));
  }
  EXPECT_FALSE(eighty.truncated || wide.truncated || eighty.cut || wide.cut);
}

TEST(BinGrid, IceColoursKeepTheBrightBackground) {
  EXPECT_EQ(LoadBin(NumberedCells(), 160, true).picture.At(5, 0).attribute, 0x85);
}

// The width is a guess the file cannot confirm: a last row the bytes fill
// in part is blank after them, and an odd last byte is half a cell.
TEST(BinGrid, APartRowIsBlankAfterTheBytesWithoutAWord) {
  const GridArt art = LoadBin(std::string("A\x1f"
                                          "B\x2e"
                                          "C",
                                          5),
                              3);
  ASSERT_EQ(art.picture.Rows(), 1);
  EXPECT_EQ(art.picture.At(1, 0), CellOf('B', 0x2E));
  EXPECT_EQ(art.picture.At(2, 0), Cell{});
  EXPECT_FALSE(art.truncated);
  EXPECT_EQ(LoadBin("", 80).picture.Rows(), 0);
}

TEST(BinGrid, WidthsPastTheWidestGridAreCut) {
  const GridArt art = LoadBin(NumberedCells(), 100000);
  EXPECT_EQ(art.picture.Columns(), kGridMaxColumns);
  EXPECT_TRUE(art.cut);
  const GridArt one = LoadBin(NumberedCells(), 1);
  EXPECT_EQ(one.picture.Columns(), 1);
  EXPECT_EQ(one.picture.Rows(), 160);
}

}  // namespace
}  // namespace tintrove
