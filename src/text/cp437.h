#pragma once
// Code page 437 as the console shows it: every byte is a glyph, the control
// range 0x01-0x1F and 0x7F included (the smileys, card suits and arrows of
// the DOS screen font).
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace tintrove {

// The screen font's glyph for every byte. 0x00 is shown blank, as the DOS
// screen shows it; 0xFF is the no-break space.
inline constexpr std::array<char32_t, 256> kCp437Glyphs = {
    U'\u0020', U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
    U' ',      U'!',      U'"',      U'#',      U'$',      U'%',      U'&',      U'\'',
    U'(',      U')',      U'*',      U'+',      U',',      U'-',      U'.',      U'/',
    U'0',      U'1',      U'2',      U'3',      U'4',      U'5',      U'6',      U'7',
    U'8',      U'9',      U':',      U';',      U'<',      U'=',      U'>',      U'?',
    U'@',      U'A',      U'B',      U'C',      U'D',      U'E',      U'F',      U'G',
    U'H',      U'I',      U'J',      U'K',      U'L',      U'M',      U'N',      U'O',
    U'P',      U'Q',      U'R',      U'S',      U'T',      U'U',      U'V',      U'W',
    U'X',      U'Y',      U'Z',      U'[',      U'\\',     U']',      U'^',      U'_',
    U'`',      U'a',      U'b',      U'c',      U'd',      U'e',      U'f',      U'g',
    U'h',      U'i',      U'j',      U'k',      U'l',      U'm',      U'n',      U'o',
    U'p',      U'q',      U'r',      U's',      U't',      U'u',      U'v',      U'w',
    U'x',      U'y',      U'z',      U'{',      U'|',      U'}',      U'~',      U'\u2302',
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',
};

// The Unicode character the console shows for a code page 437 byte.
constexpr char32_t Cp437Glyph(std::uint8_t byte) { return kCp437Glyphs[byte]; }

// Encodes a character as UTF-8 into out (at least 4 bytes); returns the
// number of bytes written. Inline: painting calls it for every cell.
constexpr std::size_t EncodeUtf8(char32_t character, char* out) {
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

// The UTF-8 of every glyph packed in one 32-bit word: its bytes in memory
// order in the low three bytes' places, its length (1 to 3: every glyph is
// in the Basic Multilingual Plane) in the top byte's. Painting writes a
// glyph as one 4-byte store and advances by the length.
inline constexpr int kCp437Utf8Room = 4;  // bytes PutCp437Utf8 may write

constexpr std::uint32_t PackUtf8(char32_t glyph) {
  char bytes[4] = {};
  const std::size_t length = EncodeUtf8(glyph, bytes);
  std::uint32_t packed = 0;
  for (std::size_t i = 0; i < length; ++i) {
    const std::uint32_t byte = static_cast<std::uint8_t>(bytes[i]);
    packed |= std::endian::native == std::endian::little ? byte << (8 * i) : byte << (24 - 8 * i);
  }
  const auto count = static_cast<std::uint32_t>(length);
  return packed | (std::endian::native == std::endian::little ? count << 24 : count);
}

constexpr std::array<std::uint32_t, 256> MakeCp437Utf8Table() {
  std::array<std::uint32_t, 256> table{};
  for (int byte = 0; byte < 256; ++byte) table[byte] = PackUtf8(kCp437Glyphs[byte]);
  return table;
}

inline constexpr std::array<std::uint32_t, 256> kCp437Utf8 = MakeCp437Utf8Table();

// Writes the UTF-8 of a byte's glyph at `out`, which has room for
// kCp437Utf8Room bytes (those past the glyph's are left undefined), and
// returns the position after the glyph.
inline char* PutCp437Utf8(std::uint8_t byte, char* out) {
  const std::uint32_t packed = kCp437Utf8[byte];
  std::memcpy(out, &packed, sizeof packed);
  return out + (std::endian::native == std::endian::little ? packed >> 24 : packed & 0xFF);
}

// Writes the UTF-8 of `count` bytes' glyphs from `out` on, which has room
// for count * kCp437Utf8Room bytes, and returns the position after the
// last glyph. Four glyphs a loop step: the loop's own test and jump are
// then paid once for them all.
inline char* PutCp437Utf8Run(const std::uint8_t* bytes, int count, char* out) {
  constexpr int kGlyphsPerStep = 4;
  int i = 0;
  for (; i + kGlyphsPerStep <= count; i += kGlyphsPerStep) {
    for (int k = i; k < i + kGlyphsPerStep; ++k) out = PutCp437Utf8(bytes[k], out);
  }
  for (; i < count; ++i) out = PutCp437Utf8(bytes[i], out);
  return out;
}

// Code page 437 text as UTF-8: every byte as its glyph, the control range
// included, or with the control bytes (0x00-0x1F, 0x7F) left out.
enum class ControlBytes { AsGlyphs, Dropped };
std::string Cp437ToUtf8(std::string_view bytes, ControlBytes controls);

}  // namespace tintrove
