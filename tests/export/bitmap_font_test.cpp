// Font files as the PNG export reads them: PSF1 and PSF2 with and without a
// Unicode table, gzipped, raw dumps of 256 glyphs, and what is no font.
#include "export/bitmap_font.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "support/gzip.h"
#include "text/cp437.h"

namespace tintrove {
namespace {

// A made-up font of `height` rows whose glyph g has every row g + row, so
// that each glyph differs from every other.
std::string GlyphsInCp437Order(int height) {
  std::string glyphs;
  for (int glyph = 0; glyph < kFontGlyphs; ++glyph) {
    for (int row = 0; row < height; ++row) glyphs.push_back(static_cast<char>(glyph * 3 + row));
  }
  return glyphs;
}

// Byte 0 shares the space's character (a NUL cell shows blank), so a font
// found through its Unicode table draws it with the space's glyph: those
// checks start at byte 1.
void ExpectGlyphs(const BitmapFont& font, const std::string& expected, int height, int first = 0) {
  ASSERT_EQ(font.Height(), height);
  for (int glyph = first; glyph < kFontGlyphs; ++glyph) {
    for (int row = 0; row < height; ++row) {
      ASSERT_EQ(font.Row(static_cast<std::uint8_t>(glyph), row),
                static_cast<std::uint8_t>(expected[glyph * height + row]))
          << "glyph " << glyph << " row " << row;
    }
  }
}

void AppendLe(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

void AppendUtf8(std::string& out, char32_t code) {
  char buffer[4];
  out.append(buffer, EncodeUtf8(code, buffer));
}

// The glyphs stored in reverse order: glyph i of the file is byte 255 - i's.
std::string Reversed(const std::string& glyphs, int height) {
  std::string out;
  for (int i = kFontGlyphs - 1; i >= 0; --i) out.append(glyphs, i * height, height);
  return out;
}

std::string Psf1(const std::string& glyphs, int height, bool withTable, int count = 256) {
  std::string file = {'\x36', '\x04',
                      static_cast<char>((count == 512 ? 1 : 0) | (withTable ? 2 : 0)),
                      static_cast<char>(height)};
  file += glyphs;
  return file;
}

std::string Psf2Header(int count, int height, int width, bool withTable) {
  std::string file = "\x72\xb5\x4a\x86";
  AppendLe(file, 0, 4);   // version
  AppendLe(file, 32, 4);  // header size
  AppendLe(file, withTable ? 1 : 0, 4);
  AppendLe(file, static_cast<std::uint32_t>(count), 4);
  AppendLe(file, static_cast<std::uint32_t>(height * ((width + 7) / 8)), 4);
  AppendLe(file, static_cast<std::uint32_t>(height), 4);
  AppendLe(file, static_cast<std::uint32_t>(width), 4);
  return file;
}

using testing::Gzip;

TEST(BitmapFont, RawFontsOfEveryHeightFromOneTo32) {
  for (int height : {1, 8, 14, 16, 32}) {
    SCOPED_TRACE(height);
    const std::string glyphs = GlyphsInCp437Order(height);
    const auto font = ReadBitmapFont(glyphs);
    ASSERT_TRUE(font.has_value());
    ExpectGlyphs(*font, glyphs, height);
  }
}

TEST(BitmapFont, Psf1InOrderOrThroughItsUnicodeTable) {
  const std::string glyphs = GlyphsInCp437Order(16);
  const auto plain = ReadBitmapFont(Psf1(glyphs, 16, false));
  ASSERT_TRUE(plain.has_value());
  ExpectGlyphs(*plain, glyphs, 16);

  // 512 glyphs stored backwards behind 256 blank ones, found through the
  // table: glyph 256 + i is code page 437 byte 255 - i's character, after a
  // sequence (0xFFFE ...) naming the character of byte i, which must not
  // count.
  std::string file =
      Psf1(std::string(256 * 14, '\0') + Reversed(GlyphsInCp437Order(14), 14), 14, true, 512);
  for (int glyph = 0; glyph < 512; ++glyph) {
    if (glyph >= 256) {
      AppendLe(file, Cp437Glyph(static_cast<std::uint8_t>(511 - glyph)), 2);
      AppendLe(file, 0xFFFE, 2);
      AppendLe(file, Cp437Glyph(static_cast<std::uint8_t>(glyph - 256)), 2);
    }
    AppendLe(file, 0xFFFF, 2);
  }
  const auto mapped = ReadBitmapFont(file);
  ASSERT_TRUE(mapped.has_value());
  ExpectGlyphs(*mapped, GlyphsInCp437Order(14), 14, 1);
  EXPECT_EQ(mapped->Row(0, 3), mapped->Row(' ', 3));
}

TEST(BitmapFont, Psf2ThroughItsUtf8TableAndGzipped) {
  const std::string glyphs = GlyphsInCp437Order(16);
  std::string file = Psf2Header(256, 16, 8, true) + Reversed(glyphs, 16);
  for (int glyph = 0; glyph < 256; ++glyph) {
    const auto byte = static_cast<std::uint8_t>(255 - glyph);
    AppendUtf8(file, Cp437Glyph(byte));
    // A sequence of two characters: never one glyph's own.
    file.push_back('\xFE');
    AppendUtf8(file, Cp437Glyph(static_cast<std::uint8_t>(glyph)));
    AppendUtf8(file, U'\u0301');
    file.push_back('\xFF');
  }
  for (const std::string& bytes : {file, Gzip(file)}) {
    const auto font = ReadBitmapFont(bytes);
    ASSERT_TRUE(font.has_value());
    ExpectGlyphs(*font, glyphs, 16, 1);
  }
  // Without a table the first 256 glyphs are taken in order; narrower
  // glyphs keep their pixels at the left.
  const std::string narrow =
      Psf2Header(300, 8, 6, false) + GlyphsInCp437Order(8) + std::string(44 * 8, '\0');
  const auto font = ReadBitmapFont(Gzip(narrow));
  ASSERT_TRUE(font.has_value());
  ExpectGlyphs(*font, GlyphsInCp437Order(8), 8);
}

TEST(BitmapFont, AnythingElseIsNoFont) {
  const std::string glyphs = GlyphsInCp437Order(16);
  const std::string psf2 = Psf2Header(256, 16, 8, false) + glyphs;
  const std::string cases[] = {
      "",
      std::string(255, 'x'),
      std::string(256 * 33, 'x'),      // too tall for a raw font
      std::string(256 * 16 + 1, 'x'),  // not whole glyphs
      "\x1b[1;31mHello, not a font\r\n",
      Psf1(glyphs, 16, false).substr(0, 4 + 255 * 16),  // cut short
      Psf1(std::string(256 * 40, 'x'), 40, false),      // too tall
      psf2.substr(0, psf2.size() - 1),
      Psf2Header(256, 16, 9, false) + std::string(256 * 32, 'x'),  // too wide
      Psf2Header(256, 33, 8, false) + std::string(256 * 33, 'x'),
      Psf2Header(0, 16, 8, false),
      Gzip("\x1b[1mnot a font"),
      Gzip(glyphs).substr(0, 40),  // a broken gzip stream
  };
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(bytes.size());
    EXPECT_FALSE(ReadBitmapFont(bytes).has_value());
  }
}

TEST(BitmapFont, GunzipStopsAtItsLimit) {
  const std::string big(100000, 'a');
  EXPECT_EQ(Gunzip(Gzip(big), big.size()), big);
  EXPECT_FALSE(Gunzip(Gzip(big), big.size() - 1).has_value());
}

// The built-in font: the IBM VGA's glyphs in code page 437 order.
TEST(BitmapFont, TheBuiltInVgaFont) {
  const BitmapFont& font = VgaFont8x16();
  ASSERT_EQ(font.Height(), 16);
  const struct {
    std::uint8_t byte;
    std::uint8_t rows[16];
  } cases[] = {
      {0x00, {0}},
      {' ', {0}},
      {'A', {0x00, 0x00, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0xC6}},
      {0xDB,
       {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
        0xFF}},
      {0xDC, {0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {0xC4, {0, 0, 0, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0}},
      {0x01, {0x00, 0x00, 0x7E, 0x81, 0xA5, 0x81, 0x81, 0xBD, 0x99, 0x81, 0x81, 0x7E}},
  };
  for (const auto& c : cases) {
    for (int row = 0; row < 16; ++row) {
      EXPECT_EQ(font.Row(c.byte, row), c.rows[row]) << "byte " << int{c.byte} << " row " << row;
    }
  }
}

}  // namespace
}  // namespace tintrove
