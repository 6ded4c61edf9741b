// The terminal's colour facts from the environment and from terminfo
// through libtinfo. The entry is read by name without touching the
// terminal: setupterm is given no descriptor to query.
#include "platform/terminal_colours.h"

#include <curses.h>
#include <term.h>

#include <cstdlib>

namespace tintrove {
namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

}  // namespace

TerminalEnvironment ReadTerminalEnvironment() {
  return {Environment("COLORTERM"), Environment("TERM")};
}

TerminfoColours LookUpTerminfoColours(const std::string& term) {
  TerminfoColours found;
  if (term.empty()) return found;
  int error = 0;
  // Descriptor -1: the entry is read, and no terminal is asked anything.
  if (setupterm(term.c_str(), -1, &error) != OK) return found;
  // tigetflag and tigetnum take a non-const name in older headers.
  char rgbName[] = "RGB";
  char coloursName[] = "colors";
  found.rgb = tigetflag(rgbName) > 0;
  const int colours = tigetnum(coloursName);
  found.colours = colours > 0 ? colours : 0;
  // Nothing else here uses the entry setupterm made.
  del_curterm(cur_term);
  return found;
}

}  // namespace tintrove
