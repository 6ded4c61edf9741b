// The Windows console backend against the memory console: the same console
// operations, run on both, leave the same cells, attributes and cursor. The
// backend draws on a stand-in for the system's console that behaves as the
// Windows console does with processed output (immediate wrap at the
// buffer's edge, a scrolled-in row filled with attribute 7 as Wine fills
// it), so that any reliance on the console's own wrap or scroll shows, and
// that counts the calls made of it, so that a run of glyphs going out in
// pieces shows too.
#include "console/win32/windows_console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "console/console.h"
#include "console/console_state.h"
#include "console/memory_console.h"
#include "platform/key_codes.h"
#include "platform/win32/console_keys.h"

namespace tintrove {
namespace {

struct FakeCell {
  char16_t glyph = u' ';
  std::uint16_t attribute = 7;
};

class FakeSystemConsole : public SystemConsole {
 public:
  FakeSystemConsole(int columns, int rows)
      : columns(columns), rows(rows), cells(static_cast<std::size_t>(columns) * rows) {}

  bool Query(ScreenInfo& screen) override {
    screen.bufferColumns = columns;
    screen.bufferRows = rows;
    screen.cursorColumn = column;
    screen.cursorRow = row;
    screen.attribute = attribute;
    screen.windowRight = columns - 1;
    screen.windowBottom = rows - 1;
    return true;
  }
  bool SetAttribute(std::uint16_t value) override {
    attribute = value;
    return true;
  }
  bool SetCursor(int newColumn, int newRow) override {
    ++calls.cursorMoves;
    if (newColumn < 0 || newRow < 0 || newColumn >= columns || newRow >= rows) return false;
    column = newColumn;
    row = newRow;
    return true;
  }
  bool FillCharacter(char16_t glyph, long count, int fromColumn, int fromRow) override {
    ++calls.characterFills;
    for (long i = Linear(fromColumn, fromRow); i < End(fromColumn, fromRow, count); ++i) {
      cells[i].glyph = glyph;
    }
    return true;
  }
  bool FillAttribute(std::uint16_t value, long count, int fromColumn, int fromRow) override {
    ++calls.attributeFills;
    for (long i = Linear(fromColumn, fromRow); i < End(fromColumn, fromRow, count); ++i) {
      cells[i].attribute = value;
    }
    return true;
  }
  bool Write(const char16_t* text, std::size_t length) override {
    ++calls.writes;
    for (std::size_t i = 0; i < length; ++i) {
      if (text[i] == u'\a') {
        ++bells;
        continue;
      }
      if (text[i] == u'\r' || text[i] == u'\n' || text[i] == u'\b' || text[i] == u'\t') {
        ++controlsLeftToTheConsole;
      }
      cells[Linear(column, row)] = FakeCell{text[i], attribute};
      if (++column == columns) {
        ++consoleWraps;
        column = 0;
        if (row + 1 < rows) {
          ++row;
        } else {
          ScrollWith(7);
        }
      }
    }
    return true;
  }
  bool PutCell(char16_t glyph, std::uint16_t value, int atColumn, int atRow) override {
    ++calls.cellsPut;
    cells[Linear(atColumn, atRow)] = FakeCell{glyph, value};
    return true;
  }
  bool ScrollUp(std::uint16_t value) override {
    ++calls.scrolls;
    ScrollWith(value);
    return true;
  }
  bool FillRectangle(char16_t glyph, std::uint16_t value, int left, int top, int right,
                     int bottom) override {
    ++calls.rectangles;
    for (int y = top; y <= bottom; ++y) {
      for (int x = left; x <= right; ++x) cells[Linear(x, y)] = FakeCell{glyph, value};
    }
    return true;
  }
  void SetTitle(std::string_view text) override { title = text; }
  KeySource* Keys() override { return nullptr; }

  FakeCell At(int atColumn, int atRow) const { return cells[Linear(atColumn, atRow)]; }

  // The buffer resized as the user does it: the cells kept where they fit,
  // the cursor kept inside.
  void Resize(int newColumns, int newRows) {
    std::vector<FakeCell> resized(static_cast<std::size_t>(newColumns) * newRows);
    for (int y = 0; y < std::min(rows, newRows); ++y) {
      for (int x = 0; x < std::min(columns, newColumns); ++x) {
        resized[static_cast<std::size_t>(y) * newColumns + x] = At(x, y);
      }
    }
    cells = std::move(resized);
    columns = newColumns;
    rows = newRows;
    column = std::min(column, columns - 1);
    row = std::min(row, rows - 1);
  }

