#pragma once
// The colours of the art as console colour nibbles. ANSI colour numbers map
// straight onto the console's eight colours; the 256-colour indexes and RGB
// colours of the extended form are drawn in the nearest of the console's
// sixteen. The palette and the nearest-colour search are kept here, apart
// from the SGR engine, so that anything else that turns colours into
// console nibbles (an exporter, say) picks the same ones.
//
// The ANSI order is black, red, green, yellow, blue, magenta, cyan, white;
// the console's bits are blue 1, green 2, red 4, so red and blue trade
// places.
#include "screen/attribute.h"

namespace tintrove {

inline constexpr int ansiColourTable[8] = {SwapRedAndBlue(0), SwapRedAndBlue(1), SwapRedAndBlue(2),
                                           SwapRedAndBlue(3), SwapRedAndBlue(4), SwapRedAndBlue(5),
                                           SwapRedAndBlue(6), SwapRedAndBlue(7)};

// 30-37 and 40-47 give the plain colour, 90-97 and 100-107 the bright one
// (intensity bit 0x08 added); any other number gives 0.
int AnsiToConsoleColour(int number);

// One colour, each component 0 to 255.
struct RgbColour {
  int red = 0;
  int green = 0;
  int blue = 0;

  constexpr bool operator==(const RgbColour&) const = default;
};

// The standard VGA text-mode palette, indexed by console colour nibble
// (blue 1, green 2, red 4, intensity 8): what the art was drawn against.
// Brown (6) is the one colour that is not a plain mix of 0x00 and 0xAA.
inline constexpr RgbColour kVgaPalette[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

// The highest value of one RGB component, and the number of 256-colour
// indexes.
inline constexpr int kMaxColourComponent = 255;
inline constexpr int kIndexedColourCount = 256;
// What the colour functions return for a colour that names no console
// colour (an index or a component out of range).
inline constexpr int kNoConsoleColour = -1;

// The distance between two colours that NearestConsoleColour minimises (see
// there); 0 only for equal colours.
int ColourDistance(RgbColour a, RgbColour b);

// The console nibble (0-15) whose VGA colour is nearest to `colour`; ties
// go to the lower nibble. kNoConsoleColour when a component is outside
// 0-255.
int NearestConsoleColour(RgbColour colour);

// The RGB colour of a 256-colour index: 0-15 the VGA colours of the ANSI
// colours (8-15 the bright ones), 16-231 the 6x6x6 cube with the levels 0,
// 95, 135, 175, 215, 255 (index 16 + 36 red + 6 green + blue), 232-255 the
// grey ramp 8, 18, ... 238. Black outside 0-255.
RgbColour IndexedColour(int index);

// The console nibble for a 256-colour index: 0-15 are the ANSI colours
// themselves, the rest the nearest console colour. kNoConsoleColour outside
// 0-255.
int IndexedConsoleColour(int index);

}  // namespace tintrove
