#include "screen/palette.h"

#include <algorithm>

namespace tintrove {

namespace {

bool IsComponent(int value) { return value >= 0 && value <= Colour::kMaxComponent; }

// The first index of the colour cube and of the grey ramp, the cube's six
// levels per component, and the ramp's first grey and step.
constexpr int kFirstCubeIndex = 16;
constexpr int kFirstGreyIndex = 232;
constexpr int kCubeLevels[6] = {0, 95, 135, 175, 215, 255};
constexpr int kCubeSide = 6;
constexpr int kFirstGrey = 8;
constexpr int kGreyStep = 10;
constexpr int kAnsiColourCount = 16;
constexpr int kConsoleColourCount = 16;

}  // namespace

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
  constexpr int kBlueBase = 512 + Colour::kMaxComponent;
  const int meanRed = (a.red + b.red) / 2;
  const int red = a.red - b.red;
  const int green = a.green - b.green;
  const int blue = a.blue - b.blue;
  return (kRedBase + meanRed) * red * red + kGreenWeight * green * green +
         (kBlueBase - meanRed) * blue * blue;
}

std::optional<Colour> NearestConsoleColour(RgbColour colour) {
  if (!IsComponent(colour.red) || !IsComponent(colour.green) || !IsComponent(colour.blue)) {
    return std::nullopt;
  }
  int nearest = 0;
  int nearestDistance = ColourDistance(colour, kVgaPalette[0]);
  for (int nibble = 1; nibble < kConsoleColourCount; ++nibble) {
    const int distance = ColourDistance(colour, kVgaPalette[nibble]);
    if (distance < nearestDistance) {
      nearest = nibble;
      nearestDistance = distance;
    }
  }
  return Colour::Console(nearest);
}

RgbColour IndexedColour(int index) {
  if (index < 0 || index >= Colour::kIndexCount) return {};
  if (index < kFirstCubeIndex) return kVgaPalette[Colour::FromAnsi(index).Nibble()];
  if (index < kFirstGreyIndex) {
    const int cube = index - kFirstCubeIndex;
    return {kCubeLevels[cube / (kCubeSide * kCubeSide)], kCubeLevels[cube / kCubeSide % kCubeSide],
            kCubeLevels[cube % kCubeSide]};
  }
  const int grey = kFirstGrey + kGreyStep * (index - kFirstGreyIndex);
  return {grey, grey, grey};
}

std::optional<Colour> IndexedConsoleColour(int index) {
  if (index < 0 || index >= Colour::kIndexCount) return std::nullopt;
  // The first sixteen are the console's own colours, in ANSI order.
  if (index < kAnsiColourCount) return Colour::FromAnsi(index);
  return NearestConsoleColour(IndexedColour(index));
}

Colour ConsoleColourOf(Colour colour) {
  switch (colour.GetKind()) {
    case Colour::Kind::Indexed:
      // An index of a Colour is always in range, so there is an answer.
      return *IndexedConsoleColour(colour.Index());
    case Colour::Kind::Rgb:
      return *NearestConsoleColour({colour.Red(), colour.Green(), colour.Blue()});
    case Colour::Kind::Console:
      break;
  }
  return colour;
}

RgbColour RgbOf(Colour colour) {
  switch (colour.GetKind()) {
    case Colour::Kind::Indexed:
      return IndexedColour(colour.Index());
    case Colour::Kind::Rgb:
      return {colour.Red(), colour.Green(), colour.Blue()};
    case Colour::Kind::Console:
      break;
  }
  return kVgaPalette[colour.Nibble()];
}

namespace {

// The cube level nearest to a component: the levels' midpoints are 48,
// 115, 155, 195 and 235.
int NearestCubeStep(int component) {
  if (component < 48) return 0;
  if (component < 115) return 1;
  return (component - 35) / 40;
}

}  // namespace

int NearestCubeOrGreyIndex(RgbColour colour) {
  const int red = NearestCubeStep(colour.red);
  const int green = NearestCubeStep(colour.green);
  const int blue = NearestCubeStep(colour.blue);
  const int cubeIndex = kFirstCubeIndex + kCubeSide * kCubeSide * red + kCubeSide * green + blue;
  // The grey whose level is nearest to the components' mean: levels 8,
  // 18, ... 238, each the middle of its step.
  const int mean = (colour.red + colour.green + colour.blue) / 3;
  const int greyStep = std::clamp((mean - kFirstGrey + kGreyStep / 2) / kGreyStep, 0,
                                  Colour::kIndexCount - kFirstGreyIndex - 1);
  const int greyIndex = kFirstGreyIndex + greyStep;
  return ColourDistance(colour, IndexedColour(greyIndex)) <
                 ColourDistance(colour, IndexedColour(cubeIndex))
             ? greyIndex
             : cubeIndex;
}

}  // namespace tintrove
