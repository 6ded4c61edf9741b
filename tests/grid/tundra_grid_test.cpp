// The TundraDraw loader: characters on an 80-column grid, the position
// command, 24-bit colours as the nearest of the sixteen, and commands cut
// short.
#include <gtest/gtest.h>

#include <string>

#include "grid/grid_art.h"
#include "grid_fixtures.h"

namespace tintrove {
namespace {

using testing::CellOf;
using testing::PutBig32;

const std::string kHeader("\x18TUNDRA24", 9);

std::string Position(std::uint32_t row, std::uint32_t column) {
  std::string bytes(1, '\x01');
  PutBig32(bytes, row);
  PutBig32(bytes, column);
  return bytes;
}

// Command 2, 4 or 6 drawing `glyph` in new colours.
std::string Coloured(char command, char glyph, std::uint32_t first, std::uint32_t second = 0) {
  std::string bytes{command, glyph};
  PutBig32(bytes, first);
  if (command == '\x06') PutBig32(bytes, second);
  return bytes;
}

GridArt Load(const std::string& bytes, int columns = 80) {
  GridOptions options;
  options.tundraColumns = columns;
  return LoadGrid(ArtType::TundraDraw, bytes, options);
}

TEST(TundraGrid, CharactersColoursAndPositions) {
  const GridArt art = Load(kHeader + "ab" + Coloured('\x06', 'c', 0xFFFF55, 0x0000AA) + "d" +
                           Coloured('\x02', '\x01', 0xAA5500) + Position(2, 78) + "xyz" +
                           Coloured('\x04', 'w', 0xFF55FF));
  ASSERT_EQ(art.picture.Columns(), 80);
  ASSERT_EQ(art.picture.Rows(), 4);
  // Until a colour is given, light grey on black.
  EXPECT_EQ(art.picture.At(0, 0), CellOf('a', 0x07));
  EXPECT_EQ(art.picture.At(2, 0), CellOf('c', 0x1E));
  EXPECT_EQ(art.picture.At(3, 0), CellOf('d', 0x1E));
  // A colour command's character is drawn whatever it is, 0x01 too.
  EXPECT_EQ(art.picture.At(4, 0), CellOf(0x01, 0x16));
  EXPECT_EQ(art.picture.At(78, 2), CellOf('x', 0x16));
  // Past the row's end, the next row.
  EXPECT_EQ(art.picture.At(0, 3), CellOf('z', 0x16));
  // A bright background is a colour like any other.
  EXPECT_EQ(art.picture.At(1, 3), CellOf('w', 0xD6));
  EXPECT_FALSE(art.truncated || art.cut);
}

TEST(TundraGrid, ColoursBetweenTheVgasAreTheNearest) {
  const GridArt art = Load(kHeader + Coloured('\x06', 'a', 0xA0A8A0, 0x101010));
  EXPECT_EQ(art.picture.At(0, 0).attribute, 0x07);
}

// Beside the nearest, each colour that is not a VGA colour is kept exact;
// a VGA colour needs nothing more.
TEST(TundraGrid, ColoursBetweenTheVgasAreKeptExact) {
  const GridArt art =
      Load(kHeader + Coloured('\x06', 'a', 0xA0A8A0, 0x101010) +
           Coloured('\x06', 'b', 0xAA5500, 0x0000AA) + Coloured('\x02', 'c', 0x123456));
  const ColourPairTable& pairs = art.picture.ColourPairs();
  const Cell& a = art.picture.At(0, 0);
  ASSERT_NE(a.pair, 0);
  EXPECT_EQ(pairs.At(a.pair),
            (ColourPair{Colour::Rgb(0xA0, 0xA8, 0xA0), Colour::Rgb(0x10, 0x10, 0x10)}));
  EXPECT_EQ(art.picture.At(1, 0).pair, 0);
  const Cell& c = art.picture.At(2, 0);
  ASSERT_NE(c.pair, 0);
  EXPECT_EQ(pairs.At(c.pair), (ColourPair{Colour::Rgb(0x12, 0x34, 0x56), colours::kBlue}));
}

TEST(TundraGrid, PositionsPastTheBoundAreCut) {
  const GridArt art = Load(kHeader + "a" + Position(0xFFFFFFFF, 0xFFFFFFFF) + "b");
  EXPECT_TRUE(art.cut);
  EXPECT_EQ(art.picture.Rows(), 1);
  const GridArt wide = Load(kHeader + Position(0, 200) + "b", 300);
  EXPECT_EQ(wide.picture.At(200, 0), CellOf('b', 0x07));
}

TEST(TundraGrid, CommandsCutShort) {
  const std::string file = kHeader + "a" + Coloured('\x06', 'c', 0xFFFF55, 0x0000AA);
  for (std::size_t length = 11; length < file.size(); ++length) {
    const GridArt part = Load(file.substr(0, length));
    EXPECT_TRUE(part.truncated) << length;
    EXPECT_EQ(part.picture.At(0, 0), CellOf('a', 0x07)) << length;
  }
  EXPECT_TRUE(Load(kHeader + Position(1, 2).substr(0, 5)).truncated);
  EXPECT_TRUE(Load(kHeader.substr(0, 4)).truncated);
}

}  // namespace
}  // namespace tintrove
