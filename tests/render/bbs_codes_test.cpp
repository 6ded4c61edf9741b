// PCBoard's "@" codes and Avatar/0's control codes on an 80x25 memory
// console: each code at its edges, and every code cut by a block's end at
// every place drawing what the whole input draws.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "config/run_settings.h"
#include "console/console.h"
#include "console/memory_console.h"
#include "render/renderer.h"

namespace tintrove {
namespace {

constexpr int kColumns = 80;
constexpr int kRows = 25;

struct CodeCase {
  const char* name;
  ArtType type;
  bool iceColours;
  std::string input;
  // The cell looked at, what it holds, and where the cursor ends.
  int column;
  int row;
  char32_t glyph;
  std::uint16_t attribute;
  int cursorColumn;
  int cursorRow;
};

const std::string kRepeatAll = std::string("\x19Z\xFF", 3);

const CodeCase kCases[] = {
    // PCBoard: @X with background then foreground, in either case.
    {"colour", ArtType::PcBoard, false, "@X1FA", 1, 1, U'A', 0x1F, 2, 1},
    {"lower-case digits", ArtType::PcBoard, false, "@X1fA", 1, 1, U'A', 0x1F, 2, 1},
    {"bright background without iCE", ArtType::PcBoard, false, "@X8FA", 1, 1, U'A', 0x0F, 2, 1},
    {"bright background with iCE", ArtType::PcBoard, true, "@XCEA", 1, 1, U'A', 0xCE, 2, 1},
    {"lower-case x is text", ArtType::PcBoard, false, "@x1FA", 2, 1, U'x', 0x07, 6, 1},
    {"not hex is text", ArtType::PcBoard, false, "A@XG1B", 3, 1, U'X', 0x07, 7, 1},
    {"@X at the end", ArtType::PcBoard, false, "AB@X", 4, 1, U'X', 0x07, 5, 1},
    {"@X and one digit at the end", ArtType::PcBoard, false, "A@X1", 4, 1, U'1', 0x07, 5, 1},
    {"@ at the very end", ArtType::PcBoard, false, "A@", 2, 1, U'@', 0x07, 3, 1},
    {"other @ is drawn", ArtType::PcBoard, false, "@USER@?", 6, 1, U'@', 0x07, 8, 1},
    {"@ before a code", ArtType::PcBoard, false, "@@X1FA", 2, 1, U'A', 0x1F, 3, 1},
    {"clear", ArtType::PcBoard, false, "AB\r\nCD@CLS@E", 1, 1, U'E', 0x07, 2, 1},
    {"clear leaves nothing", ArtType::PcBoard, false, "AB\r\nCD@CLS@E", 1, 2, U' ', 0x07, 2, 1},
    {"clear cut at the end", ArtType::PcBoard, false, "A@CLS", 5, 1, U'S', 0x07, 6, 1},
    {"column", ArtType::PcBoard, false, "AB@POS:10@C", 10, 1, U'C', 0x07, 11, 1},
    {"last column", ArtType::PcBoard, false, "@POS:80@C", 80, 1, U'C', 0x07, 1, 2},
    {"column 0 stays", ArtType::PcBoard, false, "AB@POS:0@C", 3, 1, U'C', 0x07, 4, 1},
    {"column past the canvas stays", ArtType::PcBoard, false, "AB@POS:81@C", 3, 1, U'C', 0x07, 4,
     1},
    {"four digits are text", ArtType::PcBoard, false, "@POS:1234@", 10, 1, U'@', 0x07, 11, 1},
    {"column without digits is text", ArtType::PcBoard, false, "@POS:@", 6, 1, U'@', 0x07, 7, 1},
    {"column cut at the end", ArtType::PcBoard, false, "@POS:5", 6, 1, U'5', 0x07, 7, 1},
    {"ANSI inside PCBoard", ArtType::PcBoard, false, "@X1F\x1b[2;3HA", 3, 2, U'A', 0x1F, 4, 2},
    {"an ANSI file's @X is text", ArtType::Ansi, false, "@X1FA", 2, 1, U'X', 0x07, 6, 1},

    // Avatar/0: ^V ^A sets the attribute, ^V ^B blinks.
    {"attribute", ArtType::Avatar, false,
     "\x16\x01\x1F"
     "A",
     1, 1, U'A', 0x1F, 2, 1},
    {"attribute with blink, no iCE", ArtType::Avatar, false,
     "\x16\x01\x9F"
     "A",
     1, 1, U'A', 0x1F, 2, 1},
    {"blink on with iCE", ArtType::Avatar, true,
     "\x16\x01\x1F\x16\x02"
     "A",
     1, 1, U'A', 0x9F, 2, 1},
    {"blink on without iCE", ArtType::Avatar, false,
     "\x16\x01\x1F\x16\x02"
     "A",
     1, 1, U'A', 0x1F, 2, 1},
    // ^L clears to cyan on black and homes the cursor.
    {"clear", ArtType::Avatar, false,
     "AB\r\nC\x0c"
     "D",
     1, 1, U'D', 0x03, 2, 1},
    {"clear fills with cyan", ArtType::Avatar, false,
     "AB\r\nC\x0c"
     "D",
     1, 2, U' ', 0x03, 2, 1},
    // ^Y c n: n times c, 0 and 255 at the edges.
    {"repeat", ArtType::Avatar, false,
     "\x19Z\x05"
     "A",
     6, 1, U'A', 0x07, 7, 1},
    {"repeat 0 times", ArtType::Avatar, false,
     std::string("\x19Z\x00"
                 "A",
                 4),
     1, 1, U'A', 0x07, 2, 1},
    {"repeat 255 times", ArtType::Avatar, false, kRepeatAll, 15, 4, U'Z', 0x07, 16, 4},
    {"repeat 255 times ends there", ArtType::Avatar, false, kRepeatAll, 16, 4, U' ', 0x07, 16, 4},
    {"repeat of a code byte", ArtType::Avatar, false, "\x19\x16\x02", 2, 1, U'\u25AC', 0x07, 3, 1},
    {"repeat cut at the end", ArtType::Avatar, false, "A\x19Z", 2, 1, U' ', 0x07, 2, 1},
    // ^V ^C to ^F move one cell, never off the screen.
    {"up", ArtType::Avatar, false,
     "\r\n\r\nA\x16\x03"
     "B",
     2, 2, U'B', 0x07, 3, 2},
    {"up at the top stays", ArtType::Avatar, false,
     "A\x16\x03"
     "B",
     2, 1, U'B', 0x07, 3, 1},
    {"down", ArtType::Avatar, false,
     "A\x16\x04"
     "B",
     2, 2, U'B', 0x07, 3, 2},
    {"left", ArtType::Avatar, false,
     "AB\x16\x05"
     "C",
     2, 1, U'C', 0x07, 3, 1},
    {"left at the edge stays", ArtType::Avatar, false,
     "\x16\x05"
     "C",
     1, 1, U'C', 0x07, 2, 1},
    {"right", ArtType::Avatar, false,
     "A\x16\x06"
     "B",
     3, 1, U'B', 0x07, 4, 1},
    // ^V ^G clears to the end of the line, the cursor staying.
    {"clear to line end", ArtType::Avatar, false, "ABCDE\x16\x08\x01\x02\x16\x07", 2, 1, U' ', 0x07,
     2, 1},
    {"clear to line end keeps the left", ArtType::Avatar, false, "ABCDE\x16\x08\x01\x02\x16\x07", 1,
     1, U'A', 0x07, 2, 1},
    // ^V ^H r c moves; outside the screen it is refused.
    {"move", ArtType::Avatar, false,
     "\x16\x08\x05\x0a"
     "A",
     10, 5, U'A', 0x07, 11, 5},
    {"move to the last cell", ArtType::Avatar, false, "\x16\x08\x19\x50", 80, 25, U' ', 0x07, 80,
     25},
    {"move to row 0 stays", ArtType::Avatar, false,
     std::string("B\x16\x08\x00\x05"
                 "A",
                 6),
     2, 1, U'A', 0x07, 3, 1},
    {"move below the screen stays", ArtType::Avatar, false,
     "B\x16\x08\x1a\x01"
     "A",
     2, 1, U'A', 0x07, 3, 1},
    {"move right of the screen stays", ArtType::Avatar, false,
     "B\x16\x08\x01\x51"
     "A",
     2, 1, U'A', 0x07, 3, 1},
    {"move far off stays", ArtType::Avatar, false,
     "B\x16\x08\xff\xff"
     "A",
     2, 1, U'A', 0x07, 3, 1},
    {"move cut at the end", ArtType::Avatar, false, "A\x16\x08\x01", 2, 1, U' ', 0x07, 2, 1},
    {"^V at the end", ArtType::Avatar, false, "A\x16", 2, 1, U' ', 0x07, 2, 1},
    {"attribute cut at the end", ArtType::Avatar, false, "A\x16\x01", 2, 1, U' ', 0x07, 2, 1},
    // A byte after ^V that names no command: ^V is drawn, the byte read on.
    {"unknown command", ArtType::Avatar, false, "\x16Z", 1, 1, U'\u25AC', 0x07, 3, 1},
    {"ANSI inside Avatar", ArtType::Avatar, false, "\x16\x01\x1F\x1b[2;3HA", 3, 2, U'A', 0x1F, 4,
     2},
    {"an ANSI file's ^Y is a glyph", ArtType::Ansi, false, "\x19Z\x05", 1, 1, U'\u2193', 0x07, 4,
     1},
};

struct Drawn {
  Cell cell;
  int cursorColumn = 0;
  int cursorRow = 0;
  std::string screen;
};

std::string ScreenOf(const MemoryConsole& console) {
  std::string screen;
  for (int row = 1; row <= console.Rows(); ++row) {
    screen += console.RowText(row) + "|" + console.RowAttributes(row) + "\n";
  }
  return screen + "cursor " + std::to_string(console.CursorColumn()) + "," +
         std::to_string(console.CursorRow());
}

// Draws the case's input `blockBytes` at a time (0: whole), each block led
// by what the one before left, as a file is read.
Drawn Draw(const CodeCase& c, const RunSettings& settings, std::size_t blockBytes = 0) {
  MemoryConsole console(kColumns, kRows);
  console.Operations().Attach();
  Renderer renderer(console.Operations(), settings);
  InputOptions options;
  options.type = c.type;
  options.iceColours = c.iceColours;
  std::string input = c.input;
  if (blockBytes == 0) {
    renderer.RenderInput(input.data(), input.size(), options);
  } else {
    renderer.BeginInput(options);
    std::string block;
    std::size_t offset = 0;
    for (;;) {
      const std::size_t fresh = std::min(blockBytes, input.size() - offset);
      block.append(input, offset, fresh);
      offset += fresh;
      const bool last = offset == input.size();
      const std::size_t taken = renderer.RenderBlock(block.data(), block.size(), last);
      if (last || renderer.InputEnded()) break;
      block.erase(0, taken);
    }
  }
  return {console.CellAt(c.column, c.row), console.CursorColumn(), console.CursorRow(),
          ScreenOf(console)};
}

TEST(BbsCodes, EachCodeAtItsEdges) {
  const RunSettings settings;
  for (const CodeCase& c : kCases) {
    const Drawn drawn = Draw(c, settings);
    EXPECT_EQ(drawn.cell.glyph, c.glyph) << c.name;
    EXPECT_EQ(drawn.cell.attribute, c.attribute) << c.name;
    EXPECT_EQ(drawn.cursorColumn, c.cursorColumn) << c.name;
    EXPECT_EQ(drawn.cursorRow, c.cursorRow) << c.name;
  }
}

TEST(BbsCodes, ABlockCutAnywhereDrawsWhatTheWholeInputDraws) {
  const RunSettings settings;
  for (const CodeCase& c : kCases) {
    const std::string whole = Draw(c, settings).screen;
    for (std::size_t blockBytes = 1; blockBytes < c.input.size(); ++blockBytes) {
      EXPECT_EQ(Draw(c, settings, blockBytes).screen, whole)
          << c.name << ", blocks of " << blockBytes;
    }
  }
}

// With "/NOANSI" the codes are shown as the text they are, as ANSI's are.
TEST(BbsCodes, NoAnsiShowsCodesAsText) {
  RunSettings settings;
  settings.processAnsi = 0;
  const CodeCase pcBoard{"", ArtType::PcBoard, false, "@X1FA", 2, 1, 0, 0, 0, 0};
  EXPECT_EQ(Draw(pcBoard, settings).cell.glyph, U'X');
  EXPECT_EQ(Draw(pcBoard, settings).cell.attribute, 0x07);
  const CodeCase avatar{"", ArtType::Avatar, false, "\x19Z\x05", 2, 1, 0, 0, 0, 0};
  EXPECT_EQ(Draw(avatar, settings).cell.glyph, U'Z');
  EXPECT_EQ(Draw(avatar, settings).cursorColumn, 4);
}

// "/MONO" draws the codes' text in the colours already in force.
TEST(BbsCodes, MonoKeepsTheColours) {
  RunSettings settings;
  settings.colour = 0;
  const CodeCase pcBoard{"", ArtType::PcBoard, false, "@X1FA", 1, 1, 0, 0, 0, 0};
  const Drawn drawn = Draw(pcBoard, settings);
  EXPECT_EQ(drawn.cell.glyph, U'A');
  EXPECT_EQ(drawn.cell.attribute, 0x07);
}

}  // namespace
}  // namespace tintrove
