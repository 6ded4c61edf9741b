#pragma once
// What the environment and the terminal database say about the colours
// the terminal shows: the facts the colour depth is chosen from. Nothing
// is asked of the terminal itself.
#include <string>

namespace tintrove {

// COLORTERM and TERM as the environment gives them (empty when unset).
struct TerminalEnvironment {
  std::string colorTerm;
  std::string term;
};

TerminalEnvironment ReadTerminalEnvironment();

// The terminal database's entry for a terminal type: its RGB flag (direct
// colour) and its number of colours. A failed look-up, and a system with
// no terminal database (Windows), give no RGB and 0 colours.
struct TerminfoColours {
  bool rgb = false;
  int colours = 0;
};

TerminfoColours LookUpTerminfoColours(const std::string& term);

}  // namespace tintrove
