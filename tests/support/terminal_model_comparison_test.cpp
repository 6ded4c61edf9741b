// The terminal-versus-model comparison that the console and end-to-end
// tests rest on: it must see a difference in any one cell's glyph,
// foreground or background, translate the console's colour order, and say
// where the difference is.
#include "support/terminal_model_comparison.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace tintrove::testing_support {
namespace {

// Three cells: 'A' blue on red, then "BC" bright white on black. The
// console counts blue 1 and red 4, so blue on red is 0x41 there and
// ANSI 34 on 41 on the terminal.
constexpr const char* kShown = "\x1b[34;41mA\x1b[97;40mBC";

ModelScreen ShownModel() {
  return ModelScreen{3, 1, {Cell{U'A', 0x41}, Cell{U'B', 0x0F}, Cell{U'C', 0x0F}}};
}

struct ComparisonCase {
  const char* name;
  std::function<void(ModelScreen&)> change;
  // Empty: the comparison succeeds; otherwise its message holds this.
  std::string message;
};

TEST(TerminalVsModel, FindsEveryKindOfDifference) {
  VirtualTerminal terminal(3, 1);
  terminal.Feed(kShown);
  const ComparisonCase cases[] = {
      {"same", [](ModelScreen&) {}, ""},
      {"glyph", [](ModelScreen& m) { m.cells[1].glyph = U'x'; },
       "column 2, row 1: model 'x' U+0078 fg 15 bg 0 (attribute 000F), terminal 'B' U+0042 fg 15 "
       "bg 0"},
      {"foreground", [](ModelScreen& m) { m.cells[0].attribute = 0x44; },
       "column 1, row 1: model 'A' U+0041 fg 1 bg 1"},
      {"background", [](ModelScreen& m) { m.cells[2].attribute = 0x8F; }, "column 3, row 1"},
      {"bits above the colours", [](ModelScreen& m) { m.cells[0].attribute = 0x141; }, ""},
      {"every cell",
       [](ModelScreen& m) {
         for (Cell& c : m.cells) c.glyph = U'Z';
       },
       "3 of 3 cells differ"},
      {"size",
       [](ModelScreen& m) {
         m = ModelScreen{3, 2, std::vector<Cell>(6)};
       },
       "the terminal is 3x1, the model 3x2"},
  };
  for (const ComparisonCase& c : cases) {
    ModelScreen model = ShownModel();
    c.change(model);
    const ::testing::AssertionResult result = CompareTerminalWithModel(terminal, model);
    if (c.message.empty()) {
      EXPECT_TRUE(result) << c.name;
    } else {
      EXPECT_FALSE(result) << c.name;
      EXPECT_NE(std::string(result.message()).find(c.message), std::string::npos)
          << c.name << ": " << result.message();
    }
  }
}

TEST(TerminalVsModel, ShowsBothRowsOfADifference) {
  VirtualTerminal terminal(3, 1);
  terminal.Feed(kShown);
  ModelScreen model = ShownModel();
  model.cells[2].glyph = U'░';
  const std::string message = CompareTerminalWithModel(terminal, model).message();
  EXPECT_NE(message.find("row 1 in the model:    |AB░|"), std::string::npos) << message;
  EXPECT_NE(message.find("row 1 on the terminal: |ABC|"), std::string::npos) << message;
}

TEST(TerminalVsModel, PastNarrowModelOnlyDefaultBlanksIfAsked) {
  VirtualTerminal terminal(5, 1);
  terminal.Feed(kShown);
  EXPECT_FALSE(CompareTerminalWithModel(terminal, ShownModel()));
  EXPECT_TRUE(CompareTerminalWithModel(terminal, ShownModel(), BeyondTheModel::DefaultBlanks));
  // A coloured blank, then a letter in default colours.
  terminal.Feed("\x1b[0;44m \x1b[mx");
  const ::testing::AssertionResult result =
      CompareTerminalWithModel(terminal, ShownModel(), BeyondTheModel::DefaultBlanks);
  EXPECT_FALSE(result);
  const std::string message = result.message();
  EXPECT_NE(message.find("2 of 5 cells differ"), std::string::npos) << message;
  EXPECT_NE(message.find("column 4, row 1: right of the model, a blank in default colours, "
                         "terminal ' ' U+0020 fg default bg 4"),
            std::string::npos)
      << message;
  EXPECT_NE(message.find("column 5, row 1: right of the model, a blank in default colours, "
                         "terminal 'x' U+0078 fg default bg default"),
            std::string::npos)
      << message;
}

TEST(PaletteIndex, SwapsRedAndBlueAndKeepsIntensity) {
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int colour = 0; colour < 16; ++colour) {
    EXPECT_EQ(PaletteIndex(colour), expected[colour]) << colour;
  }
}

}  // namespace
}  // namespace tintrove::testing_support
