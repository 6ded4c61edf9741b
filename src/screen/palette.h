#pragma once
// What the colours look like: the VGA palette the console's sixteen stand
// for, the RGB colours of the 256-colour indexes, and the rule that picks
// the console colour nearest to any other. Kept with the screen, apart
// from the SGR engine, so that whatever turns colours into console colours
// (the SGR engine, the SGR writer, an exporter one day) picks the same
// ones.
#include <optional>

#include "screen/colour.h"

namespace tintrove {

// One colour's components, each 0 to 255 when it names a colour at all:
// what the palette arithmetic works on.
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

// The distance between two colours that NearestConsoleColour minimises (see
// there); 0 only for equal colours.
int ColourDistance(RgbColour a, RgbColour b);

// The console colour whose VGA colour is nearest to `colour`; ties go to
// the lower nibble. None when a component is outside 0-255.
std::optional<Colour> NearestConsoleColour(RgbColour colour);

// The RGB colour of a 256-colour index: 0-15 the VGA colours of the ANSI
// colours (8-15 the bright ones), 16-231 the 6x6x6 cube with the levels 0,
// 95, 135, 175, 215, 255 (index 16 + 36 red + 6 green + blue), 232-255 the
// grey ramp 8, 18, ... 238. Black outside 0-255.
RgbColour IndexedColour(int index);

// The console colour for a 256-colour index: 0-15 are the ANSI colours
// themselves, the rest the nearest console colour. None outside 0-255.
std::optional<Colour> IndexedConsoleColour(int index);

// Any colour as the console can show it: a console colour as itself, an
// indexed or RGB one as the nearest of the sixteen (as above).
Colour ConsoleColourOf(Colour colour);

// The RGB colour of any colour: a console colour's VGA colour, an index's
// as IndexedColour gives it, an RGB colour itself.
RgbColour RgbOf(Colour colour);

// The 256-colour index of the xterm cube (16-231) or grey ramp (232-255)
// nearest to an RGB colour: the colour a terminal of 256 colours shows for
// it. The first sixteen are left out, as terminals give them palettes of
// their own.
int NearestCubeOrGreyIndex(RgbColour colour);

}  // namespace tintrove
