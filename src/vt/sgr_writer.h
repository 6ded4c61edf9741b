#pragma once
// Console attributes as SGR sequences: the one place that turns an
// attribute word into the colour codes a terminal takes. Colours are always
// explicit (30-37/90-97 and 40-47/100-107; the intensity bits choose the
// bright range), so the reset attribute 7 is grey on black, not the
// terminal's default colours.
#include <cstdint>
#include <string>
#include <string_view>

#include "screen/attribute.h"

namespace tintrove {

int SgrForegroundCode(Attribute attribute);
int SgrBackgroundCode(Attribute attribute);

// The complete sequence: a reset, then both colours. Used where the
// terminal's colours are unknown.
std::string FullSgr(Attribute attribute);

// The shortest sequence that turns the colours `from` into `to` (only the
// colour that changes is named). Made once into tables, since it runs for
// every colour change painted.
std::string_view SgrChange(Attribute from, Attribute to);

}  // namespace tintrove
