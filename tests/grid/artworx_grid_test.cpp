// The ArtWorx loader: the sixteen colours picked from the EGA's 64, the
// font, 80-column cells in iCE colours, and headers cut short.
#include <gtest/gtest.h>

#include <string>

#include "grid/grid_art.h"
#include "grid_fixtures.h"

namespace tintrove {
namespace {

using testing::CellOf;
using testing::CountingFont;
using testing::Pairs;

// Version 1, a palette whose entry e is (e, 63 - e, 0), the counting font,
// then `cells`.
std::string ArtWorxFile(const std::string& cells) {
  std::string bytes(1, '\x01');
  for (int entry = 0; entry < 64; ++entry) {
    bytes += static_cast<char>(entry);
    bytes += static_cast<char>(63 - entry);
    bytes += '\0';
  }
  return bytes + CountingFont(16, 256) + cells;
}

GridArt Load(const std::string& bytes) { return LoadGrid(ArtType::ArtWorx, bytes, GridOptions{}); }

TEST(ArtWorxGrid, TheTextColoursAreTheEgasEntriesTheyStandFor) {
  const GridArt art = Load(ArtWorxFile(Pairs({{'A', 0x9F}})));
  ASSERT_TRUE(art.palette);
  const int entries[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  for (int index = 0; index < 16; ++index) {
    const int e = entries[index];
    EXPECT_EQ((*art.palette)[index],
              (RgbColour{(e << 2) | (e >> 4), ((63 - e) << 2) | ((63 - e) >> 4), 0}))
        << index;
  }
  ASSERT_TRUE(art.font);
  EXPECT_EQ(art.font->height, 16);
  EXPECT_EQ(art.font->rows[0x41 * 16], 0x41);
  // Always iCE colours: the bright background stays.
  EXPECT_TRUE(art.iceColours);
  EXPECT_EQ(art.picture.At(0, 0), CellOf('A', 0x9F));
}

TEST(ArtWorxGrid, CellsRunEightyToARow) {
  std::string cells;
  for (int cell = 0; cell < 81; ++cell)
    cells += Pairs({{static_cast<char>('0' + cell % 10), 0x07}});
  const GridArt art = Load(ArtWorxFile(cells));
  ASSERT_EQ(art.picture.Columns(), 80);
  ASSERT_EQ(art.picture.Rows(), 2);
  EXPECT_EQ(art.picture.At(0, 1), CellOf('0', 0x07));
  EXPECT_EQ(art.picture.At(1, 1), Cell{});
  EXPECT_FALSE(art.truncated);
}

TEST(ArtWorxGrid, AHeaderCutShortHasNoPicture) {
  const std::string file = ArtWorxFile(Pairs({{'A', 0x07}}));
  for (const std::size_t length :
       {std::size_t{0}, std::size_t{1}, std::size_t{192}, std::size_t{193}, std::size_t{4288}}) {
    const GridArt art = Load(file.substr(0, length));
    EXPECT_TRUE(art.truncated) << length;
    EXPECT_EQ(art.picture.Rows(), 0) << length;
    EXPECT_EQ(art.palette.has_value(), length >= 193) << length;
    EXPECT_FALSE(art.font) << length;
  }
  EXPECT_FALSE(Load(file.substr(0, 4289)).truncated);
}

}  // namespace
}  // namespace tintrove
