#pragma once
// Decimal digits of a non-negative number appended to an output buffer:
// SGR codes and cursor positions are small, and this runs for every colour
// change and cursor move the painter sends.
#include <cstddef>

namespace tintrove {

template <typename Out>
void AppendDecimal(Out& out, int value) {
  char digits[12];
  int at = sizeof digits;
  do {
    digits[--at] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0 && at > 0);
  out.append(digits + at, sizeof digits - static_cast<std::size_t>(at));
}

// Writes the digits of a value from 0 to 9999 at `out` (room for four) and
// returns the position after them: a cursor position, which the screen
// model's bounds keep below that, with no loop and no division at run time.
inline char* PutSmallDecimal(char* out, int value) {
  if (value < 10) {
    *out = static_cast<char>('0' + value);
    return out + 1;
  }
  if (value < 100) {
    // Two digits, as nearly every row and column of a screen has.
    const int tens = value / 10;
    out[0] = static_cast<char>('0' + tens);
    out[1] = static_cast<char>('0' + value - 10 * tens);
    return out + 2;
  }
  if (value >= 1000) *out++ = static_cast<char>('0' + value / 1000);
  if (value >= 100) *out++ = static_cast<char>('0' + value / 100 % 10);
  if (value >= 10) *out++ = static_cast<char>('0' + value / 10 % 10);
  *out++ = static_cast<char>('0' + value % 10);
  return out;
}

}  // namespace tintrove
