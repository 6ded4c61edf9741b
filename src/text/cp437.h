#pragma once
// Code page 437 as the console shows it: every byte is a glyph, the control
// range 0x01-0x1F and 0x7F included (the smileys, card suits and arrows of
// the DOS screen font).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tintrove {

extern const std::array<char32_t, 256> kCp437Glyphs;

// The Unicode character the console shows for a code page 437 byte.
inline char32_t Cp437Glyph(std::uint8_t byte) { return kCp437Glyphs[byte]; }

// Encodes a character as UTF-8 into out (at least 4 bytes); returns the
// number of bytes written. Inline: painting calls it for every cell.
inline std::size_t EncodeUtf8(char32_t character, char* out) {
  const auto c = static_cast<std::uint32_t>(character);
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (c >> 12));
    out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (c >> 18));
  out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (c & 0x3F));
  return 4;
}

// Code page 437 text as UTF-8: every byte as its glyph, the control range
// included, or with the control bytes (0x00-0x1F, 0x7F) left out.
enum class ControlBytes { AsGlyphs, Dropped };
std::string Cp437ToUtf8(std::string_view bytes, ControlBytes controls);

}  // namespace tintrove
