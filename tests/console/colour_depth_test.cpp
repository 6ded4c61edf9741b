// The terminal's colour depth chosen from the switches, the environment
// and terminfo, strongest first, with terminfo read only when the rest
// leaves the depth open; and the names /DEPTH and the Depth key take.
#include "console/colour_depth.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace tintrove {
namespace {

// One environment: the mono switch, the depth asked for (nullopt when none), COLORTERM, TERM, what
// terminfo would answer, the depth expected, and whether terminfo may be read.
struct Environment {
  const char* name;
  bool mono;
  std::optional<ColourDepth> asked;
  const char* colorTerm;
  const char* term;
  TerminfoAnswer terminfo;
  ColourDepth expected;
  // Whether terminfo is to be read at all.
  bool terminfoRead;
};

// Lets GoogleTest name a failing parameter by its case name instead of dumping the struct's bytes.
void PrintTo(const Environment& environment, std::ostream* out) { *out << environment.name; }

constexpr TerminfoAnswer kNoEntry{};
// The first field is true only in kDirect, the one answer that yields Direct; the second is a
// colour count, where 256 yields Indexed256 while 8 and 88 leave Sixteen.
constexpr TerminfoAnswer kEightColours{false, 8};
constexpr TerminfoAnswer k256Colours{false, 256};
constexpr TerminfoAnswer kDirect{true, 16777216};

// Precedence, as the rows show: mono forces Sixteen; then an asked depth wins; then COLORTERM of
// truecolor or 24bit, or a TERM ending in -direct or -truecolor (xterm-direct2 does not count),
// gives Direct without reading terminfo; only after that is terminfo read, and its direct answer
// beats a -256color TERM.
const Environment kEnvironments[] = {
    {"NothingKnown", false, std::nullopt, "", "", kNoEntry, ColourDepth::Sixteen, true},
    {"PlainXterm", false, std::nullopt, "", "xterm", kEightColours, ColourDepth::Sixteen, true},
    {"ColorTermTruecolor", false, std::nullopt, "truecolor", "xterm", kEightColours,
     ColourDepth::Direct, false},
    {"ColorTerm24bit", false, std::nullopt, "24bit", "xterm", kEightColours, ColourDepth::Direct,
     false},
    {"ColorTermOtherWord", false, std::nullopt, "yes", "xterm", kEightColours, ColourDepth::Sixteen,
     true},
    {"TermDirect", false, std::nullopt, "", "xterm-direct", kNoEntry, ColourDepth::Direct, false},
    {"TermTruecolor", false, std::nullopt, "", "konsole-truecolor", kNoEntry, ColourDepth::Direct,
     false},
    {"DirectInTheMiddleOfTerm", false, std::nullopt, "", "xterm-direct2", kNoEntry,
     ColourDepth::Sixteen, true},
    {"TerminfoRgb", false, std::nullopt, "", "mlterm", kDirect, ColourDepth::Direct, true},
    {"Term256color", false, std::nullopt, "", "screen-256color", kNoEntry, ColourDepth::Indexed256,
     true},
    {"Terminfo256Colours", false, std::nullopt, "", "rxvt-unicode", k256Colours,
     ColourDepth::Indexed256, true},
    {"TerminfoRgbBeats256color", false, std::nullopt, "", "xterm-256color", kDirect,
     ColourDepth::Direct, true},
    {"Terminfo88Colours", false, std::nullopt, "", "rxvt", {false, 88}, ColourDepth::Sixteen, true},
    {"AskedSixteenOnATruecolorTerminal", false, ColourDepth::Sixteen, "truecolor", "xterm-direct",
     kDirect, ColourDepth::Sixteen, false},
    {"Asked256", false, ColourDepth::Indexed256, "", "vt100", kNoEntry, ColourDepth::Indexed256,
     false},
    {"AskedDirect", false, ColourDepth::Direct, "", "", kNoEntry, ColourDepth::Direct, false},
    {"MonoBeatsAsked", true, ColourDepth::Direct, "truecolor", "xterm-direct", kDirect,
     ColourDepth::Sixteen, false},
    {"MonoBeatsTheEnvironment", true, std::nullopt, "truecolor", "xterm-256color", kDirect,
     ColourDepth::Sixteen, false},
};

class DepthChoice : public ::testing::TestWithParam<Environment> {};

// The look-up stands in for terminfo, and notes what it was asked.
TerminfoAnswer answer;
std::string askedFor;
bool asked = false;
// Records that it was called and with which TERM, then returns whatever answer the running case
// set; these globals are reset at the top of each test.
TerminfoAnswer FakeTerminfo(std::string_view term) {
  asked = true;
  askedFor = std::string(term);
  return answer;
}

TEST_P(DepthChoice, Rules) {
  const Environment& environment = GetParam();
  answer = environment.terminfo;
  asked = false;
  askedFor.clear();
  ColourDepthClues clues;
  clues.mono = environment.mono;
  clues.asked = environment.asked;
  clues.colorTerm = environment.colorTerm;
  clues.term = environment.term;
  clues.lookUpTerminfo = FakeTerminfo;
  EXPECT_EQ(ChooseColourDepth(clues), environment.expected);
  // Checks the short cuts: rows settled by mono, by the asked depth or by the direct hints must
  // never reach terminfo.
  EXPECT_EQ(asked, environment.terminfoRead);
  if (asked) {
    // When terminfo is read, it is asked for exactly the TERM value.
    EXPECT_EQ(askedFor, environment.term);
  }
}

INSTANTIATE_TEST_SUITE_P(Env, DepthChoice, ::testing::ValuesIn(kEnvironments),
                         [](const auto& info) { return std::string(info.param.name); });

// Accepted names are 16, 256, 24bit and auto, in any case; auto yields nullopt, the same value the
// clues use for no asked depth. Near misses such as 24, a trailing space or truecolor are refused.
TEST(ColourDepthNames, TheSwitchValuesInAnyCase) {
  const struct {
    const char* text;
    bool understood;
    std::optional<ColourDepth> depth;
  } kNames[] = {
      {"16", true, ColourDepth::Sixteen},
      {"256", true, ColourDepth::Indexed256},
      {"24BIT", true, ColourDepth::Direct},
      {"24bit", true, ColourDepth::Direct},
      {"auto", true, std::nullopt},
      {"AUTO", true, std::nullopt},
      {"24", false, std::nullopt},
      {"8", false, std::nullopt},
      {"", false, std::nullopt},
      {"256 ", false, std::nullopt},
      {"truecolor", false, std::nullopt},
  };
  for (const auto& name : kNames) {
    // A value not understood leaves the depth as it was.
    std::optional<ColourDepth> depth = ColourDepth::Indexed256;
    EXPECT_EQ(ParseColourDepth(name.text, depth), name.understood) << name.text;
    // Indexed256 as the starting value makes both outcomes visible: refusals keep it, and auto
    // replaces it with nullopt.
    EXPECT_EQ(depth, name.understood ? name.depth : ColourDepth::Indexed256) << name.text;
  }
}

}  // namespace
}  // namespace tintrove
