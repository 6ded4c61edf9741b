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
