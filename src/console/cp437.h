#pragma once
// Code page 437 as the console shows it: every byte is a glyph, the control
// range 0x01-0x1F and 0x7F included (the smileys, card suits and arrows of
// the DOS screen font).
#include <cstddef>
#include <cstdint>

namespace tintrove {

// The Unicode character the console shows for a code page 437 byte.
char32_t Cp437Glyph(std::uint8_t byte);

// Encodes a character as UTF-8 into out (at least 4 bytes); returns the
// number of bytes written.
std::size_t EncodeUtf8(char32_t character, char* out);

}  // namespace tintrove
