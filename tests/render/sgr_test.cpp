// The SGR colour engine: composition of colours, intensity, blink and
// reverse into the console attribute and the renderer's currentAttribute,
// and the table of what each SGR number means.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "render/sgr_codes.h"
#include "render_fixture.h"
#include "screen/attribute.h"
#include "screen/colour.h"

namespace tintrove::testing {
namespace {

struct SgrCase {
  std::uint16_t consoleBefore;
  std::int32_t currentBefore;
  const char* parameters;  // "" is ESC [ m, no parameters
  std::uint16_t consoleAfter;
  std::int32_t currentAfter;
};

struct SequenceCase {
  bool iceColours;
  std::uint16_t start;
  std::vector<std::string> commands;  // one input, each as ESC [ text m
  std::uint16_t after;                // console and currentAttribute alike
};

class SgrTest : public RenderFixture {
 protected:
  // The renderer's state as an input would start from `attribute` (the
  // console is left alone, so a case can make the two differ).
  void StartInputAt(std::int32_t attribute, bool iceColours = false) {
    Renderer& renderer = TheRenderer();
    renderer.currentAttribute = Attribute::FromWord(static_cast<std::uint16_t>(attribute));
    renderer.inputOptions.iceColours = iceColours;
    renderer.intensityOn = (attribute & 0x08) != 0;
    renderer.blinkOn = iceColours && (attribute & 0x80) != 0;
  }

  // Renders the commands, each as ESC [ text m, as one input from a console
  // at `start`; the scanner parses them as for any file.
  void RenderCommands(std::uint16_t start, const std::vector<std::string>& commands,
                      bool iceColours = false) {
    SetTextAttribute(start);
    std::string input;
    for (const auto& command : commands) input += "\033[" + command + "m";
    std::vector<char> text(input.begin(), input.end());
    text.push_back('\0');
    InputOptions options;
    options.iceColours = iceColours;
    TheRenderer().RenderInput(text.data(), input.size(), options);
  }

  // Renders every case as one input and checks that the console and
  // currentAttribute both end at its `after`.
  void CheckSequences(const std::vector<SequenceCase>& cases) {
    for (const auto& c : cases) {
      std::string trace = c.iceColours ? "iCE colours:" : "no iCE colours:";
      for (const auto& command : c.commands) trace += " ESC [ " + command + "m";
      SCOPED_TRACE(trace);
      RenderCommands(c.start, c.commands, c.iceColours);
      EXPECT_EQ(console.Attribute(), c.after);
      EXPECT_EQ(TheRenderer().currentAttribute.Word(), c.after);
    }
  }
};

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
      // Intensity stays until a reset.
      {0x0F, 0x0F, "32", 0x0A, 0x0A},
      // A foreground keeps the whole background, bright bit included
      // (this once gave 0x14, dropping the bright background, and 1;31
      // left currentAttribute at 0x1C).
      {0x97, 0x97, "31", 0x94, 0x94},
      {0x97, 0x97, "1;31", 0x9C, 0x9C},
      // Foreground with intensity: the console keeps its own background.
      {0x17, 0x97, "1;31", 0x1C, 0x9C},
      // Background with intensity: the console keeps its own foreground.
      {0x9C, 0x1C, "1;42", 0x2C, 0x2C},
      // The next full composition starts from currentAttribute, not the console.
      {0x9C, 0x1C, "32", 0x1A, 0x1A},
      // Resets.
      {0x1E, 0x1E, "", 0x07, 0x07},
      {0x1E, 0x1E, "0", 0x07, 0x07},
      // Blink (without iCE colours) and the other unknown numbers are ignored.
      {0x1E, 0x1E, "5", 0x1E, 0x1E},
      {0x07, 0x07, "5;44", 0x17, 0x17},
      {0x1E, 0x1E, "4;39;49;25", 0x1E, 0x1E},
      // Once ignored, now an extended colour: red, brightened by the
      // intensity the attribute carries.
      {0x1E, 0x1E, "38;5;196", 0x1C, 0x1C},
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
      // A reset reaches the console before anything that keeps one of the
      // console's own nibbles or bits: here the background after the reset
      // is black, the foreground light grey, intensity already off.
      {0x1F, 0x1F, "0;1;33", 0x0E, 0x0E},
      {0x2C, 0x2C, "0;1;44", 0x1F, 0x1F},
      {0x1F, 0x1F, "0;22", 0x07, 0x07},
      {0x1F, 0x1F, "0;2;4", 0x07, 0x07},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("ESC [ ") + c.parameters + "m");
    SetTextAttribute(c.consoleBefore);
    StartInputAt(c.currentBefore);
    CsiCommand command;
    command.finalByte = 'm';
    ParseCsiParameters(c.parameters, command, kMaxSgrParameters);
    TheRenderer().ExecuteSgr(command);
    EXPECT_EQ(console.Attribute(), c.consoleAfter);
    EXPECT_EQ(TheRenderer().currentAttribute.Word(), c.currentAfter);
  }
}

