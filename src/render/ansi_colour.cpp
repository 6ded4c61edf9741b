#include "render/ansi_colour.h"

namespace tintrove {

namespace {

bool InRange(int number, int first) { return number >= first && number <= first + 7; }

}  // namespace

int AnsiToConsoleColour(int number) {
  constexpr int kBright = Attribute::kForegroundIntensity;
  if (InRange(number, 30)) return ansiColourTable[number - 30];
  if (InRange(number, 40)) return ansiColourTable[number - 40];
  if (InRange(number, 90)) return ansiColourTable[number - 90] | kBright;
  if (InRange(number, 100)) return ansiColourTable[number - 100] | kBright;
  return 0;
}

}  // namespace tintrove