  struct Calls {
    int writes = 0;
    int cellsPut = 0;
    int cursorMoves = 0;
    int characterFills = 0;
    int attributeFills = 0;
    int scrolls = 0;
    int rectangles = 0;
  };

  int columns;
  int rows;
  int column = 0;
  int row = 0;
  std::uint16_t attribute = 7;
  std::vector<FakeCell> cells;
  std::string title;
  int bells = 0;
  int consoleWraps = 0;
  int controlsLeftToTheConsole = 0;
  Calls calls;

 private:
  long Linear(int atColumn, int atRow) const {
    return static_cast<long>(atRow) * columns + atColumn;
  }
  long End(int fromColumn, int fromRow, long count) const {
    return std::min<long>(Linear(fromColumn, fromRow) + count, static_cast<long>(columns) * rows);
  }
  void ScrollWith(std::uint16_t value) {
    cells.erase(cells.begin(), cells.begin() + columns);
    cells.insert(cells.end(), static_cast<std::size_t>(columns), FakeCell{u' ', value});
  }
};

using Script = std::function<void()>;

// Every cell of the memory console's screen against the stand-in's cells
// in the same place, and the cursor.
void ExpectSameScreen(const MemoryConsole& model, const FakeSystemConsole& system) {
  int mismatches = 0;
  for (int row = 0; row < model.Rows(); ++row) {
    for (int column = 0; column < model.Columns(); ++column) {
      const Cell expected = model.CellAt(column + 1, row + 1);
      const FakeCell shown = system.At(column, row);
      if ((expected.glyph != shown.glyph || expected.attribute != shown.attribute) &&
          ++mismatches <= 5) {
        ADD_FAILURE() << "cell " << column + 1 << "," << row + 1 << ": model U+" << std::hex
                      << static_cast<unsigned>(expected.glyph) << "/" << expected.attribute
                      << ", console U+" << static_cast<unsigned>(shown.glyph) << "/"
                      << shown.attribute;
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
  EXPECT_EQ(system.column + 1, model.CursorColumn());
  EXPECT_EQ(system.row + 1, model.CursorRow());
}

// What the shell left right of the canvas, which the picture's text never
// writes over: only a clear or a scroll may change it, to blanks in the
// console's own attribute (the stand-in's is 7), never the picture's.
constexpr FakeCell kShellCell{u'Z', 0x70};
constexpr FakeCell kConsoleBlank{u' ', 7};

void RunOnBoth(const Script& script, int columns, int rows, int canvas) {
  MemoryConsole model(columns, rows, MemoryConsole::Installed);
  CurrentConsole().Attach();
  CurrentConsole().SetCanvasWidth(canvas);
  script();
  StdoutFlush();

  FakeSystemConsole system(columns, rows);
  for (int row = 0; row < rows; ++row) {
    for (int column = model.Columns(); column < columns; ++column) {
      system.PutCell(kShellCell.glyph, kShellCell.attribute, column, row);
    }
  }
  WindowsConsole backend(system, nullptr);
  {
    ScopedConsole scope(backend);
    CurrentConsole().Attach();
    CurrentConsole().SetCanvasWidth(canvas);
    script();
    StdoutFlush();
  }
  ExpectSameScreen(model, system);
  EXPECT_EQ(system.consoleWraps, 0) << "the console wrapped by itself";
  EXPECT_EQ(system.controlsLeftToTheConsole, 0);
  for (int row = 0; row < rows; ++row) {
    for (int column = model.Columns(); column < columns; ++column) {
      const FakeCell cell = system.At(column, row);
      const auto is = [&cell](FakeCell other) {
        return cell.glyph == other.glyph && cell.attribute == other.attribute;
      };
      EXPECT_TRUE(is(kShellCell) || is(kConsoleBlank))
          << "U+" << std::hex << static_cast<unsigned>(cell.glyph) << "/" << cell.attribute
          << " right of the canvas at " << std::dec << column + 1 << "," << row + 1;
    }
  }
}

struct LayoutCase {
  const char* name;
  Script script;
};

// The buffer and the canvas in it: the whole buffer, or a canvas of 80
// columns in a buffer of 120.
struct Geometry {
  const char* name;
  int columns;
  int canvas;
};

class WindowsConsoleLayout : public ::testing::TestWithParam<std::tuple<LayoutCase, Geometry>> {};

TEST_P(WindowsConsoleLayout, DrawsWhatTheMemoryConsoleDraws) {
  const auto& [layout, geometry] = GetParam();
  RunOnBoth(layout.script, geometry.columns, 25, geometry.canvas);
}

const std::string kFullRow(80, '#');

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowsConsoleLayout,
    ::testing::Combine(
        ::testing::Values(
            LayoutCase{"GlyphsAndControlBytes",
                       [] { CurrentConsole().Write("a\x01\x02\x1b\x7f\xdb\xb0 z", 9); }},
            LayoutCase{"FullRowWrapsOnce",
                       [] {
                         SetTextAttribute(0x1E);
                         CurrentConsole().Write((kFullRow + "next").data(), kFullRow.size() + 4);
                       }},
            LayoutCase{
                "FullRowThenCrLfLeavesABlankRow",
                [] { CurrentConsole().Write((kFullRow + "\r\nb").data(), kFullRow.size() + 3); }},
            LayoutCase{"WrapsAcrossRowsThenTab",
                       [] {
                         SetTextAttribute(0x1C);
                         const std::string text = std::string(170, '*') + "\r\n\tend";
                         CurrentConsole().Write(text.data(), text.size());
                       }},
            LayoutCase{"ScrollAtTheBottomFillsInTheAttributeInForce",
                       [] {
                         SetCursor(1, 25);
                         SetTextAttribute(0x4F);
                         CurrentConsole().Write((kFullRow + "x\n\ny").data(), kFullRow.size() + 4);
                       }},
            LayoutCase{"ManyRowsScrollOff",
                       [] {
                         for (int line = 0; line < 40; ++line) {
                           SetTextAttribute(static_cast<std::uint16_t>(0x10 + line % 7));
                           const std::string text = "line " + std::to_string(line) + "\r\n";
                           CurrentConsole().Write(text.data(), text.size());
                         }
                       }},
            LayoutCase{"TabsBackspaceCarriageReturn",
                       [] {
                         const std::string text =
                             "a\tb\t\tc\bd\rE\n" + std::string(78, '-') + "\tZ";
                         CurrentConsole().Write(text.data(), text.size());
                       }},
            LayoutCase{"BellTakesNoCell", [] { CurrentConsole().Write("a\ab", 3); }},
            LayoutCase{"Utf8TextAndLoneBytes",
                       [] {
                         SetOutputCodePage(OutputCodePage::Utf8);
                         const std::string text =
                             "caf\xc3\xa9 \xe2\x96\x88 \xff\xe0\xa5\x81 \xf0\x9f\x98\x80!";
                         CurrentConsole().Write(text.data(), text.size());
                         SetOutputCodePage(OutputCodePage::Cp437);
                       }},
            LayoutCase{"Utf8SequenceCutByAnAttributeChange",
                       [] {
                         SetOutputCodePage(OutputCodePage::Utf8);
                         CurrentConsole().Write("x\xe2\x96", 3);
                         SetTextAttribute(0x2A);
                         CurrentConsole().Write("y", 1);
                       }},
            LayoutCase{"Utf8SequenceAcrossAWait",
                       [] {
                         SetOutputCodePage(OutputCodePage::Utf8);
                         CurrentConsole().Write("x\xe2\x96", 3);
                         CurrentConsole().Sleep(0);
                         CurrentConsole().Write("\x88y", 2);
                       }},
            LayoutCase{"ClearsAndFills",
                       [] {
                         CurrentConsole().Write("some text", 9);
                         SetTextAttribute(0x17);
                         ClearScreen(' ', -1);
                         SetCursor(10, 3);
                         CurrentConsole().Write("here", 4);
                         ClearToLineEnd(' ');
                       }},
            LayoutCase{"TextThenAClearInAnotherColourThenText",
                       [] {
                         CurrentConsole().Write("gone", 4);
                         ClearScreen(0xB1, 0x5E);
                         CurrentConsole().Write("kept", 4);
                       }}),
        ::testing::Values(Geometry{"WholeBuffer", 80, 0},
                          Geometry{"CanvasInAWiderBuffer", 120, 80})),
    [](const ::testing::TestParamInfo<std::tuple<LayoutCase, Geometry>>& info) {
      return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

// A console wider than the canvas: the picture wraps at the canvas's edge,
// the queries report the canvas, and clearing takes the whole row.
TEST(WindowsConsoleCanvas, PictureWrapsAtTheCanvasAndClearingTakesWholeRows) {
  FakeSystemConsole system(120, 25);
  for (int row = 0; row < 25; ++row) {
    for (int column = 80; column < 120; ++column) system.PutCell(u'Z', 0x70, column, row);
  }
  WindowsConsole backend(system, nullptr);
  ScopedConsole scope(backend);
  CurrentConsole().Attach();
  CurrentConsole().SetCanvasWidth(80);
  EXPECT_EQ(CurrentConsole().GetWindowWidth(), 80);
  ClearScreen(' ', -1);
  StdoutFlush();
  for (int row = 0; row < 25; ++row) {
    EXPECT_EQ(system.At(119, row).glyph, u' ') << "row " << row + 1;
  }
  const std::string text(100, 'x');
  CurrentConsole().Write(text.data(), text.size());
  StdoutFlush();
  EXPECT_EQ(system.At(79, 0).glyph, u'x');
  EXPECT_EQ(system.At(80, 0).glyph, u' ');
  EXPECT_EQ(system.At(19, 1).glyph, u'x');
  EXPECT_EQ(system.At(20, 1).glyph, u' ');
  EXPECT_EQ(GetCursorColumn(), 21);
  EXPECT_EQ(GetCursorRow(), 2);
  // Outside the canvas the cursor is refused, as outside a buffer.
  SetCursor(90, 5);
  EXPECT_EQ(GetCursorColumn(), 21);
  CurrentConsole().SetCanvasWidth(0);
  EXPECT_EQ(CurrentConsole().GetWindowWidth(), 120);
}

// The art's line erase paints the canvas only: what the shell left right of
// it keeps its characters and colours, while a clear takes whole rows.
TEST(WindowsConsoleCanvas, LineEraseStaysOnTheCanvas) {
  FakeSystemConsole system(120, 25);
  for (int row = 0; row < 25; ++row) {
    for (int column = 80; column < 120; ++column) system.PutCell(u'Z', 0x70, column, row);
  }
  WindowsConsole backend(system, nullptr);
  ScopedConsole scope(backend);
  Console& console = CurrentConsole();
  console.Attach();
  console.SetCanvasWidth(80);
  console.SetCursor(1, 3);
  console.SetTextAttribute(0x17);
  console.Write("hello", 5);
  console.EraseToLineEnd();
  console.Flush();
  EXPECT_EQ(system.At(4, 2).glyph, u'o');
  for (int column = 5; column < 80; ++column) {
    EXPECT_EQ(system.At(column, 2).glyph, u' ') << column + 1;
    EXPECT_EQ(system.At(column, 2).attribute, 0x17) << column + 1;
  }
  for (int column = 80; column < 120; ++column) {
    EXPECT_EQ(system.At(column, 2).glyph, u'Z') << column + 1;
    EXPECT_EQ(system.At(column, 2).attribute, 0x70) << column + 1;
  }
  EXPECT_EQ(console.GetCursorColumn(), 6);
  EXPECT_EQ(console.GetCursorRow(), 3);
}

// A console whose own attribute is not the picture's: right of the canvas,
// the rows a clear blanks and the rows a scroll brings in stay in the
// console's attribute, whatever colours the picture clears and scrolls in.
TEST(WindowsConsoleCanvas, BlanksRightOfTheCanvasKeepTheConsolesAttribute) {
  constexpr std::uint16_t kConsoles = 0x1F;
  FakeSystemConsole system(120, 25);
  system.attribute = kConsoles;
  WindowsConsole backend(system, nullptr);
  ScopedConsole scope(backend);
  Console& console = CurrentConsole();
  console.Attach();
  console.SetCanvasWidth(80);
  ClearScreen(0xB1, 0x4E);
  console.SetCursor(1, 25);
  console.SetTextAttribute(0x2C);
  console.Write("x\n\n", 3);
  console.Flush();
  for (int row = 0; row < 25; ++row) {
    for (int column = 80; column < 120; ++column) {
      const FakeCell cell = system.At(column, row);
      ASSERT_TRUE(cell.glyph == u' ' && cell.attribute == kConsoles)
          << "U+" << std::hex << static_cast<unsigned>(cell.glyph) << "/" << cell.attribute
          << " at " << std::dec << column + 1 << "," << row + 1;
    }
  }
  // On the canvas the picture's colours: the cleared rows, the ones
  // scrolled in.
  EXPECT_EQ(system.At(79, 0).attribute, 0x4E);
  EXPECT_EQ(system.At(79, 0).glyph, u'\u2592');
  EXPECT_EQ(system.At(0, 22).glyph, u'x');
  EXPECT_EQ(system.At(79, 24).attribute, 0x2C);
}

// Where the shell left the cursor right of the canvas, the picture starts
// in the canvas's last column.
TEST(WindowsConsoleCanvas, CursorRightOfTheCanvasStartsInItsLastColumn) {
  FakeSystemConsole system(120, 25);
  system.SetCursor(100, 3);
  WindowsConsole backend(system, nullptr);
  ScopedConsole scope(backend);
  CurrentConsole().Attach();
  CurrentConsole().SetCanvasWidth(80);
  EXPECT_EQ(GetCursorColumn(), 80);
  EXPECT_EQ(GetCursorRow(), 4);
  CurrentConsole().Write("xy", 2);
  StdoutFlush();
  EXPECT_EQ(system.At(79, 3).glyph, u'x');
  EXPECT_EQ(system.At(0, 4).glyph, u'y');
  EXPECT_EQ(system.column, 1);
  EXPECT_EQ(system.row, 4);
}

// The calls the console is asked for: a run of glyphs along a row is one
// write however many writes of the program it came in, the buffer's last
// column is put in place, a clear is one fill of each kind.
struct CallCase {
  const char* name;
  int columns;
  int canvas;
  Script script;
  int writes;
  int cellsPut;
  int cursorMoves;
  int characterFills;
  int attributeFills;
  int scrolls;
  int rectangles;
};

class WindowsConsoleCalls : public ::testing::TestWithParam<CallCase> {};

TEST_P(WindowsConsoleCalls, AreFewAndBatched) {
  const CallCase& expected = GetParam();
  FakeSystemConsole system(expected.columns, 25);
  WindowsConsole backend(system, nullptr);
  {
    ScopedConsole scope(backend);
    CurrentConsole().Attach();
    CurrentConsole().SetCanvasWidth(expected.canvas);
    expected.script();
    StdoutFlush();
  }
  EXPECT_EQ(system.calls.writes, expected.writes);
  EXPECT_EQ(system.calls.cellsPut, expected.cellsPut);
  EXPECT_EQ(system.calls.cursorMoves, expected.cursorMoves);
  EXPECT_EQ(system.calls.characterFills, expected.characterFills);
  EXPECT_EQ(system.calls.attributeFills, expected.attributeFills);
  EXPECT_EQ(system.calls.scrolls, expected.scrolls);
  EXPECT_EQ(system.calls.rectangles, expected.rectangles);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowsConsoleCalls,
    ::testing::Values(
        CallCase{"ByteAtATimeAndATabAreOneWrite", 80, 0,
                 [] {
                   for (char c : std::string("ab\tcd")) CurrentConsole().PutChar(c);
                 },
                 1, 0, 0, 0, 0, 0, 0},
        CallCase{"AttributeChangeStartsAnotherWrite", 80, 0,
                 [] {
                   CurrentConsole().Write("ab", 2);
                   SetTextAttribute(0x1E);
                   CurrentConsole().Write("cd", 2);
                   ResetAttribute();
                 },
                 2, 0, 0, 0, 0, 0, 0},
        CallCase{"BufferEdgeGlyphIsPutInPlace", 80, 0,
                 [] { CurrentConsole().Write((kFullRow + "next").data(), kFullRow.size() + 4); }, 2,
                 1, 1, 0, 0, 0, 0},
        CallCase{"CanvasEdgeGlyphGoesWithTheRun", 120, 80,
                 [] { CurrentConsole().Write((kFullRow + "next").data(), kFullRow.size() + 4); }, 2,
                 0, 1, 0, 0, 0, 0},
        CallCase{"ClearIsOneFillOfEach", 80, 0, [] { ClearScreen(' ', 0x1F); }, 0, 0, 0, 1, 1, 0,
                 0},
        // The rows filled whole, then one block right of the canvas.
        CallCase{"ClearOfANarrowCanvasIsOneFillOfEach", 120, 80, [] { ClearScreen(' ', 0x1F); }, 0,
                 0, 0, 1, 1, 0, 1},
        CallCase{"ScrollIsTheBackendsOwn", 80, 0,
                 [] {
                   SetCursor(1, 25);
                   CurrentConsole().Write("a\nb\n", 4);
                 },
                 2, 0, 3, 0, 0, 2, 0},
        CallCase{"ScrollOfANarrowCanvasTakesOneFillMore", 120, 80,
                 [] {
                   SetCursor(1, 25);
                   CurrentConsole().Write("a\nb\n", 4);
                 },
                 2, 0, 3, 0, 2, 2, 0}),
    [](const ::testing::TestParamInfo<CallCase>& info) { return std::string(info.param.name); });

// The user may resize the console while the program waits: the next
// operation finds the new size, cursor and attribute.
TEST(WindowsConsoleWaits, TakeInAResizeAndTheConsolesCursor) {
  FakeSystemConsole system(80, 25);
  WindowsConsole backend(system, nullptr);
  ScopedConsole scope(backend);
  CurrentConsole().Attach();
  CurrentConsole().Write("abc", 3);
  CurrentConsole().Sleep(0);
  EXPECT_EQ(system.column, 3) << "the console shows the cursor while the program waits";
  system.Resize(100, 30);
  system.SetCursor(5, 7);
  system.SetAttribute(0x2F);
  EXPECT_EQ(CurrentConsole().GetWindowWidth(), 100);
  EXPECT_EQ(GetWindowHeight(), 30);
  EXPECT_EQ(GetCursorColumn(), 6);
  EXPECT_EQ(GetCursorRow(), 8);
  EXPECT_EQ(CurrentConsole().GetTextAttribute(), 0x2F);
  const std::string text(100, 'w');
  CurrentConsole().Write((text + "!").data(), text.size() + 1);
  StdoutFlush();
  EXPECT_EQ(system.At(5, 7).glyph, u'w');
  EXPECT_EQ(system.At(99, 7).glyph, u'w');
  EXPECT_EQ(system.At(4, 8).glyph, u'w');
  EXPECT_EQ(system.At(5, 8).glyph, u'!');
  EXPECT_EQ(system.At(5, 8).attribute, 0x2F);
  EXPECT_EQ(system.consoleWraps, 0);
}

// A Windows console keeps thousands of rows (9,001 by default): all of
// them are the model's, down to the scroll at the last.
TEST(WindowsConsoleTallBuffer, KeepsEveryRowOfADefaultConsole) {
  RunOnBoth(
      [] {
        SetCursor(1, 9001);
        SetTextAttribute(0x3B);
        CurrentConsole().Write((kFullRow + "x\n\ny").data(), kFullRow.size() + 4);
        SetCursor(1, 9000);
        EXPECT_EQ(GetCursorRow(), 9000);
      },
      80, 9001, 0);
}

// A buffer with more cells than a model may hold: the model keeps its
// lowest rows, and reports them as the buffer.
TEST(WindowsConsoleTallBuffer, KeepsTheLowestRowsOfAnOversizedBuffer) {
  constexpr int kColumns = 2048;
  constexpr int kRows = 1100;
  const int kept = MaxScreenRows(kColumns);
  ASSERT_LT(kept, kRows);
  FakeSystemConsole system(kColumns, kRows);
  WindowsConsole backend(system, nullptr);
  ScopedConsole scope(backend);
  CurrentConsole().Attach();
  ASSERT_NE(backend.Screen(), nullptr);
  EXPECT_EQ(backend.Screen()->Rows(), kept);
  EXPECT_EQ(GetCursorRow(), 1) << "the console's cursor above the kept rows";
  const int firstRow = kRows - kept;
  CurrentConsole().Write("top", 3);
  SetCursor(1, kept);
  CurrentConsole().Write("x\n", 2);
  StdoutFlush();
  // The scroll moved the whole buffer, the kept rows with it.
  EXPECT_EQ(system.At(0, firstRow - 1).glyph, u't');
  EXPECT_EQ(system.At(0, kRows - 2).glyph, u'x');
  EXPECT_EQ(system.row, kRows - 1);
  EXPECT_EQ(GetCursorRow(), kept);
}

// Whoever watches the model (a picture keeper) sees what the console is
// drawn from, while the painter goes on drawing.
TEST(WindowsConsoleModel, IsOpenToAnotherWatcher) {
  struct Recorder : ScreenObserver {
    std::string glyphs;
    void CellWritten(int, int) override {}
    void CellsWritten(int, int, int count, const char* bytes) override {
      glyphs.append(bytes, static_cast<std::size_t>(count));
    }
    void LineAdvanced(int, bool) override {}
    void CellsFilled(int, int) override {}
    void BellRung() override {}
    void Resized() override {}
  } recorder;
  FakeSystemConsole system(120, 25);
  WindowsConsole backend(system, nullptr);
  ScopedConsole scope(backend);
  CurrentConsole().Attach();
  CurrentConsole().SetCanvasWidth(80);
  ScreenModel* model = backend.Screen();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->Columns(), 80);
  model->AddObserver(&recorder);
  CurrentConsole().Write("seen", 4);
  StdoutFlush();
  model->RemoveObserver(&recorder);
  EXPECT_EQ(recorder.glyphs, "seen");
  EXPECT_EQ(system.At(3, 0).glyph, u'n');
}

TEST(WindowsConsoleTitle, IsSentAsUtf8WithoutControls) {
  FakeSystemConsole system(80, 25);
  WindowsConsole backend(system, nullptr);
  ScopedConsole scope(backend);
  CurrentConsole().SetTitle("File 1:  caf\xc3\xa9\x1b.ans");
  EXPECT_EQ(system.title, "File 1:  caf\xc3\xa9.ans");
}

struct KeyCase {
  const char* name;
  ConsoleKeyEvent event;
  std::vector<int> codes;
};

class ConsoleKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ConsoleKeys, GiveTheCodesCallersRelyOn) {
  int codes[2] = {-1, -1};
  const int count = ConsoleKeyCodes(GetParam().event, codes);
  EXPECT_EQ(std::vector<int>(codes, codes + count), GetParam().codes);
}

constexpr std::uint16_t kVkReturn = 0x0D;
constexpr std::uint16_t kVkEscape = 0x1B;
constexpr std::uint16_t kVkTab = 0x09;
constexpr std::uint16_t kVkShift = 0x10;
constexpr std::uint32_t kShiftPressed = 0x0010;

INSTANTIATE_TEST_SUITE_P(
    Table, ConsoleKeys,
    ::testing::Values(
        KeyCase{"Escape", {true, kVkEscape, 27, 0}, {27}},
        KeyCase{"Enter", {true, kVkReturn, 13, 0}, {13}},
        KeyCase{"Letter", {true, 'A', u'a', 0}, {'a'}}, KeyCase{"Tab", {true, kVkTab, 9, 0}, {9}},
        KeyCase{"ShiftTab", {true, kVkTab, 9, kShiftPressed}, {0, keycode::kShiftTab}},
        KeyCase{"Home", {true, 0x24, 0, 0}, {224, keycode::kHome}},
        KeyCase{"Up", {true, 0x26, 0, 0}, {224, keycode::kUp}},
        KeyCase{"PageUp", {true, 0x21, 0, 0}, {224, keycode::kPageUp}},
        KeyCase{"Left", {true, 0x25, 0, 0}, {224, keycode::kLeft}},
        KeyCase{"Right", {true, 0x27, 0, 0}, {224, keycode::kRight}},
        KeyCase{"End", {true, 0x23, 0, 0}, {224, keycode::kEnd}},
        KeyCase{"Down", {true, 0x28, 0, 0}, {224, keycode::kDown}},
        KeyCase{"PageDown", {true, 0x22, 0, 0}, {224, keycode::kPageDown}},
        KeyCase{"Delete", {true, 0x2E, 0, 0}, {224, keycode::kDelete}},
        KeyCase{"F1", {true, 0x70, 0, 0}, {0, 59}}, KeyCase{"F10", {true, 0x79, 0, 0}, {0, 68}},
        KeyCase{"F12", {true, 0x7B, 0, 0}, {224, keycode::kF12}},
        KeyCase{"CodePage437Letter", {true, 0xDE, u'\u00e9', 0}, {0x82}},
        KeyCase{"CharacterOutsideTheCodePage", {true, 0, u'\u20ac', 0}, {'?'}},
        KeyCase{"ShiftAlone", {true, kVkShift, 0, kShiftPressed}, {}},
        KeyCase{"Release", {false, kVkEscape, 27, 0}, {}}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tintrove
