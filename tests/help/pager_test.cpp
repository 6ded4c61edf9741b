/*
 * Tests the help pager against an in-memory console that stands in for both screen and keyboard.
 * Each test queues key codes, calls PageLines, WriteLinesWhole or ShowHelp, then checks the rows,
 * attributes, cursor position and how many keys were read. An extended key is queued as two
 * entries, the prefix and then its own code, so Page Down is kExt followed by kPageDown. The
 * console is built and given its keys before the call, because the pager reads from whichever
 * console is installed at that moment.
 */
#include "help/pager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/memory_console.h"

namespace tintrove {
namespace {

constexpr int kEsc = keycode::kEscape;
constexpr int kExt = keycode::kExtendedPrefix;
using keycode::kDown;
using keycode::kEnd;
using keycode::kHome;
using keycode::kPageDown;
using keycode::kPageUp;
using keycode::kUp;
// Every window built here has this many columns; only the row count differs between cases.
constexpr int kColumns = 80;

// Lines "Title", "L1", "L2", ... of the given count.
class TestLines {
 public:
  // Every text is stored before any pointer is taken. A later push_back can move earlier strings
  // to a new buffer, and a short string's characters move with it, so a c_str taken inside the
  // first loop could dangle.
  explicit TestLines(int count) {
    texts.push_back("Title");
    for (int index = 1; index < count; ++index) texts.push_back("L" + std::to_string(index));
    for (const std::string& text : texts) pointers.push_back(text.c_str());
  }
  // data() and count() give the array-and-length pair that PageLines takes; the pointers stay
  // valid only while this object lives.
  const char* const* data() const { return pointers.data(); }
  int count() const { return static_cast<int>(pointers.size()); }

