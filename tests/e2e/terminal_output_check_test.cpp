// The strict output check lets through exactly what the program sends and
// stops everything else; without this a check that passed everything would
// make the whole end-to-end suite prove nothing.
#include "e2e/terminal_output_check.h"

#include <gtest/gtest.h>

#include <string>

namespace tintrove::e2e {
namespace {

// One parameterised case: the name gtest shows, the bytes handed to the check, and whether the
// report must come back with an empty problem.
struct Sample {
  const char* name;
  std::string bytes;
  bool accepted;
};

// gtest prints a failing parameter with this overload, so a failure shows the case's name rather
// than its raw bytes, which would themselves put control codes on the test's own terminal.
void PrintTo(const Sample& sample, std::ostream* out) { *out << sample.name; }

// Each rejected case carries one thing the check must stop, such as a sequence the program never
// makes, a wrong parameter or a malformed byte. The screen is 80 by 24 here, so row 25 is off the
// screen and a region of 1;24 covers every row.
const Sample kSamples[] = {
    {"StartAndLeave", "\x1b[6n\r\r\n\x1b[22;0t\x18\x1b[0m\x1b[?25h\x1b[23;0t", true},
    {"LeaveCutsATitle", "\x1b]2;File 1:  a\x18\x1b[0m\x1b[?25h\x1b[23;0t", true},
    {"PaintedArt",
     "\x1b[1;1H\x1b[0;93;44m\xe2\x96\x88"
     "A\x1b[31m\x1b[31;100m\x1b[2J\r\n\a",
     true},
    {"CleanTitle", "\x1b]2;File 1:  \xe2\x86\x90.ans  (1 bytes)\a", true},
    {"BreakCutsASequence", "\x1b[2\x18\x1b[0;37;40mCtrl+Break\r\n", true},
    {"BreakCutsACharacter", "\xe2\x96\x18\x1b[0;37;40m", true},
    {"OtherOsc", "\x1b]0;pwned\a", false},
    {"ControlInTitle", "\x1b]2;a\x1b]0;b\a", false},
    {"C1InTitle",
     "\x1b]2;a\xc2\x9b"
     "31m\a",
     false},
    {"SgrOfTheArt", "\x1b[1;33m", false},
    {"BlinkAttribute", "\x1b[5m", false},
    {"ExtendedColours", "\x1b[38;5;200;48;2;10;20;30mA\x1b[38;2;1;2;3;41m\x1b[48;5;17m", true},
    {"IndexPastTheTable", "\x1b[38;5;256m", false},
    {"ComponentPastTheRange", "\x1b[48;2;1;2;300m", false},
    {"ExtendedColourCut", "\x1b[38;2;1;2m", false},
    {"BackgroundFirst", "\x1b[48;5;1;38;5;2m", false},
    {"ResetBeforeOneColour", "\x1b[0;38;5;2m", false},
    {"PositionOffTheScreen", "\x1b[25;1H", false},
    {"ScrollRegion", "\x1b[3;5r", false},
    {"OtherTitleReport", "\x1b[21t", false},
    {"CursorHidden", "\x1b[?25l", false},
    {"ScrollView",
     "\x1b[?1049h\x1b[?25l\x1b[?7l\x1b[?1000h\x1b[?1006h\x1b[1;23r\x1b[S\x1b[3T\x1b[0m\x1b[K"
     "\x1b[?1006l\x1b[?1000l\x1b[r\x1b[?7h\x1b[?1049l\x1b[?25h",
     true},
    {"ScrollViewCutByASignal",
     "\x1b[?1049h\x1b[?25l\x1b[?7l\x1b[?1000h\x1b[?1006h\x1b[1;2"
     "\x18\x1b[?1006l\x1b[?1000l\x1b[r\x1b[?7h\x1b[?1049l\x1b[?25h\x1b[0m\x1b[23;0t",
     true},
    {"AlternateScreenAlone", "\x1b[?1049h", false},
    {"MouseReportsAlone", "\x1b[?1000h", false},
    {"ScrollOutsideTheView", "\x1b[S", false},
    {"WholeScreenScrollRegion", "\x1b[?1049h\x1b[?25l\x1b[?7l\x1b[?1000h\x1b[?1006h\x1b[1;24r",
     false},
    {"ResetTerminal",
     "\x1b"
     "c",
     false},
    {"RawBackspace", "ab\bc", false},
    {"RawTab", "a\tb", false},
    {"RawEscapeAtTheEnd", "a\x1b", false},
    {"EightBitCsi",
     "\x9b"
     "31m",
     false},
    {"C1AsUtf8",
     "\xc2\x9b"
     "31m",
     false},
    {"OverlongUtf8", "\xc0\xaf", false},
    {"Surrogate", "\xed\xa0\x80", false},
    {"CanWithoutBreak",
     "\x18"
     "abc",
     false},
    {"UnfinishedSequence", "\x1b[12;12", false},
};

class OutputCheck : public ::testing::TestWithParam<Sample> {};

TEST_P(OutputCheck, OwnCodesOnly) {
  const Sample& sample = GetParam();
  // The size bounds cursor positions and the scroll region: ESC [ 25 ; 1 H names row 25 of 24 and
  // is rejected.
  const TerminalOutputReport report = CheckTerminalOutput(sample.bytes, 80, 24);
  // The problem text, which gives what was found and where, is printed when the verdict is wrong.
  EXPECT_EQ(report.problem.empty(), sample.accepted) << report.problem;
}

// The sample's name becomes the test's name, so every name in kSamples must be distinct and a
// valid identifier.
INSTANTIATE_TEST_SUITE_P(Samples, OutputCheck, ::testing::ValuesIn(kSamples),
                         [](const ::testing::TestParamInfo<Sample>& info) {
                           return std::string(info.param.name);
                         });

TEST(TerminalOutputCheck, ListsTheTitleStackInOrder) {
  // A push, two titles and a pop: the stack reads "+-" and the two OSC 2 sequences count as two
  // titles set.
  const TerminalOutputReport report =
      CheckTerminalOutput("\x1b[22;0t\x1b]2;a\a\x1b]2;b\a\x1b[23;0t", 80, 24);
  EXPECT_EQ(report.problem, "");
  EXPECT_EQ(report.titleStack, "+-");
  EXPECT_EQ(report.titlesSet, 2);
}

}  // namespace
}  // namespace tintrove::e2e
