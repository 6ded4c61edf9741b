// Text runs: one write per run, forced breaks, BEL, substitution, and the
// /NOCRLF line-end stripping.
#include <gtest/gtest.h>

#include <string>

#include "render_fixture.h"

namespace tintrove::testing {
namespace {

using TextRunTest = RenderFixture;

TEST_F(TextRunTest, WritesARunInOneWriteWhateverItNeeds) {
  const struct {
    const char* what;
    int fixMode;
    int stripCrLf;
    const char* input;
  } cases[] = {
      {"plain bytes", 0, 0, "Hello"},
      {"a bell to drop", 0, 0, "Hel\alo"},
      {"substitution", 1, 0, "Hello"},
      {"line ends to strip", 0, 1, "Hel\r\nlo"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    settings.fixMode = c.fixMode;
    settings.stripCrLf = c.stripCrLf;
    const int writesBefore = console.StdoutWriteCount();
    const std::int32_t countBefore = TheRenderer().charCount;
    Render(std::string("\033[H") + c.input);
    EXPECT_EQ(console.StdoutWriteCount() - writesBefore, 1);
    EXPECT_EQ(RowStart(1, 6), "Hello ");
    EXPECT_EQ(TheRenderer().charCount - countBefore, 5);
  }
}

TEST_F(TextRunTest, EndsARunAtEveryEscape) {
  const int writesBefore = console.StdoutWriteCount();
  Render("ab\033(cd\033[1mef");
  // Three runs: "ab", "(cd" after the lone ESC, and "ef" after the sequence.
  EXPECT_EQ(console.StdoutWriteCount() - writesBefore, 3);
  EXPECT_EQ(RowStart(1, 7), "ab(cdef");
}

TEST_F(TextRunTest, BreaksBeforeEveryWidththByteFromRunStart) {
  MemoryConsole wide(100, 25, MemoryConsole::Installed);
  settings.wrapWidth = 80;
  Render(std::string(200, 'x'));
  // A break precedes the 1st, 81st and 161st byte.
  EXPECT_EQ(wide.RowText(1), std::string(100, ' '));
  EXPECT_EQ(wide.RowText(2), std::string(80, 'x') + std::string(20, ' '));
  EXPECT_EQ(wide.RowText(3), std::string(80, 'x') + std::string(20, ' '));
  EXPECT_EQ(wide.RowText(4), std::string(40, 'x') + std::string(60, ' '));
  EXPECT_EQ(TheRenderer().charCount, 200);
}

TEST_F(TextRunTest, ForcedWidthAtOrPastCanvasWidthAddsNoBreak) {
  // The 80-column canvas wraps a 160-byte line by itself: /80 or a wider
  // forced width would otherwise put an empty row before every row.
  for (const int width : {80, 100}) {
    SCOPED_TRACE(width);
    settings.wrapWidth = width;
    const std::int32_t countBefore = TheRenderer().charCount;
    Render("\033[2J\033[H" + std::string(80, 'a') + std::string(80, 'b'));
    EXPECT_EQ(RowStart(1, 80), std::string(80, 'a'));
    EXPECT_EQ(RowStart(2, 80), std::string(80, 'b'));
    EXPECT_EQ(TheRenderer().charCount - countBefore, 160);
  }
  // Narrower than the canvas, it breaks as before: at the count's next
  // multiple of 79, the first byte here.
  settings.wrapWidth = 79;
  TheRenderer().charCount = 0;
  Render("\033[2J\033[H" + std::string(80, 'c'));
  EXPECT_EQ(RowStart(1, 1), " ");
  EXPECT_EQ(RowStart(2, 80), std::string(79, 'c') + " ");
  EXPECT_EQ(RowStart(3, 2), "c ");
}

TEST_F(TextRunTest, CountContinuesAcrossRunsAndInputs) {
  settings.wrapWidth = 10;
  Render("abcdefg");
  Render("hij\033[1mklm");
  EXPECT_EQ(RowStart(2, 11), "abcdefghij ");
  EXPECT_EQ(RowStart(3, 4), "klm ");
  EXPECT_EQ(TheRenderer().charCount, 13);
}

TEST_F(TextRunTest, LineEndsAndControlBytesCountAndKeepMeaning) {
  settings.wrapWidth = 6;
  Render("ab\r\ncd\tX");
  // a b CR LF c d: the sixth counted byte; the break comes before the TAB.
  EXPECT_EQ(RowStart(2, 2), "ab");
  EXPECT_EQ(RowStart(3, 3), "cd ");
  EXPECT_EQ(console.CellAt(9, 4).glyph, U'X');
  EXPECT_EQ(TheRenderer().charCount, 8);
}

TEST_F(TextRunTest, BellIsDroppedWithoutSoundOrColumn) {
  Render("A\aB\a");
  EXPECT_EQ(RowStart(1, 3), "AB ");
  EXPECT_EQ(console.BellCount(), 0);
  EXPECT_EQ(TheRenderer().charCount, 2);
}

TEST_F(TextRunTest, BellsAddNoLineBreaks) {
  settings.wrapWidth = 5;
  Render("\a\a\aX\a\a\a\aYZ");
  // One break before X, none for the bells, and none before Y or Z.
  EXPECT_EQ(RowStart(1, 1), " ");
  EXPECT_EQ(RowStart(2, 4), "XYZ ");
  EXPECT_EQ(console.CursorRow(), 2);
}

TEST_F(TextRunTest, StripCrLfDropsLineEndsFromTheTextAndTheCount) {
  settings.stripCrLf = 1;
  Render("ab\r\ncd\n\refg\r");
  EXPECT_EQ(RowStart(1, 8), "abcdefg ");
  EXPECT_EQ(RowStart(2, 1), " ");
  EXPECT_EQ(TheRenderer().charCount, 7);

  settings.wrapWidth = 3;
  Render("\033[H\033[2Jhij\r\nklm\r\nn");
  // Only the forced breaks shape the lines now; the count goes on from 7.
  EXPECT_EQ(RowStart(1, 3), "hi ");
  EXPECT_EQ(RowStart(2, 4), "jkl ");
  EXPECT_EQ(RowStart(3, 3), "mn ");
  EXPECT_EQ(TheRenderer().charCount, 14);
}

TEST_F(TextRunTest, StripCrLfLeavesOtherControlBytesAlone) {
  settings.stripCrLf = 1;
  Render("a\tb\x0b\x0c");
  EXPECT_EQ(console.CellAt(9, 1).glyph, U'b');
  EXPECT_EQ(TheRenderer().charCount, 5);
}

struct FixRow {
  unsigned char from;
  unsigned char singleLine;
  unsigned char doubleLine;
};

// The substitutions for a code page 850 console, one row per source byte.
constexpr FixRow kFixRows[] = {
    {0x9D, 0xBE, 0xBE}, {0xA9, 0xDA, 0xDA}, {0xB5, 0xB4, 0xB9}, {0xB6, 0xB4, 0xB9},
    {0xB7, 0xBF, 0xBB}, {0xB8, 0xBF, 0xBB}, {0xBA, 0xB3, 0xBA}, {0xBD, 0xD9, 0xBC},
    {0xBE, 0xD9, 0xBC}, {0xC6, 0xC3, 0xCC}, {0xC7, 0xC3, 0xCC}, {0xCF, 0xC1, 0xCA},
    {0xD0, 0xC1, 0xCA}, {0xD1, 0xC2, 0xCB}, {0xD2, 0xC2, 0xCB}, {0xD3, 0xC0, 0xC8},
    {0xD4, 0xC0, 0xC8}, {0xD5, 0xDA, 0xC9}, {0xD6, 0xDA, 0xC9}, {0xD7, 0xC5, 0xCE},
    {0xDD, 0xB0, 0xB0}, {0xDE, 0xB0, 0xB0}, {0xF5, 0x4A, 0x4A},
};

unsigned char Expected(int fixMode, unsigned char byte) {
  for (const auto& row : kFixRows) {
    if (row.from == byte) return fixMode == 1 ? row.singleLine : row.doubleLine;
  }
  return byte;
}

TEST_F(TextRunTest, SubstitutesEachByteOnceInInputAndOnScreen) {
  for (int fixMode : {1, 2}) {
    for (int value = 1; value < 256; ++value) {
      const auto byte = static_cast<unsigned char>(value);
      if (byte == 0x1B) continue;  // ESC ends a run
      SCOPED_TRACE("fix mode " + std::to_string(fixMode) + ", byte " + std::to_string(value));
      const unsigned char expected = Expected(fixMode, byte);

      settings.fixMode = 0;
      Render(std::string("\033[H") + static_cast<char>(expected));
      const Cell unfixed = console.CellAt(1, 1);

      settings.fixMode = fixMode;
      const std::string after = Render(std::string("\033[H") + static_cast<char>(byte));
      EXPECT_EQ(static_cast<unsigned char>(after[3]), expected) << "input rewritten in place";
      if (byte != '\a') {
        EXPECT_EQ(console.CellAt(1, 1), unfixed);
      }
    }
  }
}

}  // namespace
}  // namespace tintrove::testing
