// The code page 437 glyph table: the upper half must agree with the C
// library's own CP437 converter, and the control range must be the screen
// font's pictures, none of them a control character or a character that
// takes other than one cell.
#include "text/cp437.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <set>
#include <string>

#include "text/utf8_decoder.h"

namespace tintrove {
namespace {

std::string Utf8Of(char32_t glyph) {
  char encoded[4];
  return std::string(encoded, EncodeUtf8(glyph, encoded));
}

TEST(Cp437Table, PrintableBytesMatchTheSystemConverter) {
  iconv_t converter = iconv_open("UTF-8", "CP437");
  if (converter == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "no CP437 in iconv";
  for (int byte = 0x20; byte <= 0xFF; ++byte) {
    if (byte == 0x7F) continue;  // DEL: the converter keeps the control
    char in[1] = {static_cast<char>(byte)};
    char out[8] = {};
    char* inPointer = in;
    char* outPointer = out;
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof out;
    ASSERT_NE(iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft),
              static_cast<std::size_t>(-1));
    EXPECT_EQ(Utf8Of(Cp437Glyph(static_cast<std::uint8_t>(byte))),
              std::string(out, sizeof out - outLeft))
        << "byte 0x" << std::hex << byte;
  }
  iconv_close(converter);
}

TEST(Cp437Table, ControlRangeShowsTheScreenFontPictures) {
  struct Known {
    std::uint8_t byte;
    char32_t glyph;
  };
  for (const Known& k : {Known{0x01, U'\u263A'}, Known{0x02, U'\u263B'}, Known{0x03, U'\u2665'},
                         Known{0x07, U'\u2022'}, Known{0x0A, U'\u25D9'}, Known{0x0D, U'\u266A'},
                         Known{0x1A, U'\u2192'}, Known{0x1B, U'\u2190'}, Known{0x1F, U'\u25BC'},
                         Known{0x7F, U'\u2302'}, Known{0x00, U' '}}) {
    EXPECT_EQ(Cp437Glyph(k.byte), k.glyph) << "byte " << int{k.byte};
  }
}

TEST(Cp437Table, EveryGlyphIsSafeAndOneCell) {
  std::set<char32_t> seen;
  for (int byte = 0; byte < 256; ++byte) {
    const char32_t glyph = Cp437Glyph(static_cast<std::uint8_t>(byte));
    EXPECT_TRUE(IsSingleCellCharacter(glyph)) << "byte " << byte;
    if (byte != 0) {
      EXPECT_TRUE(seen.insert(glyph).second) << "byte " << byte << " repeats";
    }
  }
}

TEST(Utf8Encoding, EncodesEachLength) {
  EXPECT_EQ(Utf8Of(U'A'), "A");
  EXPECT_EQ(Utf8Of(U'\u00E9'), "\xc3\xa9");
  EXPECT_EQ(Utf8Of(U'\u2591'), "\xe2\x96\x91");
  EXPECT_EQ(Utf8Of(U'\U0001F600'), "\xf0\x9f\x98\x80");
}

// The packed table painting writes from holds each glyph's own UTF-8.
TEST(Cp437Utf8Table, PutsEachGlyphsUtf8AndItsLength) {
  for (int byte = 0; byte < 256; ++byte) {
    const std::string expected = Utf8Of(Cp437Glyph(static_cast<std::uint8_t>(byte)));
    char out[kCp437Utf8Room + 1] = {};
    const char* const after = PutCp437Utf8(static_cast<std::uint8_t>(byte), out);
    ASSERT_EQ(std::string(static_cast<const char*>(out), after), expected) << "byte " << byte;
  }
  // Glyph after glyph, each written over the spare bytes of the one before.
  char text[4 * kCp437Utf8Room] = {};
  char* out = text;
  for (const std::uint8_t byte : {0xC9, 0x41, 0x01, 0xFF}) out = PutCp437Utf8(byte, out);
  EXPECT_EQ(std::string(text, out), "\u2554A\u263A\u00A0");
}

}  // namespace
}  // namespace tintrove
