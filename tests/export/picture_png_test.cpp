// The PNG export of a picture, decoded apart from the writer and cut into
// cells: every cell its font glyph in its colours, at 8 and 9 dots, with
// and without the CRT stretch, in the built-in font and others.
#include "export/picture_png.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/attribute.h"
#include "screen/palette.h"
#include "support/png_cells.h"
#include "support/png_decode.h"
#include "text/cp437.h"

namespace tintrove {
namespace {

using testing_support::CheckPictureCells;
using testing_support::DecodedPng;
using testing_support::DecodePng;

std::string Png(const Picture& picture, const PngPictureOptions& options) {
  std::string bytes;
  WritePicturePng(picture, options, [&](std::string_view piece) { bytes.append(piece); });
  return bytes;
}

// Every code page 437 glyph, in 32 columns, each cell in another pair of
// colours, bright backgrounds among them.
Picture EveryGlyph() {
  Picture picture(32);
  std::vector<Cell> row(32);
  for (int byte = 0; byte < 256; ++byte) {
    const auto attribute = static_cast<std::uint16_t>((byte * 37 + 11) & 0xFF);
    row[byte % 32] = {Cp437Glyph(static_cast<std::uint8_t>(byte)), attribute};
    if (byte % 32 == 31) picture.AppendRow(row);
  }
  return picture;
}

TEST(PicturePng, EveryGlyphInColourAt8And9DotsStretchedOrNot) {
  const Picture picture = EveryGlyph();
  for (const int dots : {8, 9}) {
    for (const bool aspect : {false, true}) {
      SCOPED_TRACE(std::to_string(dots) + " dots" + (aspect ? ", stretched" : ""));
      PngPictureOptions options;
      options.dots = dots;
      options.aspect = aspect;
      std::string why;
      const auto image = DecodePng(Png(picture, options), &why);
      ASSERT_TRUE(image.has_value()) << why;
      // A 4-bit palette image of the sixteen VGA colours.
      EXPECT_EQ(image->colourType, 3);
      EXPECT_EQ(image->bitDepth, 4);
      ASSERT_EQ(image->palette.size(), 16u);
      for (int i = 0; i < 16; ++i) {
        const RgbColour colour = kVgaPalette[i];
        EXPECT_EQ(image->palette[i], static_cast<std::uint32_t>((colour.red << 16) |
                                                                (colour.green << 8) | colour.blue));
      }
      const auto check = CheckPictureCells(*image, picture, VgaFont8x16(), dots, aspect);
      EXPECT_EQ(check.differing, 0) << check.first;
      EXPECT_EQ(check.cells, 256);
    }
  }
}

// The stretch: 8 rows of 16 pixels are 128, stretched 154 (ceil 153.6) at
// 8 dots and 173 (ceil 172.8) at 9; output row y shows floor(y / r).
TEST(PicturePng, TheStretchRepeatsEveryFifthOrSoRow) {
  const struct {
    int dots;
    int height;
    std::vector<std::pair<int, int>> rows;  // output row, source row
  } cases[] = {
      {8, 154, {{0, 0}, {5, 4}, {6, 5}, {11, 9}, {12, 10}, {153, 127}}},
      {9, 173, {{0, 0}, {1, 0}, {2, 1}, {26, 19}, {27, 20}, {172, 127}}},
  };
  for (const auto& c : cases) {
    PngPictureOptions options;
    options.dots = c.dots;
    options.aspect = true;
    EXPECT_EQ(PngImageHeight(128, options), c.height);
    for (const auto& [output, source] : c.rows) EXPECT_EQ(PngSourceRow(output, options), source);
  }
  PngPictureOptions square;
  EXPECT_EQ(PngImageHeight(128, square), 128);
}

// The ninth column, looked at directly: the line-drawing glyphs carry
// their eighth column on, all others show the background there.
TEST(PicturePng, NinthColumnRepeatsTheEighthForLineGlyphsOnly) {
  const std::uint16_t yellowOnBlue = Attribute::Of(Colour::Console(14), Colour::Console(1)).Word();
  constexpr std::uint32_t kYellow = 0xFFFF55, kBlue = 0x0000AA;
  // The first and last glyphs of the range and two outside it, each with
  // its eighth column inked on some row.
  const struct {
    std::uint8_t byte;
    bool repeats;
  } cases[] = {{0xC0, true}, {0xDF, true}, {0xB2, false}, {0xF4, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int{c.byte});
    Picture picture(1);
    const std::vector<Cell> row = {{Cp437Glyph(c.byte), yellowOnBlue}};
    picture.AppendRow(row);
    PngPictureOptions options;
    options.dots = 9;
    const auto image = DecodePng(Png(picture, options));
    ASSERT_TRUE(image.has_value());
    ASSERT_EQ(image->width, 9);
    int inked = 0;
    for (int y = 0; y < 16; ++y) {
      const bool eighth = image->At(7, y) == kYellow;
      inked += eighth;
      EXPECT_EQ(image->At(8, y), eighth && c.repeats ? kYellow : kBlue) << "row " << y;
    }
    EXPECT_GT(inked, 0);
  }
}

TEST(PicturePng, AnotherFontSetsTheRowHeight) {
  std::vector<std::uint8_t> rows(256 * 6);
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<std::uint8_t>(i * 7);
  const BitmapFont font(6, rows);
  const Picture picture = EveryGlyph();
  for (const int dots : {8, 9}) {
    PngPictureOptions options;
    options.font = &font;
    options.dots = dots;
    options.aspect = true;
    const auto image = DecodePng(Png(picture, options));
    ASSERT_TRUE(image.has_value());
    const auto check = CheckPictureCells(*image, picture, font, dots, true);
    EXPECT_EQ(check.differing, 0) << check.first;
  }
}

TEST(PicturePng, CellCharactersToFontBytes) {
  const struct {
    char32_t glyph;
    std::uint8_t byte;
  } cases[] = {{U'A', 'A'},       {U' ', 0x20},        {U'\u263A', 0x01}, {U'\u2302', 0x7F},
               {U'\u2588', 0xDB}, {U'\u00A0', 0xFF},   {U'\u00C7', 0x80}, {U'\u2500', 0xC4},
               {U'\u4E00', '?'},  {U'\U0001F600', '?'}};
  for (const auto& c : cases)
    EXPECT_EQ(FontByteOf(c.glyph), c.byte) << std::hex << static_cast<std::uint32_t>(c.glyph);
}

// An empty picture is still a valid image.
TEST(PicturePng, AnEmptyPictureIsOnePixel) {
  const auto image = DecodePng(Png(Picture(80), {}));
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, 640);
  EXPECT_EQ(image->height, 1);
}

// A picture with exact colours beyond the sixteen: an 8-bit palette image
// of the sixteen and those colours while they fit in 256, an RGB image
// when they do not; every cell in its exact colours either way.
TEST(PicturePng, ExactColoursMakeAnEightBitPaletteOrAnRgbImage) {
  const struct {
    int colours;  // distinct exact foregrounds, over one exact background
    int colourType;
    int bitDepth;
    std::size_t paletteSize;
  } cases[] = {
      {3, 3, 8, 16 + 3 + 1},
      {239, 3, 8, 256},
      {240, 2, 8, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.colours) + " colours");
    Picture picture(16);
    ColourPairTable pairs;
    std::vector<Cell> row(16);
    for (int i = 0; i < c.colours; ++i) {
      const ColourPair exact{Colour::Rgb(static_cast<std::uint8_t>(i), 100, 200),
                             Colour::Rgb(1, 2, 3)};
      row[i % 16] = {Cp437Glyph(static_cast<std::uint8_t>(0xB0 + i % 3)), 0x1E,
                     pairs.IndexOf(exact)};
      if (i % 16 == 15 || i + 1 == c.colours) picture.AppendRow(row);
    }
    picture.SetColourPairs(pairs);
    for (const int dots : {8, 9}) {
      PngPictureOptions options;
      options.dots = dots;
      std::string why;
      const auto image = DecodePng(Png(picture, options), &why);
      ASSERT_TRUE(image.has_value()) << why;
      EXPECT_EQ(image->colourType, c.colourType);
      EXPECT_EQ(image->bitDepth, c.bitDepth);
      EXPECT_EQ(image->palette.size(), c.paletteSize);
      const auto check = CheckPictureCells(*image, picture, VgaFont8x16(), dots, false);
      EXPECT_EQ(check.differing, 0) << check.first;
    }
  }
}

}  // namespace
}  // namespace tintrove
