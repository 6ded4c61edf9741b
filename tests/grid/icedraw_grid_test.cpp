// The iCE Draw loader: the width from the header's right edge, the runs,
// the font and palette at the file's end, and files cut short.
#include <gtest/gtest.h>

#include <string>

#include "grid/grid_art.h"
#include "grid_fixtures.h"

namespace tintrove {
namespace {

using testing::CellOf;
using testing::CountingFont;
using testing::Pairs;
using testing::PutLittle16;

// The header with the right edge `right` (the bottom edge says little:
// real files give the first screen's), `cells`, the counting font and a
// palette whose entry i is (i, 2i, 3i).
std::string IceDrawFile(int right, const std::string& cells) {
  std::string bytes(
      "\x04"
      "1.4",
      4);
  PutLittle16(bytes, 0);
  PutLittle16(bytes, 0);
  PutLittle16(bytes, right);
  PutLittle16(bytes, 21);
  bytes += cells + CountingFont(16, 256);
  for (int index = 0; index < 16; ++index) {
    bytes += static_cast<char>(index);
    bytes += static_cast<char>(2 * index);
    bytes += static_cast<char>(3 * index);
  }
  return bytes;
}

GridArt Load(const std::string& bytes) { return LoadGrid(ArtType::IceDraw, bytes, GridOptions{}); }

// A run: 0x01 0x00, the count (its high byte is no part of it), the pair.
std::string RunOf(int count, char glyph, std::uint8_t attribute) {
  return std::string("\x01\x00", 2) + static_cast<char>(count) + '\x07' + glyph +
         static_cast<char>(attribute);
}

TEST(IceDrawGrid, RunsFillRowsAsWideAsTheRightEdgeSays) {
  const GridArt art = Load(IceDrawFile(
      3, Pairs({{'A', 0x9F}}) + RunOf(5, 'r', 0x2E) + Pairs({{'\x01', 0x01}, {'Z', 0x07}})));
  ASSERT_EQ(art.picture.Columns(), 4);
  ASSERT_EQ(art.picture.Rows(), 2);
  EXPECT_EQ(art.picture.At(0, 0), CellOf('A', 0x9F));  // always iCE colours
  for (int cell = 1; cell <= 5; ++cell)
    EXPECT_EQ(art.picture.At(cell % 4, cell / 4), CellOf('r', 0x2E));
  // 0x01 with another attribute is a cell like any other.
  EXPECT_EQ(art.picture.At(2, 1), CellOf(0x01, 0x01));
  EXPECT_EQ(art.picture.At(3, 1), CellOf('Z', 0x07));
  EXPECT_FALSE(art.truncated);
  ASSERT_TRUE(art.font && art.palette);
  EXPECT_EQ(art.font->rows[0x41 * 16], 0x41);
  EXPECT_EQ((*art.palette)[5], (RgbColour{20, 40, 60}));
}

TEST(IceDrawGrid, TheRightEdgeAtItsLimits) {
  EXPECT_EQ(Load(IceDrawFile(0, Pairs({{'A', 0x07}, {'B', 0x07}}))).picture.Rows(), 2);
  const GridArt widest = Load(IceDrawFile(65535, Pairs({{'A', 0x07}})));
  EXPECT_EQ(widest.picture.Columns(), kGridMaxColumns);
  EXPECT_TRUE(widest.cut);
}

TEST(IceDrawGrid, FilesCutShort) {
  // A run cut short ends the cells.
  const GridArt run = Load(IceDrawFile(79, Pairs({{'A', 0x07}}) + std::string("\x01\x00\x05", 3)));
  EXPECT_TRUE(run.truncated);
  EXPECT_EQ(run.picture.At(0, 0), CellOf('A', 0x07));
  // Too short for the font and palette: what follows the header is read as
  // cells, in the default font and colours. (A file cut inside its cells
  // but long enough cannot be told from a smaller picture: the font and
  // palette are always its last bytes.)
  const std::string file = IceDrawFile(79, Pairs({{'A', 0x07}}));
  for (std::size_t length = 0; length < 12 + 4096 + 48; ++length) {
    const GridArt part = Load(file.substr(0, length));
    EXPECT_TRUE(part.truncated) << length;
    EXPECT_FALSE(part.font || part.palette) << length;
  }
}

}  // namespace
}  // namespace tintrove
