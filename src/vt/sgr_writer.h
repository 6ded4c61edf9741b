#pragma once
// Console attributes as SGR sequences: the one place that turns an
// attribute or a colour into the colour codes a terminal takes. Colours are
// always explicit (30-37/90-97 and 40-47/100-107; a bright colour takes the
// bright range), so the reset attribute is grey on black, not the
// terminal's default colours.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "screen/attribute.h"
#include "screen/colour.h"

namespace tintrove {

// The code of one colour as a foreground or a background. A colour beyond
// the console's sixteen is drawn in the nearest of them (see palette.h).
int SgrForegroundCode(Colour colour);
int SgrBackgroundCode(Colour colour);

// The complete sequence: a reset, then both colours. Used where the
// terminal's colours are unknown.
std::string FullSgr(Attribute attribute);

// The colours of a terminal of more than sixteen: how an extended colour
// goes out at the terminal's depth, and whether the sixteen themselves go
// out as their VGA RGB colours (only at direct colour).
struct ExtendedColours {
  ColourDepth depth = ColourDepth::Sixteen;
  bool vga = false;
};

// Appends the codes of one colour as a foreground or a background, with no
// ESC [ or m around them, at the terminal's depth: a console colour as
// 30-37/90-97 (40-47/100-107), or its VGA RGB colour under /VGA at direct
// colour; an index as 38;5;n; an RGB colour as 38;2;r;g;b at direct
// colour, else as the nearest index of the xterm cube or grey ramp. The
// sixteen's terminal shows only console colours, the nearest.
void AppendColourCodes(std::string& out, Colour colour, bool foreground, ExtendedColours colours);

// The whole sequence for a foreground and a background, both named, so
// that it does not matter what the terminal had before.
std::string BothColoursSgr(Colour foreground, Colour background, ExtendedColours colours);

// Every change fits in this many bytes ("ESC [ 97 ; 107 m" is nine).
inline constexpr std::size_t kSgrChangeRoom = 16;

// One change's sequence, in an entry of kSgrChangeRoom bytes, so that a
// caller may copy the whole entry at once and keep only `length` bytes.
struct SgrChangeEntry {
  char bytes[kSgrChangeRoom - 1] = {};
  std::uint8_t length = 0;
};
static_assert(sizeof(SgrChangeEntry) == kSgrChangeRoom);

// The shortest sequence that turns the colour pair `fromColours` into
// `toColours` (Attribute::Colours, 0-255): only the colour that changes is
// named. Made once into a table, since it runs for every colour change
// painted.
const SgrChangeEntry& SgrChangeBetween(int fromColours, int toColours);

// The same between two attributes, as a view of the entry's sequence.
std::string_view SgrChange(Attribute from, Attribute to);

}  // namespace tintrove
