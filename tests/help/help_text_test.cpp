#include "help/help_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace tintrove {
namespace {

// Line numbers below are 1-based, as the help is read.
std::string Line(int number) { return HelpLines[number - 1]; }

TEST(HelpLines, HasOneHundredFourteenLinesEndingWithTwoEmptyOnes) {
  EXPECT_EQ(sizeof HelpLines / sizeof HelpLines[0], 114u);
  for (int number = 1; number <= kHelpLineCount; ++number) {
    ASSERT_NE(HelpLines[number - 1], nullptr) << number;
  }
  EXPECT_EQ(Line(113), "");
  EXPECT_EQ(Line(114), "");
}

TEST(HelpLines, EmptyLinesAndLeadingBlanks) {
  const std::set<int> empty = {2,  8,  11, 38, 48, 54, 65,  69,  72,  76,  78,
                               80, 86, 88, 90, 92, 98, 102, 106, 111, 113, 114};
  std::size_t longest = 0;
  int longestNumber = 0;
  for (int number = 1; number <= kHelpLineCount; ++number) {
    const std::string line = Line(number);
    EXPECT_EQ(line.empty(), empty.count(number) == 1) << number;
    if (!line.empty()) {
      EXPECT_EQ(line[0], ' ') << number;
    }
    if (line.size() > longest) {
      longest = line.size();
      longestNumber = number;
    }
  }
  EXPECT_EQ(Line(1).find_first_not_of(' '), 8u);
  EXPECT_EQ(longestNumber, 5);
  EXPECT_EQ(longest, 78u);
}

TEST(HelpLines, HeadingsAreUnderlined) {
  for (const int heading : {12, 39, 49, 66, 81, 93, 107}) {
    const std::string underline = Line(heading + 1);
    EXPECT_EQ(underline.find_first_not_of(" -"), std::string::npos) << heading;
    if (heading != 49) {
      EXPECT_EQ(underline.size(), Line(heading).size()) << heading;
    }
  }
  EXPECT_EQ(Line(50), Line(94));
  EXPECT_EQ(Line(50), " " + std::string(15, '-'));
}

TEST(HelpLines, NamesTheTerminalBreakKeyAndTheProjectAddress) {
  EXPECT_EQ(Line(77), " Use CTRL+\\ to abort drawing");
  EXPECT_EQ(Line(112), " Website: https://github.com/tintrove/tintrove");
  EXPECT_EQ(Line(1), "        Tintrove ANSI File Display Tool - v1.02");
  EXPECT_EQ(Line(87),
            " tintrove \"E[0;33;46mEnter details then press E[m E[1;37;41m ENTER E[m\" /echo");
  EXPECT_EQ(Line(36),
            "              Echo also translates \\r and \\n to 0x0d and 0x0a (CR and LF)");
}

}  // namespace
}  // namespace tintrove
