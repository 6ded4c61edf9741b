#include "render/ansi_colour.h"

namespace tintrove {
namespace {

constexpr int kIntensity = 0x08;

bool InRange(int number, int first) { return number >= first && number <= first + 7; }

}  // namespace

int AnsiToConsoleColour(int number) {
  if (InRange(number, 30)) return ansiColourTable[number - 30];
  if (InRange(number, 40)) return ansiColourTable[number - 40];
  if (InRange(number, 90)) return ansiColourTable[number - 90] | kIntensity;
  if (InRange(number, 100)) return ansiColourTable[number - 100] | kIntensity;
  return 0;
}

}  // namespace tintrove