struct CommandCase {
  std::uint16_t start;
  const char* parameters;
  std::uint16_t after;  // console and currentAttribute alike
};

TEST_F(SgrTest, ExtendedColoursAreOneColourEach) {
  const CommandCase cases[] = {
      // 256-colour indexes: 0-15 are the ANSI colours, and the 5 and the 1
      // of 48;5;1 are neither blink nor intensity.
      {0x07, "38;5;1", 0x04},
      {0x07, "48;5;1", 0x47},
      {0x07, "38;5;9", 0x0C},
      {0x07, "48;5;12", 0x97},
      // The cube and the grey ramp go to the nearest console colour; a
      // bright one is a bright foreground or background.
      {0x07, "38;5;196", 0x04},
      {0x07, "38;5;21", 0x01},
      {0x07, "48;5;226", 0xE7},
      {0x10, "38;5;238", 0x18},
      {0x10, "38;5;244", 0x17},
      // RGB; black is a colour, not a reset.
      {0x17, "38;2;0;0;0", 0x10},
      {0x07, "38;2;255;255;85", 0x0E},
      {0x07, "48;2;0;0;170", 0x17},
      // The ':' forms, with and without the colour-space number, which is
      // skipped only when four numbers follow the 2.
      {0x07, "38:5:196", 0x04},
      {0x07, "38:2::255:0:0", 0x04},
      {0x07, "38:2:0:85:255:255", 0x0B},
      {0x07, "38:2:85:255:255", 0x0B},
      // Both planes in one command, and fields after the fifth.
      {0x07, "38;2;255;0;0;48;2;0;0;170", 0x14},
      {0x07, "38:5:2;48:5:4", 0x12},
      {0x07, "0;1;5;33;44;31", 0x1C},
      {0x07, "30;31;32;33;34;35;36", 0x03},
      // Missing numbers read as 0.
      {0x07, "38;5", 0x00},
      {0x07, "38;2", 0x00},
      {0x07, "38;2;255", 0x04},
      {0x17, "48:5", 0x07},
      // An unknown selector takes only the 38 or 48 (the selector is then
      // a code of its own: here a 1), or in the ':' form its whole group.
      {0x07, "48;1;31", 0x0C},
      {0x07, "38:1:31;32", 0x02},
      // Out of range: the fields are taken, the colour stays.
      {0x07, "38;5;256", 0x07},
      {0x07, "38;5;-1", 0x07},
      {0x07, "38;2;256;0;0;32", 0x02},
      // Intensity brightens an extended foreground as it does 30-37.
      {0x07, "1;38;5;1", 0x0C},
      // ':' fields belong to the number before them and are never codes.
      {0x07, "4:1", 0x07},
      {0x07, "31:1", 0x04},
      {0x07, "1:32", 0x0F},
      {0x07, "38;5;1:7", 0x04},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("ESC [ ") + c.parameters + "m");
    RenderCommands(c.start, {c.parameters});
    EXPECT_EQ(console.Attribute(), c.after);
    EXPECT_EQ(TheRenderer().currentAttribute.Word(), c.after);
  }
}

TEST_F(SgrTest, BlinkGivesABrightBackgroundOnlyWithIceColours) {
  CheckSequences({
      {true, 0x07, {"5"}, 0x87},
      {false, 0x07, {"5"}, 0x07},
      {true, 0x07, {"6"}, 0x87},
      {true, 0x07, {"5;44"}, 0x97},
      {false, 0x07, {"5;44"}, 0x17},
      {true, 0x07, {"44;5"}, 0x97},
      // Blink stays for later backgrounds, and keeps the background of a
      // later foreground, until 25 or 0.
      {true, 0x07, {"5", "44"}, 0x97},
      {false, 0x07, {"5", "44"}, 0x17},
      {true, 0x07, {"5", "31"}, 0x84},
      {true, 0x07, {"5", "41;33"}, 0xC6},
      {true, 0x07, {"5", "1;42"}, 0xAF},
      {true, 0x07, {"5", "44", "25"}, 0x17},
      {true, 0x07, {"5", "44", "25", "42"}, 0x27},
      {true, 0x07, {"5", "0"}, 0x07},
      {true, 0x07, {"5", "0", "44"}, 0x17},
      // An input that starts on a bright background starts blinking.
      {true, 0x97, {"42"}, 0xA7},
      {false, 0x97, {"42"}, 0x27},
      // Under iCE colours 25 also ends an aixterm bright background; without
      // them it has nothing to end.
      {true, 0x07, {"104", "25"}, 0x17},
      {false, 0x07, {"104", "25"}, 0x97},
  });
}

