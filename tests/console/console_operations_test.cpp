// The console operations on the memory console: fallbacks, handle rules,
// attribute arithmetic, cursor, clears and the chunked writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "console/console.h"
#include "console/console_backend.h"
#include "console/memory_console.h"

namespace tintrove {
namespace {

// Before anything attaches, queries answer 80 by 24, attribute 0 and cursor 0,0 whatever the real
// size, and SetCursor and ClearScreen leave the screen untouched: the cursor stays at column 1 and
// no 'x' is drawn.
TEST(ConsoleBeforeAnyHandle, QueriesGiveTheirFallbacks) {
  MemoryConsole console(100, 40, MemoryConsole::Installed);
  EXPECT_EQ(CurrentConsole().GetWindowWidth(), 80);
  EXPECT_EQ(GetWindowHeight(), 24);
  EXPECT_EQ(CurrentConsole().GetTextAttribute(), 0);
  EXPECT_EQ(GetCursorColumn(), 0);
  EXPECT_EQ(GetCursorRow(), 0);
  SetCursor(5, 5);
  EXPECT_EQ(console.CursorColumn(), 1);
  ClearScreen('x', -1);
  EXPECT_EQ(console.RowText(1).substr(0, 1), " ");
  // The first attribute change fetches the handle; the queries then see the
  // real window.
  ASSERT_EQ(ResetAttribute(), 1);
  // ResetAttribute returned 1 after fetching the handle, so from here the true 100 by 40 window
  // shows.
  EXPECT_EQ(CurrentConsole().GetWindowWidth(), 100);
  EXPECT_EQ(GetWindowHeight(), 40);
}

TEST(ConsoleBeforeAnyHandle, AttachOrSafeWriteGetsRealWindow) {
  {
    MemoryConsole console(90, 30, MemoryConsole::Installed);
    EXPECT_NE(CurrentConsole().Attach(), nullptr);
    EXPECT_EQ(CurrentConsole().GetWindowWidth(), 90);
  }
  MemoryConsole console(91, 30, MemoryConsole::Installed);
  ASSERT_TRUE(CurrentConsole().SafeWriteFile("a"));
  EXPECT_EQ(CurrentConsole().GetWindowWidth(), 91);
}

TEST(ConsoleBeforeAnyHandle, SetForegroundCombinesWithZero) {
  MemoryConsole console(80, 25, MemoryConsole::Installed);
  // With no handle the current attribute counts as 0, so the foreground 0x0E combines with nothing
  // and becomes the whole attribute.
  CurrentConsole().SetForeground(0x0E);
  EXPECT_EQ(console.Attribute(), 0x0E);
}

struct AttributeCase {
  const char* name;
  std::uint16_t start;
  // A pointer to member lets one test run both SetForeground and SetBackground.
  int (Console::*operation)(int);
  int value;
  std::uint16_t expected;
};

class ColourHalves : public testing::TestWithParam<AttributeCase> {};

TEST_P(ColourHalves, KeepTheOther) {
  const AttributeCase& c = GetParam();
  MemoryConsole console(80, 25, MemoryConsole::Installed);
  CurrentConsole().Attach();
  SetTextAttribute(c.start);
  EXPECT_EQ((CurrentConsole().*c.operation)(c.value), 1);
  EXPECT_EQ(console.Attribute(), c.expected);
  EXPECT_EQ(CurrentConsole().GetTextAttribute(), c.expected);
}

// Foreground keeps the current background nibble and ORs in the whole value: 0x1F & 0xF0 = 0x10, |
// 0x2E = 0x3E; 0x81F keeps only 0x10, | 0x01 = 0x11. Background keeps the foreground nibble and
// ORs in the value's low byte: 0x0F | 0xC0 = 0xCF for 0x1C0, and 0x02 | 0x45 = 0x47.
INSTANTIATE_TEST_SUITE_P(
    Table, ColourHalves,
    testing::Values(
        AttributeCase{"ForegroundOnWhiteOnBlue", 0x1F, &Console::SetForeground, 0x0E, 0x1E},
        AttributeCase{"BackgroundOnWhiteOnBlue", 0x1F, &Console::SetBackground, 0x40, 0x4F},
        AttributeCase{"ForegroundOrsWholeValue", 0x1F, &Console::SetForeground, 0x2E, 0x3E},
        AttributeCase{"BackgroundTakesLowByte", 0x1F, &Console::SetBackground, 0x1C0, 0xCF},
        AttributeCase{"BackgroundOrsForeground", 0x12, &Console::SetBackground, 0x45, 0x47},
        AttributeCase{"HighCurrentBitsDropped", 0x81F, &Console::SetForeground, 0x01, 0x11}),
    [](const testing::TestParamInfo<AttributeCase>& info) { return info.param.name; });

// Unlike the halves above, SetTextAttribute stores all sixteen bits, and it does so here with no
// Attach.
TEST(ConsoleAttribute, SetTextAttributePassesAllSixteenBits) {
  MemoryConsole console(80, 25, MemoryConsole::Installed);
  SetTextAttribute(0xC01E);
  EXPECT_EQ(console.Attribute(), 0xC01E);
  EXPECT_EQ(CurrentConsole().GetTextAttribute(), 0xC01E);
}

struct CursorCase {
  const char* name;
  int column;
  int row;
  int expectedColumn;
  int expectedRow;
};

class CursorMoves : public testing::TestWithParam<CursorCase> {};

TEST_P(CursorMoves, LandOrRefused) {
  const CursorCase& c = GetParam();
  MemoryConsole console(80, 25, MemoryConsole::Installed);
  CurrentConsole().Attach();
  // A known starting cell, so a refused move shows as the cursor staying at 7,3.
  SetCursor(7, 3);
  SetCursor(c.column, c.row);
  EXPECT_EQ(GetCursorColumn(), c.expectedColumn);
  EXPECT_EQ(GetCursorRow(), c.expectedRow);
}

// Values below 1 are raised to 1 and out-of-range ones refused, with the range check made on the
// value cut to 16 bits: 65537 cuts to 1 and lands, while 32769 cuts to -32767 and is refused, not
// raised.
INSTANTIATE_TEST_SUITE_P(Table, CursorMoves,
                         testing::Values(CursorCase{"Origin", 1, 1, 1, 1},
                                         CursorCase{"ZeroIsRaisedToOne", 0, 0, 1, 1},
                                         CursorCase{"NegativeIsRaisedToOne", -5, -5, 1, 1},
                                         CursorCase{"LastCell", 80, 25, 80, 25},
                                         CursorCase{"BeyondWidthIsRefused", 81, 1, 7, 3},
                                         CursorCase{"BeyondHeightIsRefused", 1, 26, 7, 3},
                                         CursorCase{"Wrap16BitsToColumnOne", 65537, 2, 1, 2},
                                         CursorCase{"Wrap16BitsToNegative", 32769, 2, 7, 3}),
                         [](const testing::TestParamInfo<CursorCase>& info) {
                           return info.param.name;
                         });

struct LineEndCase {
  const char* name;
  int width;
  int column;
  int written;
};

class ClearCounts : public testing::TestWithParam<LineEndCase> {};

TEST_P(ClearCounts, UseEightBitFields) {
  const LineEndCase& c = GetParam();
  MemoryConsole console(c.width, 3, MemoryConsole::Installed);
  CurrentConsole().Attach();
  SetCursor(c.column, 2);
  // The count is the width cut to eight bits minus the column: 80 - 40 = 40, and a width of 300
  // reads as 44, so column 1 gets 43 and column 100 gets none; the last column is never written.
  ClearToLineEnd('x');
  // Characters, not calls: the fill may go out in any number of pieces.
  const std::string row = console.RowText(2);
  EXPECT_EQ(std::count(row.begin(), row.end(), 'x'), c.written);
  // The cursor ends just after the fill.
  EXPECT_EQ(console.CursorColumn(), c.column + c.written);
  EXPECT_EQ(console.CursorRow(), 2);
}

INSTANTIATE_TEST_SUITE_P(Table, ClearCounts,
                         testing::Values(LineEndCase{"FromColumnOne", 80, 1, 79},
                                         LineEndCase{"FromLastColumn", 80, 80, 0},
                                         LineEndCase{"FromMiddle", 80, 40, 40},
                                         LineEndCase{"Width256ReadsAsZero", 256, 1, 78},
                                         LineEndCase{"Width300ReadsAs44", 300, 1, 43},
                                         LineEndCase{"Width300BeyondTheCut", 300, 100, 0}),
                         [](const testing::TestParamInfo<LineEndCase>& info) {
                           return info.param.name;
                         });

// 0x100 is taken as NUL, which is drawn as a space; the fill covers columns 4 to 9 in 0x1E, while
// column 10 keeps its old 07 attribute and the cursor stops there.
TEST(ClearToLineEnd, NulFillIsSpaceAndLastColumnStaysUnwritten) {
  MemoryConsole console(10, 2, MemoryConsole::Installed);
  CurrentConsole().Attach();
  SetTextAttribute(0x1E);
  CurrentConsole().SafeWriteFile("abc");
  ClearToLineEnd(0x100);
  EXPECT_EQ(console.RowText(1), "abc       ");
  EXPECT_EQ(console.RowAttributes(1), "1E1E1E1E1E1E1E1E1E07");
  EXPECT_EQ(console.CursorColumn(), 10);
}

TEST(ClearScreen, KeepsTheAttributeAndBlanksTheWholeBuffer) {
  MemoryConsole console(5, 3, MemoryConsole::Installed);
  CurrentConsole().Attach();
  SetTextAttribute(0x2A);
  // 26 letters on a 5 by 3 screen overflow it, so every row holds text before the clear; -1 fills
  // with the current attribute 0x2A and leaves it current.
  CurrentConsole().SafeWriteFile("abcdefghijklmnopqrstuvwxyz");
  ClearScreen(' ', -1);
  for (int row = 1; row <= 3; ++row) {
    EXPECT_EQ(console.RowText(row), "     ");
    EXPECT_EQ(console.RowAttributes(row), "2A2A2A2A2A");
  }
  EXPECT_EQ(console.CursorColumn(), 1);
  EXPECT_EQ(console.CursorRow(), 1);
  EXPECT_EQ(console.Attribute(), 0x2A);
}

TEST(ClearScreen, GivenAttributeColoursTheScreenThenResets) {
  MemoryConsole console(4, 2, MemoryConsole::Installed);
  CurrentConsole().Attach();
  SetCursor(3, 2);
  // A given attribute paints the whole screen, then the current attribute becomes 7 rather than
  // the 0x1F used, and the cursor goes home; 0xB1 is the code-page-437 shade ▒.
  ClearScreen('\xb1', 0x1F);
  EXPECT_EQ(console.RowText(2), "▒▒▒▒");
  EXPECT_EQ(console.RowAttributes(2), "1F1F1F1F");
  EXPECT_EQ(console.Attribute(), 7);
  EXPECT_EQ(console.CursorColumn(), 1);
  EXPECT_EQ(console.CursorRow(), 1);
}

TEST(GetConsoleTextInfo, FillsElevenFieldsAndAttaches) {
  MemoryConsole console(300, 30, MemoryConsole::Installed);
  // A null pointer returns 0; the call with a struct returns 1 and attaches, as the height of 30
  // below shows.
  EXPECT_EQ(CurrentConsole().GetConsoleTextInfo(nullptr), 0);
  ConsoleTextInfo info{};
  ASSERT_EQ(CurrentConsole().GetConsoleTextInfo(&info), 1);
  EXPECT_EQ(GetWindowHeight(), 30);  // attached by the call
  SetTextAttribute(0x11E);
  SetCursor(5, 7);
  ASSERT_EQ(CurrentConsole().GetConsoleTextInfo(&info), 1);
  EXPECT_EQ(info.windowLeft, 0);
  EXPECT_EQ(info.windowTop, 0);
  // The byte-wide fields keep the low eight bits: 299 & 0xFF = 43, width 300 reads as 44, and
  // attribute 0x11E reads as 0x1E; the top left is 0,0 and two fields hold fixed 0 and 255.
  EXPECT_EQ(info.windowRight, 299 & 0xFF);
  EXPECT_EQ(info.windowBottom, 29);
  EXPECT_EQ(info.attribute, 0x1E);
  EXPECT_EQ(info.fixedZero, 0);
  EXPECT_EQ(info.fixedFull, 255);
  EXPECT_EQ(info.windowHeight, 30);
  EXPECT_EQ(info.windowWidth, 44);
  EXPECT_EQ(info.cursorColumn, 5);
  EXPECT_EQ(info.cursorRow, 7);
}

struct WriteCase {
  const char* name;
  std::size_t length;
  int writes;
};

class SafeWritePieces : public testing::TestWithParam<WriteCase> {};

TEST_P(SafeWritePieces, Of52224Bytes) {
  MemoryConsole console(80, 25, MemoryConsole::Installed);
  const std::string text(GetParam().length, 'x');
  EXPECT_TRUE(CurrentConsole().SafeWriteFile(text.c_str()));
  // Text goes out in pieces of at most 52224 bytes, with at least one write: 0 and 52224 bytes
  // take 1, 52225 take 2, and 104453 take 3.
  EXPECT_EQ(console.HandleWriteCount(), GetParam().writes);
}

INSTANTIATE_TEST_SUITE_P(Table, SafeWritePieces,
                         testing::Values(WriteCase{"Empty", 0, 1}, WriteCase{"One", 1, 1},
                                         WriteCase{"ExactlyOnePiece", 52224, 1},
                                         WriteCase{"OneByteMore", 52225, 2},
                                         WriteCase{"ThreePieces", 2 * 52224 + 5, 3}),
                         [](const testing::TestParamInfo<WriteCase>& info) {
                           return info.param.name;
                         });

TEST(SafeWriteFile, NullTextWritesNothing) {
  MemoryConsole console(80, 25, MemoryConsole::Installed);
  // Null text returns false before any write.
  EXPECT_FALSE(CurrentConsole().SafeWriteFile(nullptr));
  EXPECT_EQ(console.HandleWriteCount(), 0);
}

TEST(ConsolePrintf, FormatsLiterallyAndCutsAt10204) {
  MemoryConsole console(100, 200, MemoryConsole::Installed);
  // The format applies once: the argument "a%d" is copied, not formatted, giving a%d|5.
  CurrentConsole().ConsolePrintf("%s|%d", "a%d", 5);
  EXPECT_EQ(console.RowText(1).substr(0, 6), "a%d|5 ");
  // A null format writes nothing, so the count stays at 1.
  CurrentConsole().ConsolePrintf(nullptr);
  EXPECT_EQ(console.HandleWriteCount(), 1);
  // 20,000 characters: the first 10,204 arrive, which on a 100-column
  // screen ends on row 2 + 102 at column 5.
  SetCursor(1, 2);
  const std::string longText(20000, 'y');
  CurrentConsole().ConsolePrintf("%s", longText.c_str());
  EXPECT_EQ(console.HandleWriteCount(), 2);
  // 10204 = 102 * 100 + 4: from row 2, column 1, 102 full rows end on row 104 and 4 more
  // characters leave the cursor at column 5, all in one write.
  EXPECT_EQ(console.CursorRow(), 2 + 102);
  EXPECT_EQ(console.CursorColumn(), 5);
}

TEST(StandardOutputChannel, FeedsTheSameScreenInOrder) {
  MemoryConsole console(20, 3, MemoryConsole::Installed);
  CurrentConsole().Attach();
  CurrentConsole().Write("ab", 2);
  CurrentConsole().SafeWriteFile("cd");
  StdoutPrintf("%s%d", "ef", 12);
  SetCursor(1, 2);
  CurrentConsole().PutChar('g');
  EXPECT_EQ(console.RowText(1), "abcdef12            ");
  EXPECT_EQ(console.RowText(2), "g                   ");
  // All four ways of writing share one cursor and one screen, and three of the four calls count as
  // standard-output writes.
  EXPECT_EQ(console.StdoutWriteCount(), 3);
}

TEST(StandardOutputChannel, LongPrintfIsWrittenWhole) {
  MemoryConsole console(100, 60, MemoryConsole::Installed);
  const std::string text(5000, 'z');
  StdoutPrintf("%s!", text.c_str());
  // 5001 characters on 100 columns: 50 full rows from row 1 reach row 51, and the '!' leaves the
  // cursor at column 2, so nothing is cut.
  EXPECT_EQ(console.CursorRow(), 51);
  EXPECT_EQ(console.CursorColumn(), 2);
}

TEST(OutputCodePage, Utf8AppliesToBothPaths) {
  MemoryConsole console(6, 1, MemoryConsole::Installed);
  SetOutputCodePage(OutputCodePage::Utf8);
  CurrentConsole().Write("\xc3\xa9", 2);
  CurrentConsole().SafeWriteFile("\xe2\x96\x91\xff");
  SetOutputCodePage(OutputCodePage::Cp437);
  CurrentConsole().Write("\xc3\xa9", 2);
  // In UTF-8 mode é and ░ decode to one cell each, and the stray 0xFF shows as its code-page-437
  // glyph, a no-break space; back in 437, the same two bytes of é give ├ and ⌐.
  EXPECT_EQ(console.RowText(1), "é░\u00A0├⌐ ");
}

TEST(ConsoleTitle, ControlsAreRemovedAndBytesShownAsUtf8) {
  MemoryConsole console(80, 25, MemoryConsole::Installed);
  CurrentConsole().SetTitle("File 1:  a\x1b]0;x\x07\x9b.ans \xc3\xa9\x82");
  // ESC and BEL are removed, valid UTF-8 (é) is kept, and the other high bytes show as their
  // code-page-437 glyphs: 0x9B as ¢ and 0x82 as é.
  EXPECT_EQ(console.Title(), "File 1:  a]0;x¢.ans éé");
  const std::string longTitle(300, 't');
  CurrentConsole().SetTitle(longTitle.c_str());
  // Titles are cut to 256 characters.
  EXPECT_EQ(console.Title(), std::string(256, 't'));
  ResetTitleAndIcon();
  EXPECT_EQ(console.Title(), "Tintrove");
  // Resetting the title and icon also sleeps 20 milliseconds.
  EXPECT_EQ(console.SleptMilliseconds(), 20);
}

}  // namespace
}  // namespace tintrove

