#pragma once
// ANSI colour numbers to console colour nibbles. The ANSI order is
// black, red, green, yellow, blue, magenta, cyan, white; the console's bits
// are blue 1, green 2, red 4, so red and blue trade places.
#include "screen/attribute.h"

namespace tintrove {

inline constexpr int ansiColourTable[8] = {SwapRedAndBlue(0), SwapRedAndBlue(1), SwapRedAndBlue(2),
                                           SwapRedAndBlue(3), SwapRedAndBlue(4), SwapRedAndBlue(5),
                                           SwapRedAndBlue(6), SwapRedAndBlue(7)};

// 30-37 and 40-47 give the plain colour, 90-97 and 100-107 the bright one
// (intensity bit 0x08 added); any other number gives 0.
int AnsiToConsoleColour(int number);

}  // namespace tintrove
