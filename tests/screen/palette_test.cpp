// The palette: the nearest console colour to any RGB colour, the RGB
// colours of the 256-colour indexes, and any colour reduced to the
// console's sixteen.
#include "screen/palette.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "screen/colour_printing.h"

namespace tintrove {
namespace {

TEST(NearestConsoleColour, FindsEveryVgaColourAsItself) {
  for (int nibble = 0; nibble < 16; ++nibble) {
    EXPECT_EQ(NearestConsoleColour(kVgaPalette[nibble]), Colour::Console(nibble)) << nibble;
  }
}

TEST(NearestConsoleColour, WeighsTheComponentsAsTheEyeDoes) {
  // Where the plain squared distance would pick the dark colour (cyan 3,
  // brown 6), the redmean weights pick the hue the eye sees.
  EXPECT_EQ(NearestConsoleColour({0, 135, 255}), Colour::Console(9));
  EXPECT_EQ(NearestConsoleColour({255, 135, 0}), Colour::Console(12));
  // Pure primaries stay with the plain colours; yellow is bright.
  EXPECT_EQ(NearestConsoleColour({255, 0, 0}), Colour::Console(4));
  EXPECT_EQ(NearestConsoleColour({0, 0, 255}), Colour::Console(1));
  EXPECT_EQ(NearestConsoleColour({255, 255, 0}), Colour::Console(14));
  EXPECT_EQ(NearestConsoleColour({128, 128, 128}), Colour::Console(7));
  EXPECT_EQ(NearestConsoleColour({68, 68, 68}), Colour::Console(8));
}

TEST(NearestConsoleColour, NamesNothingOutOfRange) {
  EXPECT_EQ(NearestConsoleColour({256, 0, 0}), std::nullopt);
  EXPECT_EQ(NearestConsoleColour({0, -1, 0}), std::nullopt);
  EXPECT_EQ(NearestConsoleColour({0, 0, 1000}), std::nullopt);
  EXPECT_EQ(IndexedConsoleColour(-1), std::nullopt);
  EXPECT_EQ(IndexedConsoleColour(256), std::nullopt);
}

TEST(IndexedColour, CoversTheAnsiColoursTheCubeAndTheGreyRamp) {
  // 0-15 in ANSI order: black red green yellow blue magenta cyan white, then
  // the bright ones.
  const int consoleOrder[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int index = 0; index < 16; ++index) {
    EXPECT_EQ(IndexedConsoleColour(index), Colour::Console(consoleOrder[index])) << index;
    EXPECT_EQ(IndexedColour(index), kVgaPalette[consoleOrder[index]]) << index;
  }
  const std::pair<int, RgbColour> cases[] = {
      {16, {0, 0, 0}},        {21, {0, 0, 255}}, {67, {95, 135, 175}},   {196, {255, 0, 0}},
      {231, {255, 255, 255}}, {232, {8, 8, 8}},  {244, {128, 128, 128}}, {255, {238, 238, 238}},
  };
  for (const auto& [index, colour] : cases) {
    EXPECT_EQ(IndexedColour(index), colour) << index;
  }
}

TEST(ConsoleColourOf, ReducesEveryKindToTheNearestOfTheSixteen) {
  for (int nibble = 0; nibble < 16; ++nibble) {
    EXPECT_EQ(ConsoleColourOf(Colour::Console(nibble)), Colour::Console(nibble)) << nibble;
  }
  const std::pair<Colour, Colour> cases[] = {
      // Indexes 0-15 are the ANSI colours themselves, the cube and the
      // ramp the nearest console colour.
      {Colour::Indexed(1), colours::kRed},
      {Colour::Indexed(12), colours::kBrightBlue},
      {Colour::Indexed(196), colours::kRed},
      {Colour::Indexed(226), colours::kYellow},
      {Colour::Indexed(238), colours::kDarkGrey},
      {Colour::Indexed(244), colours::kLightGrey},
      {Colour::Rgb(0, 0, 0), colours::kBlack},
      {Colour::Rgb(0, 135, 255), colours::kBrightBlue},
      {Colour::Rgb(255, 135, 0), colours::kBrightRed},
      {Colour::Rgb(85, 255, 255), colours::kBrightCyan},
  };
  for (const auto& [colour, console] : cases) {
    EXPECT_EQ(ConsoleColourOf(colour), console) << ::testing::PrintToString(colour);
  }
}

// Every colour of the cube and the ramp comes back as itself, so a
// terminal of 256 colours shows them exactly.
TEST(NearestCubeOrGrey, FindsEachCubeAndRampColourAsItself) {
  for (int index = 16; index < 256; ++index) {
    EXPECT_EQ(IndexedColour(NearestCubeOrGreyIndex(IndexedColour(index))), IndexedColour(index))
        << index;
  }
}

TEST(NearestCubeOrGrey, TakesTheCubeOrRampWhicheverIsNearer) {
  const std::pair<RgbColour, int> cases[] = {
      {{0, 0, 0}, 16},        {{255, 255, 255}, 231}, {{128, 128, 128}, 244}, {{3, 3, 3}, 16},
      {{10, 10, 10}, 232},    {{200, 100, 0}, 166},   {{114, 200, 0}, 76},    {{170, 85, 0}, 130},
      {{240, 240, 240}, 255}, {{0, 0, 255}, 21},
  };
  for (const auto& [colour, index] : cases) {
    EXPECT_EQ(NearestCubeOrGreyIndex(colour), index)
        << colour.red << "," << colour.green << "," << colour.blue;
  }
}

TEST(RgbOf, GivesEveryKindItsComponents) {
  EXPECT_EQ(RgbOf(colours::kBrown), (RgbColour{170, 85, 0}));
  EXPECT_EQ(RgbOf(Colour::Indexed(196)), (RgbColour{255, 0, 0}));
  EXPECT_EQ(RgbOf(Colour::Indexed(232)), (RgbColour{8, 8, 8}));
  EXPECT_EQ(RgbOf(Colour::Rgb(1, 2, 3)), (RgbColour{1, 2, 3}));
}

}  // namespace
}  // namespace tintrove
