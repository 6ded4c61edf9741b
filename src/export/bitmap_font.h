#pragma once
// The fonts a PNG export draws with: 256 glyphs 8 pixels wide in code page
// 437 order, 1 to 32 rows high. The built-in one is the IBM VGA 8x16
// (vga_font_8x16.cpp); others are read from a font file's bytes: PSF1 and
// PSF2 (console fonts, gzipped or not) or a raw dump of 256 glyphs.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tintrove {

inline constexpr int kFontGlyphs = 256;
inline constexpr int kFontWidth = 8;
inline constexpr int kFontMaxHeight = 32;

class BitmapFont {
 public:
  // `rows` holds kFontGlyphs glyphs of `height` bytes each, one byte a
  // pixel row with bit 7 the leftmost pixel.
  BitmapFont(int height, std::vector<std::uint8_t> rows) : height(height), rows(std::move(rows)) {}

  int Height() const { return height; }
  // Row `y` (0 the top) of the glyph of code page 437 byte `glyph`.
  std::uint8_t Row(std::uint8_t glyph, int y) const {
    return rows[static_cast<std::size_t>(glyph) * height + y];
  }
  // All of a glyph's rows, top first.
  const std::uint8_t* Glyph(std::uint8_t glyph) const {
    return rows.data() + static_cast<std::size_t>(glyph) * height;
  }

 private:
  int height;
  std::vector<std::uint8_t> rows;
};

// The IBM VGA 8x16 of Debian's fonts-pc (Px_IBM_VGA8.ttf, (c) VileR,
// CC BY-SA 4.0), rendered into a table by scripts/make-vga-font.sh.
const BitmapFont& VgaFont8x16();
// Its table: kFontGlyphs glyphs of 16 rows.
extern const std::uint8_t kVgaFont8x16[kFontGlyphs * 16];

// The font in a font file's bytes: PSF1 or PSF2 whose glyphs are at most 8
// pixels wide and at most 32 high (the glyph of each code page 437 byte
// found through the font's Unicode table when it has one, else the font's
// first 256 glyphs in order), either of them gzipped, or a raw file of 256
// glyphs 8 pixels wide (256 x h bytes, h from 1 to 32). None for anything
// else.
std::optional<BitmapFont> ReadBitmapFont(std::string_view bytes);

// The gzip stream `bytes` unpacked, when it is one and unpacks to at most
// `limit` bytes.
std::optional<std::string> Gunzip(std::string_view bytes, std::size_t limit);

}  // namespace tintrove
