#pragma once
// Byte-at-a-time UTF-8 decoding for the console's UTF-8 code page. A valid
// sequence becomes one character; a byte that is not part of a valid
// sequence is handed back as a lone byte, for the caller to show as its
// code page 437 glyph. Overlong forms, surrogates and values past U+10FFFF
// are not valid.
#include <cstdint>

namespace tintrove {

class Utf8Decoder {
 public:
  // What one pushed byte produced, in order: up to four lone bytes that
  // turned out not to form a sequence, then possibly one decoded character.
  struct Result {
    std::uint8_t loneBytes[4];
    int loneCount = 0;
    bool hasCharacter = false;
    char32_t character = 0;
  };

  Result Push(std::uint8_t byte);
  // Gives back the bytes of an unfinished sequence as lone bytes.
  Result Flush();
  bool Pending() const { return count > 0; }

 private:
  void Start(std::uint8_t byte, Result& result);
  std::uint8_t bytes[4] = {};
  int count = 0;
  int expected = 0;
  char32_t value = 0;
};

// Whether a terminal shows the character in exactly one cell, so that the
// screen model's one-character-one-cell rule holds on the real terminal.
// Controls, format characters, marks, zero-width characters and wide (East Asian,
// emoji) characters are not.
bool IsSingleCellCharacter(char32_t character);

}  // namespace tintrove
