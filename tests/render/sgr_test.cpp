// The SGR colour engine: composition of colours, intensity and reverse into
// the console attribute and the renderer's currentAttribute.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "render/ansi_colour.h"
#include "render_fixture.h"

namespace tintrove::testing {
namespace {

struct SgrCase {
  std::uint16_t consoleBefore;
  std::int32_t currentBefore;
  const char* parameters;  // "" is ESC [ m, no parameters
  std::uint16_t consoleAfter;
  std::int32_t currentAfter;
};

using SgrTest = RenderFixture;

TEST_F(SgrTest, ComposesTheAttributeFromTheParameters) {
  const SgrCase cases[] = {
      // The worked examples, from light grey on black.
      {0x07, 0x07, "0;1;33;44", 0x1E, 0x1E},
      {0x07, 0x07, "1", 0x0F, 0x0F},
      {0x07, 0x07, "0;31", 0x04, 0x04},
      {0x07, 0x07, "104", 0x97, 0x97},
      {0x07, 0x07, "0;7", 0x70, 0x70},
      {0x07, 0x07, "31;0", 0x04, 0x04},  // the red stored before the reset is applied
      {0x07, 0x07, "94", 0x09, 0x09},
      // Intensity stays until a reset; a bright background does not.
      {0x0F, 0x0F, "32", 0x0A, 0x0A},
      {0x97, 0x97, "31", 0x14, 0x14},
      // Foreground with intensity: the console keeps its own background.
      {0x97, 0x97, "1;31", 0x9C, 0x1C},
      // Background with intensity: the console keeps its own foreground.
      {0x9C, 0x1C, "1;42", 0x2C, 0x2C},
      // The next full composition starts from currentAttribute, not the console.
      {0x9C, 0x1C, "32", 0x1A, 0x1A},
      // Resets.
      {0x1E, 0x1E, "", 0x07, 0x07},
      {0x1E, 0x1E, "0", 0x07, 0x07},
      // Blink and the other unknown numbers are ignored.
      {0x1E, 0x1E, "5", 0x1E, 0x1E},
      {0x07, 0x07, "5;44", 0x17, 0x17},
      {0x1E, 0x1E, "38;5;196", 0x1E, 0x1E},
      {0x1E, 0x1E, "-31;-1", 0x1E, 0x1E},
      {0x07, 0x07, "0;1;5;33;44", 0x1E, 0x1E},
      // 2 cancels only a 1 of the same command.
      {0x0F, 0x0F, "2", 0x0F, 0x0F},
      {0x07, 0x07, "1;2;33", 0x06, 0x06},
      {0x0F, 0x0F, "1;2;33", 0x0E, 0x0E},
      // A later colour of the same kind wins.
      {0x07, 0x07, "31;32;41;45", 0x52, 0x52},
      {0x07, 0x07, "97;107", 0xFF, 0xFF},
      // Reverse: the old foreground, intensity included, becomes the
      // background and the foreground black; twice gives black on black.
      {0x07, 0x07, "7", 0x70, 0x70},
      {0x70, 0x70, "7", 0x00, 0x00},
      {0x0C, 0x0C, "7", 0xC0, 0xC0},
      {0x07, 0x07, "7;31", 0x74, 0x74},
      // Kept nibbles lose their intensity unless this command or the
      // current attribute brings it.
      {0xF9, 0xF9, "44", 0x19, 0x19},
      {0x97, 0x97, "1", 0x9F, 0x9F},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("ESC [ ") + c.parameters + "m");
    SetTextAttribute(c.consoleBefore);
    TheRenderer().currentAttribute = c.currentBefore;
    CsiCommand command;
    command.finalByte = 'm';
    ParseCsiParameters(c.parameters, command);
    TheRenderer().ExecuteSgr(command);
    EXPECT_EQ(console.Attribute(), c.consoleAfter);
    EXPECT_EQ(TheRenderer().currentAttribute, c.currentAfter);
  }
}

TEST_F(SgrTest, TextTakesTheComposedColours) {
  Render("\033[0;1;33;44mA\033[0mB\033[7mC");
  EXPECT_EQ(console.CellAt(1, 1), (Cell{U'A', 0x1E}));
  EXPECT_EQ(console.CellAt(2, 1), (Cell{U'B', 0x07}));
  EXPECT_EQ(console.CellAt(3, 1), (Cell{U'C', 0x70}));
}

TEST_F(SgrTest, CurrentAttributeIsReadFromTheConsoleAtEveryInput) {
  Render("\033[1;31m");
  SetTextAttribute(0x20);
  Render("\033[34mX");
  // Composed from the console's 0x20, not from the 0x0C the first input left.
  EXPECT_EQ(console.CellAt(1, 1), (Cell{U'X', 0x21}));
}

TEST_F(SgrTest, TranslationResetsTheConsoleBeforeTheColourIsSet) {
  settings.translateCodes = 1;
  Render("\033[44m\033[1;31m");
  // currentAttribute composes from the blue background; the console, reset
  // to 7 by the translation line, keeps its black background.
  EXPECT_EQ(TheRenderer().currentAttribute, 0x1C);
  EXPECT_EQ(console.Attribute(), 0x0C);
}

TEST_F(SgrTest, MonoSettingIgnoresColourCommands) {
  settings.colour = 0;
  Render("\033[1;33;44mA");
  EXPECT_EQ(console.CellAt(1, 1), (Cell{U'A', 0x07}));
  EXPECT_EQ(TheRenderer().currentAttribute, 0x07);
}

TEST(AnsiToConsoleColour, MapsTheFourRangesAndNothingElse) {
  const int ansiOrder[8] = {0, 4, 2, 6,
                            1, 5, 3, 7};  // black red green yellow blue magenta cyan white
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(AnsiToConsoleColour(30 + i), ansiOrder[i]) << 30 + i;
    EXPECT_EQ(AnsiToConsoleColour(40 + i), ansiOrder[i]) << 40 + i;
    EXPECT_EQ(AnsiToConsoleColour(90 + i), ansiOrder[i] | 8) << 90 + i;
    EXPECT_EQ(AnsiToConsoleColour(100 + i), ansiOrder[i] | 8) << 100 + i;
  }
  for (int outside : {0, 29, 38, 39, 48, 89, 98, 99, 108, -31}) {
    EXPECT_EQ(AnsiToConsoleColour(outside), 0) << outside;
  }
}

}  // namespace
}  // namespace tintrove::testing