namespace tintrove {
namespace {

// A console answers queries from what it was last told, between its own
// cursor moves and attribute changes: whatever else changes the screen
// must show in the next answer, as it does when the backend is asked.
struct ChangeCase {
  const char* name;
  void (*change)(Console& console);
};

class Answers : public testing::TestWithParam<ChangeCase> {};

TEST_P(Answers, MatchScreenAfterChange) {
  // Not installed: the Console is driven through Operations() directly rather than through
  // CurrentConsole().
  MemoryConsole memory(80, 25);
  Console& console = memory.Operations();
  console.Attach();
  console.SetCursor(7, 3);
  console.SetTextAttribute(0x1E);
  // Asked once, so that the answer is kept.
  ASSERT_EQ(console.GetCursorColumn(), 7);
  ASSERT_EQ(console.GetCursorRow(), 3);
  ASSERT_EQ(console.GetTextAttribute(), 0x1E);
  // Some changes go to the backend behind the Console's back; the kept answers must still follow
  // the screen.
  GetParam().change(console);
  EXPECT_EQ(console.GetCursorColumn(), memory.CursorColumn());
  EXPECT_EQ(console.GetCursorRow(), memory.CursorRow());
  EXPECT_EQ(console.GetTextAttribute(), memory.Attribute());
  EXPECT_EQ(console.GetWindowWidth(), memory.Columns());
  EXPECT_EQ(console.GetWindowHeight(), memory.Rows());
}

INSTANTIATE_TEST_SUITE_P(
    Table, Answers,
    testing::Values(
        ChangeCase{"TextWritten", [](Console& c) { c.Write("abc", 3); }},
        ChangeCase{"LineEnded", [](Console& c) { c.Write("x\r\n", 3); }},
        ChangeCase{"CursorPlaced", [](Console& c) { c.SetCursor(80, 25); }},
        ChangeCase{"CursorRefused",
                   [](Console& c) {
                     c.SetCursor(12, 4);
                     // 81 is past the width, so this move is refused and the cursor stays at 12,4.
                     c.SetCursor(81, 1);
                   }},
        ChangeCase{"AttributeSet", [](Console& c) { c.SetTextAttribute(0x4F); }},
        ChangeCase{"AttributeReset", [](Console& c) { c.ResetAttribute(); }},
        ChangeCase{"ScreenCleared", [](Console& c) { c.ClearScreen(' ', 0x2A); }},
        ChangeCase{"BackendMovedCursor", [](Console& c) { c.Backend().SetCursorPosition(2, 20); }},
        ChangeCase{"BackendSetAttribute", [](Console& c) { c.Backend().SetAttribute(0x71); }}),
    [](const testing::TestParamInfo<ChangeCase>& info) { return info.param.name; });

}  // namespace
}  // namespace tintrove
