#include "render/ansi_colour.h"

namespace tintrove {

namespace {

bool InRange(int number, int first) { return number >= first && number <= first + 7; }

bool IsComponent(int value) { return value >= 0 && value <= kMaxColourComponent; }

// The first index of the colour cube and of the grey ramp, the cube's six
// levels per component, and the ramp's first grey and step.
constexpr int kFirstCubeIndex = 16;
constexpr int kFirstGreyIndex = 232;
constexpr int kCubeLevels[6] = {0, 95, 135, 175, 215, 255};
constexpr int kCubeSide = 6;
constexpr int kFirstGrey = 8;
constexpr int kGreyStep = 10;
constexpr int kAnsiColourCount = 16;

}  // namespace

int AnsiToConsoleColour(int number) {
  constexpr int kBright = Attribute::kForegroundIntensity;
  if (InRange(number, 30)) return ansiColourTable[number - 30];
  if (InRange(number, 40)) return ansiColourTable[number - 40];
  if (InRange(number, 90)) return ansiColourTable[number - 90] | kBright;
  if (InRange(number, 100)) return ansiColourTable[number - 100] | kBright;
  return 0;
}

// The "redmean" distance: a squared RGB distance whose red and blue weights
// slide with the pair's mean red, (2 + r/256) dR^2 + 4 dG^2 + (2 + (255 -
// r)/256) dB^2, here scaled by 256 to stay in integers. It follows the eye
// far better than the plain squared distance, which weighs the three
// components alike: green counts most, and a difference in red counts more
// among reds and one in blue more among dark colours. So an azure such as
// (0, 135, 255) goes to bright blue rather than dark cyan, and an orange
// (255, 135, 0) to bright red rather than brown. A full perceptual measure
// (CIELAB) would need floating-point powers per colour for little gain on a
// palette of sixteen; integers also give the same choice on every machine.
// The largest value, 2558 * 255^2, fits an int with room to spare.
int ColourDistance(RgbColour a, RgbColour b) {
  constexpr int kRedBase = 512;
  constexpr int kGreenWeight = 1024;
  constexpr int kBlueBase = 512 + kMaxColourComponent;
  const int meanRed = (a.red + b.red) / 2;
  const int red = a.red - b.red;
  const int green = a.green - b.green;
  const int blue = a.blue - b.blue;
  return (kRedBase + meanRed) * red * red + kGreenWeight * green * green +
         (kBlueBase - meanRed) * blue * blue;
}

int NearestConsoleColour(RgbColour colour) {
  if (!IsComponent(colour.red) || !IsComponent(colour.green) || !IsComponent(colour.blue)) {
    return kNoConsoleColour;
  }
  int nearest = 0;
  int nearestDistance = ColourDistance(colour, kVgaPalette[0]);
  for (int nibble = 1; nibble < 16; ++nibble) {
    const int distance = ColourDistance(colour, kVgaPalette[nibble]);
    if (distance < nearestDistance) {
      nearest = nibble;
      nearestDistance = distance;
    }
  }
  return nearest;
}

RgbColour IndexedColour(int index) {
  if (index < 0 || index >= kIndexedColourCount) return {};
  if (index < kFirstCubeIndex) return kVgaPalette[SwapRedAndBlue(index)];
  if (index < kFirstGreyIndex) {
    const int cube = index - kFirstCubeIndex;
    return {kCubeLevels[cube / (kCubeSide * kCubeSide)], kCubeLevels[cube / kCubeSide % kCubeSide],
            kCubeLevels[cube % kCubeSide]};
  }
  const int grey = kFirstGrey + kGreyStep * (index - kFirstGreyIndex);
  return {grey, grey, grey};
}

int IndexedConsoleColour(int index) {
  if (index < 0 || index >= kIndexedColourCount) return kNoConsoleColour;
  // The first sixteen are the console's own colours, in ANSI order.
  if (index < kAnsiColourCount) return SwapRedAndBlue(index);
  return NearestConsoleColour(IndexedColour(index));
}

}  // namespace tintrove
