// The SGR writer: the code of every console colour in both planes, colours
// beyond the sixteen drawn in the nearest of them, and the shortest change
// between two attributes.
#include "vt/sgr_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "screen/attribute.h"
#include "screen/colour.h"

namespace tintrove {
namespace {

TEST(SgrWriter, GivesEveryConsoleColourItsAnsiCode) {
  // Console order: black blue green cyan red magenta brown light grey, then
  // the bright ones; ANSI numbers red 1 and blue 4.
  const int foreground[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};
  for (int nibble = 0; nibble < 16; ++nibble) {
    EXPECT_EQ(SgrForegroundCode(Colour::Console(nibble)), foreground[nibble]) << nibble;
    EXPECT_EQ(SgrBackgroundCode(Colour::Console(nibble)), foreground[nibble] + 10) << nibble;
  }
}

TEST(SgrWriter, DrawsOtherColoursInTheNearestConsoleColour) {
  EXPECT_EQ(SgrForegroundCode(Colour::Indexed(196)), 31);
  EXPECT_EQ(SgrBackgroundCode(Colour::Indexed(12)), 104);
  EXPECT_EQ(SgrForegroundCode(Colour::Rgb(255, 255, 85)), 93);
  EXPECT_EQ(SgrBackgroundCode(Colour::Rgb(0, 0, 170)), 44);
}

TEST(SgrWriter, NamesOnlyTheColourThatChanges) {
  const struct {
    std::uint16_t from;
    std::uint16_t to;
    const char* change;
  } cases[] = {
      {0x1E, 0x1C, "\x1b[91m"},
      {0x1C, 0x4C, "\x1b[41m"},
      {0x4C, 0xF0, "\x1b[30;107m"},
      {0xF0, 0x1F0, ""},  // bits above the colours
      {0x07, 0x07, ""},
      {0x07, 0x0F, "\x1b[97m"},
      {0x07, 0x87, "\x1b[100m"},
      {0x00, 0xFF, "\x1b[97;107m"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(std::string(SgrChange(Attribute::FromWord(c.from), Attribute::FromWord(c.to))),
              c.change)
        << std::hex << c.from << " to " << c.to;
  }
  EXPECT_EQ(FullSgr(Attribute::Reset()), "\x1b[0;37;40m");
  EXPECT_EQ(FullSgr(Attribute::FromWord(0x1E)), "\x1b[0;93;44m");
}

}  // namespace
}  // namespace tintrove
