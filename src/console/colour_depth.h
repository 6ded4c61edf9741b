#pragma once
// The rule that chooses how many colours the terminal shows from
// the switches, the environment and the terminal database, strongest
// first: no colour at all (/MONO) gives the sixteen; a depth asked for
// (/DEPTH, the Depth key) is taken as it is; then direct colour from
// COLORTERM (truecolor, 24bit), a TERM ending in -direct or -truecolor, or
// terminfo's RGB flag; then 256 colours from a TERM containing 256color or
// terminfo's colors of 256 or more; else the sixteen. The terminal itself
// is never asked.
#include <optional>
#include <string_view>

#include "screen/colour.h"

namespace tintrove {

// What terminfo says of TERM: its RGB flag and its colors.
struct TerminfoAnswer {
  bool rgb = false;
  int colours = 0;
};

struct ColourDepthClues {
  bool mono = false;
  // The depth asked for; none is AUTO.
  std::optional<ColourDepth> asked;
  std::string_view colorTerm;
  std::string_view term;
  // Asked only when the switches and the environment leave the depth
  // open: reading the database costs every run that needs it.
  TerminfoAnswer (*lookUpTerminfo)(std::string_view term) = nullptr;
};

ColourDepth ChooseColourDepth(const ColourDepthClues& clues);

// The depth a /DEPTH value or Depth key names: 16, 256, 24BIT (any case);
// AUTO gives none. False when the text names none of these.
bool ParseColourDepth(std::string_view text, std::optional<ColourDepth>& depth);

}  // namespace tintrove