 private:
  std::vector<std::string> texts;
  std::vector<const char*> pointers;
};

// The screen's rows with trailing blanks removed.
std::vector<std::string> Screen(const MemoryConsole& console) {
  std::vector<std::string> rows;
  for (int row = 1; row <= console.Rows(); ++row) {
    std::string text = console.RowText(row);
    // For an all-blank row find_last_not_of returns npos, and npos + 1 wraps to 0, so erase(0)
    // leaves an empty string; "L3   " becomes "L3".
    text.erase(text.find_last_not_of(' ') + 1);
    rows.push_back(text);
  }
  return rows;
}

using Rows = std::vector<std::string>;

// One paging scenario: the window height, the number of test lines, the keys queued in order, and
// the rows expected once the pager has closed.
struct PagerCase {
  const char* name;
  int windowRows;
  int lineCount;
  std::vector<int> keys;
  Rows screen;  // after the last key, which is always ESC
};

// A window of five rows gives pages of three lines.
TEST(PageLines, PagingKeysTable) {
  // Ten lines in pages of three split as Title L1 L2, L3 L4 L5, L6 L7 L8, and a partial page
  // holding only L9; with nine lines the last page is full. The prompt row is blanked on closing,
  // so every expected screen ends in empty rows.
  const PagerCase cases[] = {
      {"ESC at the first More prompt leaves the page",
       5,
       10,
       {kEsc},
       {"Title", "L1", "L2", "", ""}},
      {"Page Down", 5, 10, {kExt, kPageDown, kEsc}, {"L3", "L4", "L5", "", ""}},
      {"Down", 5, 10, {kExt, kDown, kEsc}, {"L3", "L4", "L5", "", ""}},
      {"Home", 5, 10, {kExt, kPageDown, kExt, kHome, kEsc}, {"Title", "L1", "L2", "", ""}},
      {"Page Up at the first prompt", 5, 10, {kExt, kPageUp, kEsc}, {"Title", "L1", "L2", "", ""}},
      {"Up at the first prompt", 5, 10, {kExt, kUp, kEsc}, {"Title", "L1", "L2", "", ""}},
      {"Page Up goes back a page",
       5,
       10,
       {kExt, kPageDown, kExt, kPageDown, kExt, kPageUp, kEsc},
       {"L3", "L4", "L5", "", ""}},
      {"End shows the last partial page; ESC at End blanks its row",
       5,
       10,
       {kExt, kEnd, kEsc},
       {"L9", "", "", "", ""}},
      {"Other key continues below, scrolling", 5, 10, {'x', kEsc}, {"L3", "L4", "L5", "", ""}},
      // 'q' closes as ESC does, as in every pager on POSIX.
      {"q at a More prompt closes", 5, 10, {kExt, kPageDown, 'q'}, {"L3", "L4", "L5", "", ""}},
      {"Q at the End prompt closes", 5, 10, {kExt, kEnd, 'Q'}, {"L9", "", "", "", ""}},
      {"Other extended key continues below", 5, 10, {kExt, 59, kEsc}, {"L3", "L4", "L5", "", ""}},
      {"Page Up at End starts before the last partial page",
       5,
       10,
       {kExt, kEnd, kExt, kPageUp, kEsc},
       {"L6", "L7", "L8", "", ""}},
      {"Home at End starts over",
       5,
       10,
       {kExt, kEnd, kExt, kHome, kEsc},
       {"Title", "L1", "L2", "", ""}},
      {"Other key at End repeats from the start",
       5,
       10,
       {kExt, kEnd, 'x', kEsc},
       {"Title", "L1", "L2", "", ""}},
      {"Start moved by Page Up stays for later passes",
       5,
       10,
       {kExt, kEnd, kExt, kPageUp, kExt, kPageDown, 'y', kEsc},
       {"L6", "L7", "L8", "", ""}},
      {"Count a multiple of P: End shows only the End prompt, Page Up the last page",
       5,
       9,
       {kExt, kEnd, kExt, kPageUp, kEsc},
       {"L6", "L7", "L8", "", ""}},
      {"Count a multiple of P: More also after the last line",
       5,
       9,
       {kExt, kPageDown, kExt, kPageDown, kEsc},
       {"L6", "L7", "L8", "", ""}},
  };
  // Each case gets a fresh console, so no screen content or queued key carries over from the case
  // before.
  for (const PagerCase& c : cases) {
    MemoryConsole console(kColumns, c.windowRows, MemoryConsole::Installed);
    for (const int key : c.keys) console.PushKeys({key});
    const TestLines lines(c.lineCount);
    // Every case here expects kEsc as the return value, including the ones closed by q or Q.
    EXPECT_EQ(PageLines(lines.data(), lines.count(), kHelpBannerAttribute), kEsc) << c.name;
    // Equal counts show that every queued key was consumed and that nothing more was read after
    // the closing key.
    EXPECT_EQ(console.KeysRead(), static_cast<int>(c.keys.size())) << c.name;
    EXPECT_EQ(Screen(console), c.screen) << c.name;
    // Closing leaves the cursor at the start of the blanked prompt row.
    EXPECT_EQ(console.CursorColumn(), 1) << c.name;
    EXPECT_EQ(console.RowText(console.CursorRow()).find_first_not_of(' '), std::string::npos)
        << c.name;
  }
}

TEST(PageLines, MorePromptAfterEveryPageUntilTheEnd) {
  // Ten lines in pages of three: prompts after lines 3, 6 and 9, then End.
  MemoryConsole console(kColumns, 5, MemoryConsole::Installed);
  console.PushKeys({'a', 'b', 'c', 'd'});
  console.PushKeys({kEsc});
  const TestLines lines(10);
  EXPECT_EQ(PageLines(lines.data(), lines.count(), kHelpBannerAttribute), kEsc);
  // Keys a, b, c answered three More prompts and d the End prompt; the next
  // pass ended at its first More prompt.
  EXPECT_EQ(console.KeysRead(), 5);
  // The final screen is the first page again because the pass after the End prompt starts over
  // from Title.
  EXPECT_EQ(Screen(console), (Rows{"Title", "L1", "L2", "", ""}));
}

TEST(PageLines, PageOfOneLineStopsAfterEveryLineButTheFirst) {
  // Three rows leave a page of one line.
  MemoryConsole console(kColumns, 3, MemoryConsole::Installed);
  // With pages of one line there is no stop after Title, so the first prompt follows L1. Each x
  // brings one more line up, L2 and then L3, and ESC closes with L3 on the top row.
  console.PushKeys({'x', 'x', kEsc});
  const TestLines lines(6);
  EXPECT_EQ(PageLines(lines.data(), lines.count(), kHelpBannerAttribute), kEsc);
  EXPECT_EQ(console.KeysRead(), 3);
  EXPECT_EQ(Screen(console)[0], "L3");
}

TEST(PageLines, TinyWindowStillPagesOneLineAtATime) {
  // Two rows leave room for at most one line before the prompt. Reading both keys shows the pager
  // still stopped after one x instead of running through all five lines.
  MemoryConsole console(kColumns, 2, MemoryConsole::Installed);
  console.PushKeys({'x', kEsc});
  const TestLines lines(5);
  EXPECT_EQ(PageLines(lines.data(), lines.count(), kHelpBannerAttribute), kEsc);
  EXPECT_EQ(console.KeysRead(), 2);
}

TEST(PageLines, BannerFillsSeventyNineColumnsInItsAttribute) {
  struct BannerCase {
    std::uint16_t attribute;
    const char* hex;
  };
  // The expected banner colour keeps the attribute's high hex digit and sets the low one to F:
  // 0x10 gives 1F and 0x42 gives 4F.
  for (const BannerCase& c :
       {BannerCase{0x1F, "1F"}, BannerCase{0x10, "1F"}, BannerCase{0x42, "4F"}}) {
    MemoryConsole console(kColumns, 25, MemoryConsole::Installed);
    console.PushKeys({kEsc});
    const TestLines lines(3);
    PageLines(lines.data(), lines.count(), c.attribute);
    std::string expected;
    // Columns 1 to 79 carry the banner attribute and column 80 the plain 07. The banner stops
    // short of the last column, where a write would move the cursor to the next row.
    for (int column = 1; column < kColumns; ++column) expected += c.hex;
    expected += "07";
    EXPECT_EQ(console.RowAttributes(1), expected) << c.hex;
    // The line after the banner is written in attribute 7 across all 80 columns.
    for (int column = 1; column <= kColumns; ++column) {
      EXPECT_EQ(console.CellAt(column, 2).attribute, 7) << column;
    }
  }
}

TEST(PageLines, NothingToShow) {
  MemoryConsole console(kColumns, 25, MemoryConsole::Installed);
  const char* const nullFirst[] = {nullptr, "x"};
  // A null array and an array whose first entry is null both return 0 and write nothing to
  // standard output. No keys are queued, since none should be read.
  EXPECT_EQ(PageLines(nullptr, 3, kHelpBannerAttribute), 0);
  EXPECT_EQ(PageLines(nullFirst, 2, kHelpBannerAttribute), 0);
  EXPECT_EQ(console.StdoutWriteCount(), 0);
}

TEST(WriteLinesWhole, WritesEveryLineWithoutPrompts) {
  MemoryConsole console(kColumns, 40, MemoryConsole::Installed);
  // The queued ESC shows that WriteLinesWhole reads no key: KeysRead stays 0 afterwards.
  console.PushKeys({kEsc});
  const TestLines lines(30);
  WriteLinesWhole(lines.data(), lines.count());
  EXPECT_EQ(console.KeysRead(), 0);
  const Rows screen = Screen(console);
  EXPECT_EQ(screen[0], "Title");
  EXPECT_EQ(screen[29], "L29");
  // Thirty lines fill rows 1 to 30 without paging, so row 31 stays blank.
  EXPECT_EQ(screen[30], "");
  // Written whole, the title uses the plain 07 attribute, not the banner attribute that PageLines
  // applies.
  EXPECT_EQ(console.RowAttributes(1).substr(0, 2), "07");
}

}  // namespace
}  // namespace tintrove

