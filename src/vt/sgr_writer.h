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

// The shortest sequence that turns the colours `from` into `to` (only the
// colour that changes is named). Made once into tables, since it runs for
// every colour change painted. The view's data is an entry of
// kSgrChangeRoom bytes, so a caller may copy the whole entry at once and
// keep only the sequence's length.
std::string_view SgrChange(Attribute from, Attribute to);

}  // namespace tintrove
