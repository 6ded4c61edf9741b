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

}  // namespace tintrove
