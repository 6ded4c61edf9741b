// The Windows console has no terminal database: only the environment is
// read (the console's own colours stay sixteen whatever it says).
#include "platform/terminal_colours.h"

#include <cstdlib>

namespace tintrove {

TerminalEnvironment ReadTerminalEnvironment() {
  TerminalEnvironment environment;
  if (const char* value = std::getenv("COLORTERM")) environment.colorTerm = value;
  if (const char* value = std::getenv("TERM")) environment.term = value;
  return environment;
}

TerminfoColours LookUpTerminfoColours(const std::string& /*term*/) { return {}; }

}  // namespace tintrove