TEST_F(SgrTest, ABlinkAfterAResetBrightensTheResetBackground) {
  CheckSequences({
      {true, 0x1F, {"0;5"}, 0x87},
      {true, 0x9F, {"0;25"}, 0x07},
      {true, 0x1F, {"0;5;1"}, 0x8F},
  });
}

TEST_F(SgrTest, AColourChangesOnlyThePlaneItNames) {
  CheckSequences({
      // 90-97 are bright once; intensity sticks only after a 1.
      {false, 0x07, {"94", "32"}, 0x02},
      {false, 0x07, {"38;5;9", "32"}, 0x02},
      {false, 0x07, {"38;5;238", "31"}, 0x04},
      {false, 0x07, {"1", "94", "32"}, 0x0A},
      {false, 0x07, {"94", "1;32"}, 0x0A},
      // A foreground keeps the whole background, a background the whole
      // foreground.
      {false, 0x97, {"31"}, 0x94},
      {false, 0x97, {"1;31"}, 0x9C},
      {false, 0x07, {"104", "31"}, 0x94},
      {false, 0x07, {"104", "42"}, 0x27},
      {false, 0x07, {"94", "44"}, 0x19},
      // 22 turns intensity off, the foreground's bright bit included; 2
      // cancels only a 1 of its own command.
      {false, 0x07, {"1;31", "22"}, 0x04},
      {false, 0x07, {"1;31", "22", "32"}, 0x02},
      {false, 0x0F, {"22", "31"}, 0x04},
      {false, 0x07, {"94", "22"}, 0x01},
      {false, 0x07, {"1;31;22"}, 0x04},
      {false, 0x07, {"1;22"}, 0x07},
      {false, 0x07, {"22;1"}, 0x0F},
      {false, 0x07, {"1", "2"}, 0x0F},
      // After a reverse intensity does not stick; the bright background it
      // made from a bright foreground stays with a later foreground (which
      // once dropped it: 0x74).
      {false, 0x07, {"1;33", "7", "44"}, 0x10},
      {false, 0x07, {"1;37", "7", "31"}, 0xF4},
  });
}

TEST_F(SgrTest, TheUsualFormsEndAsTheirGeneralReadingDoes) {
  // The forms nearly every picture is made of are carried out in one step;
  // a 4 (underline, which does nothing here) after them sends the same
  // command through the general reading. Both must leave the console, the
  // attribute and the intensity and blink states alike, as the colours
  // after them show.
  const char* const usualForms[] = {
      "40",    "0",     "1",       "93",      "104",     "0;31",    "0;44",    "0;97",
      "31;40", "44;37", "0;31;40", "1;97;41", "0;45;33", "1;30;47", "1;40;36", "0;103;92"};
  const std::vector<std::string> after = {"32", "41", "5", "33", "0;44", "37"};
  for (const bool ice : {false, true}) {
    for (const std::uint16_t start : {0x07, 0x0F, 0x97, 0x1E, 0xF9, 0x8C}) {
      for (const char* form : usualForms) {
        SCOPED_TRACE(std::string("ESC [ ") + form + "m from " + std::to_string(start) +
                     (ice ? " with iCE colours" : ""));
        for (std::size_t shown = 0; shown <= after.size(); ++shown) {
          std::vector<std::string> usual = {form};
          std::vector<std::string> general = {std::string(form) + ";4"};
          usual.insert(usual.end(), after.begin(), after.begin() + shown);
          general.insert(general.end(), after.begin(), after.begin() + shown);
          RenderCommands(start, general, ice);
          const std::uint16_t consoleExpected = console.Attribute();
          const std::uint16_t currentExpected = TheRenderer().currentAttribute.Word();
          RenderCommands(start, usual, ice);
          EXPECT_EQ(console.Attribute(), consoleExpected) << shown << " commands after";
          EXPECT_EQ(TheRenderer().currentAttribute.Word(), currentExpected)
              << shown << " commands after";
        }
      }
    }
  }
}

// The rules for classic art (0, 1, 2, 30-37, 40-47 and numbers that do
// nothing) as they stood before extended colours, iCE colours and the
// one-plane masks: each result below must stay what it was.
struct ClassicState {
  int console = 7;
  int current = 7;
};

