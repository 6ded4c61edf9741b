#include "text/utf8_decoder.h"

#include "text/single_cell_table.h"

namespace tintrove {

namespace {

bool IsContinuation(std::uint8_t byte) { return (byte & 0xC0) == 0x80; }

// The allowed range of the second byte after a lead byte; this is what
// rules out overlong forms, surrogates and values past U+10FFFF.
bool SecondByteFits(std::uint8_t lead, std::uint8_t second) {
  if (lead == 0xE0) return second >= 0xA0 && second <= 0xBF;
  if (lead == 0xED) return second >= 0x80 && second <= 0x9F;
  if (lead == 0xF0) return second >= 0x90 && second <= 0xBF;
  if (lead == 0xF4) return second >= 0x80 && second <= 0x8F;
  return IsContinuation(second);
}

}  // namespace

void Utf8Decoder::Start(std::uint8_t byte, Result& result) {
  if (byte < 0x80) {
    result.hasCharacter = true;
    result.character = byte;
    return;
  }
  if (byte >= 0xC2 && byte <= 0xDF) {
    expected = 2;
    value = byte & 0x1F;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    expected = 3;
    value = byte & 0x0F;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    expected = 4;
    value = byte & 0x07;
  } else {
    result.loneBytes[result.loneCount++] = byte;
    return;
  }
  bytes[0] = byte;
  count = 1;
}

Utf8Decoder::Result Utf8Decoder::Push(std::uint8_t byte) {
  Result result;
  if (count == 0) {
    Start(byte, result);
    return result;
  }
  const bool fits = count == 1 ? SecondByteFits(bytes[0], byte) : IsContinuation(byte);
  if (!fits) {
    // The lead byte and what followed it are lone bytes; the new byte may
    // still start a sequence of its own.
    for (int i = 0; i < count; ++i) result.loneBytes[result.loneCount++] = bytes[i];
    count = 0;
    Start(byte, result);
    return result;
  }
  bytes[count++] = byte;
  value = (value << 6) | (byte & 0x3F);
  if (count == expected) {
    count = 0;
    result.hasCharacter = true;
    result.character = value;
  }
  return result;
}

Utf8Decoder::Result Utf8Decoder::Flush() {
  Result result;
  for (int i = 0; i < count; ++i) result.loneBytes[result.loneCount++] = bytes[i];
  count = 0;
  return result;
}

// One table for every platform, whatever the C library's locale data say:
// a character the table does not hold is shown as U+FFFD, which every
// terminal draws in one cell.
bool IsSingleCellCharacter(char32_t c) { return InSingleCellTable(c); }

}  // namespace tintrove
