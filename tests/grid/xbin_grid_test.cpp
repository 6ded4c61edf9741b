// The XBin loader: the header's fields at their limits, the palette and font
// blocks, the four kinds of compressed run against plain pairs, blink and
// non-blink attributes, and files cut short anywhere.
#include <gtest/gtest.h>

#include <string>

#include "grid/grid_art.h"
#include "grid_fixtures.h"

namespace tintrove {
namespace {

using testing::CellOf;
using testing::CountingFont;
using testing::Pairs;
using testing::PictureText;
using testing::XBinFields;
using testing::XBinFile;

GridArt Load(const std::string& bytes, GridOptions options = {}) {
  return LoadGrid(ArtType::XBin, bytes, options);
}

// Three by two cells, the last with the blink bit.
const std::string kCells =
    Pairs({{'A', 0x1F}, {'B', 0x2E}, {'\x01', 0x07}, {'C', 0x07}, {'\xdb', 0x4C}, {'D', 0x9A}});

TEST(XBinGrid, PairsFillTheHeadersWidthAndHeight) {
  const GridArt art = Load(XBinFile({3, 2, 16, 0, "", "", kCells}));
  ASSERT_EQ(art.picture.Columns(), 3);
  ASSERT_EQ(art.picture.Rows(), 2);
  EXPECT_EQ(art.picture.At(0, 0), CellOf('A', 0x1F));
  EXPECT_EQ(art.picture.At(2, 0), CellOf(0x01, 0x07));
  EXPECT_EQ(art.picture.At(1, 1), CellOf(0xDB, 0x4C));
  // Blink mode: bit 7 is the blink the console cannot show, so it goes.
  EXPECT_EQ(art.picture.At(2, 1), CellOf('D', 0x1A));
  EXPECT_FALSE(art.iceColours || art.truncated || art.cut || art.palette || art.font);
}

TEST(XBinGrid, NonBlinkFlagOrCallersIceKeepsBrightBackground) {
  EXPECT_EQ(Load(XBinFile({3, 2, 16, 0x08, "", "", kCells})).picture.At(2, 1).attribute, 0x9A);
  GridOptions ice;
  ice.iceColours = true;
  EXPECT_EQ(Load(XBinFile({3, 2, 16, 0, "", "", kCells}), ice).picture.At(2, 1).attribute, 0x9A);
}

// The same six cells written with each kind of run: as pairs, one character
// with its attributes, one attribute with its characters, one cell
// repeated; runs cross the rows' ends as they please.
TEST(XBinGrid, CompressedRunsGiveTheGridThePairsGive) {
  const std::string plain =
      Pairs({{'A', 0x1F}, {'A', 0x2E}, {'A', 0x2E}, {'x', 0x2E}, {'y', 0x2E}, {'y', 0x2E}});
  const std::string runs = std::string(
                               "\x00"
                               "A\x1f",
                               3) +  // one pair
                           std::string(
                               "\x41"
                               "A\x2e\x2e",
                               4) +  // 'A' over two attributes
                           std::string(
                               "\x80\x2e"
                               "x",
                               3) +  // attribute 0x2E over 'x'
                           std::string(
                               "\xc1"
                               "y\x2e",
                               3);  // 'y' 0x2E twice
  const GridArt uncompressed = Load(XBinFile({3, 2, 16, 0, "", "", plain}));
  const GridArt compressed = Load(XBinFile({3, 2, 16, 0x04, "", "", runs}));
  EXPECT_FALSE(compressed.truncated);
  EXPECT_EQ(PictureText(compressed.picture), PictureText(uncompressed.picture));
  // A run longer than the cells left ends with the grid.
  const GridArt longRun = Load(XBinFile({3, 2, 16, 0x04, "", "",
                                         std::string("\xff"
                                                     "Z\x07",
                                                     3)}));
  EXPECT_FALSE(longRun.truncated);
  EXPECT_EQ(longRun.picture.At(2, 1), CellOf('Z', 0x07));
}

TEST(XBinGrid, PaletteComponentsAreSixBitsMadeEight) {
  std::string palette;
  for (int index = 0; index < 16; ++index) {
    palette += static_cast<char>(index == 1 ? 63 : 0);
    palette += static_cast<char>(index == 1 ? 42 : 21);
    // Only six bits count: 0xC0 | 21 is 21.
    palette += static_cast<char>(index == 1 ? 0xC0 | 21 : 0);
  }
  const GridArt art = Load(XBinFile({1, 1, 16, 0x01, palette, "", Pairs({{'A', 0x10}})}));
  ASSERT_TRUE(art.palette);
  EXPECT_EQ((*art.palette)[1], (RgbColour{255, 170, 85}));
  EXPECT_EQ((*art.palette)[0], (RgbColour{0, 85, 0}));
  // On a console each entry is shown as the nearest VGA colour.
  const Picture shown = InConsoleColours(art);
  const int foreground = NearestConsoleColour({0, 85, 0})->Nibble();
  const int background = NearestConsoleColour({255, 170, 85})->Nibble();
  EXPECT_EQ(shown.At(0, 0).attribute, foreground | (background << 4));
  EXPECT_EQ(art.picture.At(0, 0).attribute, 0x10);
  // And beside it, for a terminal of more colours, the entries themselves.
  ASSERT_NE(shown.At(0, 0).pair, 0);
  EXPECT_EQ(shown.ColourPairs().At(shown.At(0, 0).pair),
            (ColourPair{Colour::Rgb(0, 85, 0), Colour::Rgb(255, 170, 85)}));
}

// A palette of the VGA's own colours (as many files carry it) needs no
// exact colours: its pictures are classic.
TEST(XBinGrid, TheVgaPaletteInTheFileNeedsNoExactColours) {
  std::string palette;
  for (const RgbColour& colour : kVgaPalette) {
    for (const int component : {colour.red, colour.green, colour.blue}) {
      palette += static_cast<char>(component >> 2);
    }
  }
  const GridArt art =
      Load(XBinFile({2, 1, 16, 0x01, palette, "", Pairs({{'A', 0x16}, {'B', 0x4E}})}));
  ASSERT_TRUE(art.palette);
  const Picture shown = InConsoleColours(art);
  EXPECT_EQ(shown.At(0, 0).attribute, 0x16);
  EXPECT_EQ(shown.At(1, 0).attribute, 0x4E);
  EXPECT_EQ(shown.At(0, 0).pair, 0);
  EXPECT_EQ(shown.At(1, 0).pair, 0);
  EXPECT_EQ(shown.ColourPairs().Size(), 0u);
}

TEST(XBinGrid, FontsOfEveryHeightAndFiveHundredTwelveGlyphs) {
  for (const int height : {1, 8, 16, 32}) {
    const GridArt art =
        Load(XBinFile({1, 1, height, 0x02, "", CountingFont(height, 256), Pairs({{'A', 0x07}})}));
    ASSERT_TRUE(art.font) << height;
    EXPECT_EQ(art.font->height, height);
    ASSERT_EQ(art.font->rows.size(), 256u * height);
    EXPECT_EQ(art.font->rows[0x41u * height], 0x41);
    EXPECT_EQ(art.picture.At(0, 0), CellOf('A', 0x07)) << "the cells follow the font";
  }
  // 512 glyphs: the first half is drawn; bit 3, which picked the half, is
  // kept as the intensity it is everywhere else.
  const GridArt wide =
      Load(XBinFile({1, 1, 8, 0x12, "", CountingFont(8, 512), Pairs({{'A', 0x0F}})}));
  ASSERT_TRUE(wide.font);
  EXPECT_EQ(wide.font->fileGlyphs, 512);
  EXPECT_EQ(wide.font->rows.size(), 256u * 8);
  EXPECT_EQ(wide.picture.At(0, 0), CellOf('A', 0x0F));
}

// A font height no VGA shows: its bytes are passed over all the same, and
// the picture is drawn in the default font.
TEST(XBinGrid, FontHeightsOutsideOneToThirtyTwoArePassedOver) {
  for (const int height : {0, 33, 255}) {
    const GridArt art =
        Load(XBinFile({1, 1, height, 0x02, "", CountingFont(height, 256), Pairs({{'A', 0x07}})}));
    EXPECT_FALSE(art.font) << height;
    EXPECT_FALSE(art.truncated) << height;
    EXPECT_EQ(art.picture.At(0, 0), CellOf('A', 0x07)) << height;
  }
}

TEST(XBinGrid, WidthAndHeightAtTheirLimits) {
  // No width: no cells, whatever the height.
  const GridArt empty = Load(XBinFile({0, 65535, 16, 0, "", "", ""}));
  EXPECT_EQ(empty.picture.Rows(), 0);
  EXPECT_FALSE(empty.cut);
  // The widest: cut to the widest grid kept, the rows within the cell
  // bound, and what the file does not hold blank.
  const GridArt widest = Load(XBinFile({65535, 1, 16, 0, "", "", Pairs({{'A', 0x07}})}));
  EXPECT_EQ(widest.picture.Columns(), kGridMaxColumns);
  EXPECT_EQ(widest.picture.Rows(), 1);
  EXPECT_TRUE(widest.cut && widest.truncated && widest.picture.WasCut());
  EXPECT_EQ(widest.picture.At(0, 0), CellOf('A', 0x07));
  EXPECT_EQ(widest.picture.At(1, 0), Cell{});
  const GridArt tallest = Load(XBinFile({65535, 65535, 16, 0, "", "", ""}));
  EXPECT_EQ(static_cast<long>(tallest.picture.Rows()) * tallest.picture.Columns(),
            kPictureCellLimit / kGridMaxColumns * kGridMaxColumns);
  EXPECT_TRUE(tallest.cut && tallest.truncated);
}

// A file cut anywhere loads without a read past its end: what it holds is
// kept, the rest of its cells are blank, and it says it was truncated.
TEST(XBinGrid, EveryPrefixOfAFileIsATruncatedGrid) {
  std::string palette(48, '\x15');
  const std::string runs = std::string(
                               "\x02"
                               "A\x1f"
                               "B\x2e"
                               "C\x07",
                               7) +
                           std::string(
                               "\x42"
                               "D\x1a\x2b\x3c",
                               5);
  for (const int flags : {0x03, 0x07}) {
    const std::string file =
        XBinFile({3, 2, 4, flags, palette, CountingFont(4, 256), flags & 0x04 ? runs : kCells});
    const GridArt whole = Load(file);
    ASSERT_FALSE(whole.truncated);
    for (std::size_t length = 0; length < file.size(); ++length) {
      const GridArt part = Load(file.substr(0, length));
      EXPECT_TRUE(part.truncated) << length;
      if (length < 11) continue;
      EXPECT_EQ(part.picture.Rows(), 2) << length;
      // The cells the part holds are the whole file's.
      const std::size_t cellsStart = 11 + 48 + 4 * 256;
      if (!(flags & 0x04) && length >= cellsStart + 2) {
        EXPECT_EQ(part.picture.At(0, 0), whole.picture.At(0, 0)) << length;
      }
    }
  }
  // Inside a run of pairs: the pairs there are are kept.
  const GridArt cut = Load(XBinFile({3, 1, 16, 0x04, "", "",
                                     std::string("\x02"
                                                 "A\x1f"
                                                 "B",
                                                 4)}));
  EXPECT_TRUE(cut.truncated);
  EXPECT_EQ(cut.picture.At(0, 0), CellOf('A', 0x1F));
  EXPECT_EQ(cut.picture.At(1, 0), Cell{});
}

}  // namespace
}  // namespace tintrove