void ClassicSgr(ClassicState& state, const std::vector<int>& params) {
  if (params.empty()) {
    state = {};
    return;
  }
  bool intensity = false;
  int foreground = -1;
  int background = -1;
  for (int p : params) {
    if (p == 0) {
      state = {};
      intensity = false;
    } else if (p == 1 || p == 2) {
      intensity = p == 1;
    } else if (p >= 30 && p <= 37) {
      foreground = Colour::FromAnsi(p - 30).Nibble();
    } else if (p >= 40 && p <= 47) {
      background = Colour::FromAnsi(p - 40).Nibble() << 4;
    }
  }
  const int m = state.current;
  const int h = (intensity || (m & 0x08)) ? 0x08 : 0;
  if (foreground >= 0 && background >= 0) {
    state.current = state.console = background | foreground | h;
  } else if (foreground >= 0) {
    state.current = (m & 0x70) | foreground | h;
    state.console = intensity ? (state.console & 0xF0) | foreground | 0x08 : state.current;
  } else if (background >= 0) {
    state.current = (m & 0x07) | background | h;
    state.console = intensity ? (state.console & 0x0F) | background | 0x08 : state.current;
  } else if (intensity) {
    state.current = state.console = m | 0x08;
  }
}

TEST_F(SgrTest, ClassicArtDrawsAsBefore) {
  constexpr std::array kClassicNumbers = {0,  1,  2,  4,  5,  8,  30, 31, 32, 33, 34, 35,
                                          36, 37, 40, 41, 42, 43, 44, 45, 46, 47, 39, 49};
  std::mt19937 random(20240607);  // fixed: the same commands on every run
  std::uniform_int_distribution<std::size_t> pick(0, kClassicNumbers.size() - 1);
  std::uniform_int_distribution<int> length(0, kMaxCsiParameters);
  std::uniform_int_distribution<int> start(0x00, 0x7F);  // classic art makes no bright background
  for (int input = 0; input < 50; ++input) {
    const int first = start(random);
    ClassicState expected{first, first};
    SetTextAttribute(static_cast<std::uint16_t>(expected.console));
    StartInputAt(expected.current);
    for (int step = 0; step < 8; ++step) {
      std::vector<int> params(static_cast<std::size_t>(length(random)));
      CsiCommand command;
      command.finalByte = 'm';
      std::string text;
      for (int& p : params) {
        p = kClassicNumbers[pick(random)];
        command.params[command.paramCount++] = p;
        text += std::to_string(p) + ";";
      }
      SCOPED_TRACE("input " + std::to_string(input) + ", ESC [ " + text + "m");
      ClassicSgr(expected, params);
      TheRenderer().ExecuteSgr(command);
      ASSERT_EQ(console.Attribute(), expected.console);
      ASSERT_EQ(TheRenderer().currentAttribute.Word(), expected.current);
    }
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
  EXPECT_EQ(TheRenderer().currentAttribute.Word(), 0x1C);
  EXPECT_EQ(console.Attribute(), 0x0C);
}

TEST_F(SgrTest, MonoSettingIgnoresColourCommands) {
  settings.colour = 0;
  Render("\033[1;33;44mA");
  EXPECT_EQ(console.CellAt(1, 1), (Cell{U'A', 0x07}));
  EXPECT_EQ(TheRenderer().currentAttribute.Word(), 0x07);
}

TEST(SgrTable, MapsTheFourColourRangesAndNothingElse) {
  using sgr::MeaningOf;
  using sgr::SgrKind;
  const int ansiOrder[8] = {0, 4, 2, 6,
                            1, 5, 3, 7};  // black red green yellow blue magenta cyan white
  for (int i = 0; i < 8; ++i) {
    const Colour plain = Colour::Console(ansiOrder[i]);
    const Colour bright = Colour::Console(ansiOrder[i] | 8);
    EXPECT_EQ(MeaningOf(30 + i).kind, SgrKind::Foreground) << 30 + i;
    EXPECT_EQ(MeaningOf(30 + i).colour, plain) << 30 + i;
    EXPECT_EQ(MeaningOf(40 + i).kind, SgrKind::Background) << 40 + i;
    EXPECT_EQ(MeaningOf(40 + i).colour, plain) << 40 + i;
    EXPECT_EQ(MeaningOf(90 + i).kind, SgrKind::Foreground) << 90 + i;
    EXPECT_EQ(MeaningOf(90 + i).colour, bright) << 90 + i;
    EXPECT_EQ(MeaningOf(100 + i).kind, SgrKind::Background) << 100 + i;
    EXPECT_EQ(MeaningOf(100 + i).colour, bright) << 100 + i;
  }
  for (int outside : {29, 38, 39, 48, 49, 89, 98, 99, 108, -31}) {
    const sgr::SgrMeaning meaning = MeaningOf(outside);
    EXPECT_NE(meaning.kind, SgrKind::Foreground) << outside;
    EXPECT_NE(meaning.kind, SgrKind::Background) << outside;
  }
}

}  // namespace
}  // namespace tintrove::testing