namespace tintrove {
namespace {

TEST(ShowHelpDeathTest, EndsTheProcessWithCodeZero) {
  // The threadsafe style runs the death test in a freshly started copy of the test binary.
  // ShowHelp must end that process itself with code 0, whether it pages the lines or writes them
  // whole.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const char* const lines[] = {"Title", "Line"};
  EXPECT_EXIT(
      {
        // Either form of the help ends here: paged (ESC closes it) or whole.
        MemoryConsole console(80, 25, MemoryConsole::Installed);
        console.PushKeys({27});
        ShowHelp(lines, 2, kHelpBannerAttribute);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(PageLines, KeyboardGoneAtTheEndPromptClosesThePager) {
  // With no keys left every read answers Enter, as a keyboard whose terminal
  // hung up does; the End prompt must close instead of starting over.
  MemoryConsole console(kColumns, 5, MemoryConsole::Installed);
  // Only kExt and kEnd are queued. Once they are read, every further read gets Enter, and the
  // pager must return kEsc with L9 left on screen instead of looping back to the start.
  console.PushKeys({kExt, kEnd});
  const TestLines lines(10);
  EXPECT_EQ(PageLines(lines.data(), lines.count(), kHelpBannerAttribute), kEsc);
  EXPECT_EQ(Screen(console), (Rows{"L9", "", "", "", ""}));
}

}  // namespace
}  // namespace tintrove
