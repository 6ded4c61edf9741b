#include "console/win32/windows_console.h"

#include <algorithm>

#include "platform/key_codes.h"
#include "platform/output_file.h"
#include "text/cp437.h"

namespace tintrove {

namespace {

constexpr std::uint8_t kBell = 0x07;
constexpr std::uint8_t kBackspace = 0x08;
constexpr std::uint8_t kTab = 0x09;
constexpr std::uint8_t kLineFeed = 0x0A;
constexpr std::uint8_t kCarriageReturn = 0x0D;
// Tab stops are every 8 columns: columns 9, 17, 25, ... counted from 1.
constexpr int kTabWidth = 8;
// Shown for a character that would not take exactly one cell; a console
// cell holds one UTF-16 unit, so characters past U+FFFF are among them.
constexpr char16_t kReplacementCharacter = u'\uFFFD';

char16_t CellGlyph(char32_t character) {
  return character > 0xFFFF ? kReplacementCharacter : static_cast<char16_t>(character);
}

// The cells of a fill on the canvas, first .. first+count-1 counted
// row-major over `canvas` columns, as runs of the console's own buffer
// (`buffer` columns wide). A run that reaches the canvas's right edge goes
// on to the buffer's, so the columns right of the canvas are cleared along
// with it; runs that then meet are joined into one call.
template <typename FillRun>
void ForEachBufferRun(long first, long count, int canvas, int buffer, FillRun fill) {
  if (canvas == buffer) {
    fill(first, count);
    return;
  }
  long runStart = -1;
  long runLength = 0;
  for (long at = first; at < first + count;) {
    const long row = at / canvas;
    const long column = at % canvas;
    const long take = std::min<long>(canvas - column, first + count - at);
    const long start = row * buffer + column;
    const long length = column + take == canvas ? buffer - column : take;
    if (runStart >= 0 && runStart + runLength == start) {
      runLength += length;
    } else {
      if (runStart >= 0) fill(runStart, runLength);
      runStart = start;
      runLength = length;
    }
    at += take;
  }
  if (runStart >= 0) fill(runStart, runLength);
}

}  // namespace

WindowsConsole::WindowsConsole(SystemConsole& console, KeySource* keyboard)
    : console(console), keyboard(keyboard) {}

int WindowsConsole::CanvasColumns(int bufferColumns) const {
  return canvasColumns > 0 ? std::min(canvasColumns, bufferColumns) : bufferColumns;
}

bool WindowsConsole::Screen(ScreenInfo& screen) {
  if (!known) {
    ScreenInfo fresh;
    if (!console.Query(fresh)) return false;
    known = fresh;
  }
  screen = *known;
  return true;
}

bool WindowsConsole::QueryScreen(ScreenInfo& info) {
  ScreenInfo screen;
  if (!Screen(screen)) return false;
  const int columns = CanvasColumns(screen.bufferColumns);
  info.bufferColumns = columns;
  info.bufferRows = screen.bufferRows;
  info.cursorColumn = std::min(screen.cursorColumn, columns - 1);
  info.cursorRow = screen.cursorRow;
  info.attribute = screen.attribute;
  info.windowLeft = screen.windowLeft;
  info.windowTop = screen.windowTop;
  info.windowRight = std::min(screen.windowRight, columns - 1);
  info.windowBottom = screen.windowBottom;
  return true;
}

bool WindowsConsole::SetAttribute(std::uint16_t attribute) {
  FlushPendingSequence();
  if (known && known->attribute == attribute) return true;
  if (!console.SetAttribute(attribute)) {
    known.reset();
    return false;
  }
  if (known) known->attribute = attribute;
  return true;
}

bool WindowsConsole::SetCursorPosition(int column, int row) {
  FlushPendingSequence();
  ScreenInfo screen;
  if (!Screen(screen)) return false;
  if (column < 0 || row < 0 || column >= CanvasColumns(screen.bufferColumns) ||
      row >= screen.bufferRows) {
    return false;
  }
  if (!console.SetCursor(column, row)) {
    known.reset();
    return false;
  }
  known->cursorColumn = column;
  known->cursorRow = row;
  return true;
}

template <typename FillCells>
bool WindowsConsole::FillOnCanvas(long count, int column, int row, FillCells fillCells) {
  FlushPendingSequence();
  ScreenInfo screen;
  if (!Screen(screen)) return false;
  const int canvas = CanvasColumns(screen.bufferColumns);
  if (column < 0 || row < 0 || column >= canvas || row >= screen.bufferRows) return false;
  const long first = static_cast<long>(row) * canvas + column;
  const long cells =
      std::clamp<long>(count, 0, static_cast<long>(canvas) * screen.bufferRows - first);
  bool ok = true;
  ForEachBufferRun(first, cells, canvas, screen.bufferColumns, [&](long start, long length) {
    ok = fillCells(length, static_cast<int>(start % screen.bufferColumns),
                   static_cast<int>(start / screen.bufferColumns)) &&
         ok;
  });
  return ok;
}

bool WindowsConsole::FillCharacters(std::uint8_t byte, long count, int column, int row) {
  const char16_t glyph = CellGlyph(Cp437Glyph(byte));
  return FillOnCanvas(count, column, row, [&](long length, int x, int y) {
    return console.FillCharacter(glyph, length, x, y);
  });
}

bool WindowsConsole::FillAttributes(std::uint16_t attribute, long count, int column, int row) {
  return FillOnCanvas(count, column, row, [&](long length, int x, int y) {
    return console.FillAttribute(attribute, length, x, y);
  });
}

bool WindowsConsole::WriteHandle(const char* data, std::size_t length) {
  WriteText(data, length);
  return true;
}

void WindowsConsole::WriteStdout(const char* data, std::size_t length) { WriteText(data, length); }

// While the program waits the user may resize the window or the console
// may reflow: what is known of it is asked again afterwards.
bool WindowsConsole::KeyPending() {
  known.reset();
  return keyboard && keyboard->KeyPending();
}

int WindowsConsole::ReadKey() {
  known.reset();
  return keyboard ? keyboard->ReadKey() : keycode::kEnter;
}

void WindowsConsole::Sleep(int milliseconds) {
  known.reset();
  SleepFor(milliseconds);
}

void WindowsConsole::SetTitle(std::string_view title) { console.SetTitle(title); }

void WindowsConsole::SetCodePage(OutputCodePage page) {
  FlushPendingSequence();
  codePage = page;
}

void WindowsConsole::SetCanvasWidth(int columns) {
  canvasColumns = columns;
  // The cursor stays inside the canvas, as the screen model keeps it.
  ScreenInfo screen;
  if (!Screen(screen)) return;
  const int canvas = CanvasColumns(screen.bufferColumns);
  if (screen.cursorColumn >= canvas) SetCursorPosition(canvas - 1, screen.cursorRow);
}

bool WindowsConsole::StartLayout(Layout& layout) {
  ScreenInfo screen;
  if (!Screen(screen)) return false;
  layout.columns = CanvasColumns(screen.bufferColumns);
  layout.rows = screen.bufferRows;
  layout.row = screen.cursorRow;
  layout.column = screen.cursorColumn;
  layout.attribute = screen.attribute;
  if (layout.column >= layout.columns) {
    layout.column = layout.columns - 1;
    layout.cursorMoved = true;
  }
  return layout.columns > 0 && layout.rows > 0;
}

void WindowsConsole::WriteText(const char* data, std::size_t length) {
  if (length == 0) return;
  Layout layout;
  if (!StartLayout(layout)) return;
  for (std::size_t i = 0; i < length; ++i) {
    const auto byte = static_cast<std::uint8_t>(data[i]);
    if (codePage == OutputCodePage::Cp437) {
      WriteCp437Byte(layout, byte);
      continue;
    }
    const Utf8Decoder::Result result = decoder.Push(byte);
    ShowLoneBytes(layout, result);
    if (!result.hasCharacter) continue;
    if (result.character < 0x80) {
      WriteCp437Byte(layout, static_cast<std::uint8_t>(result.character));
    } else {
      Put(layout, IsSingleCellCharacter(result.character) ? CellGlyph(result.character)
                                                          : kReplacementCharacter);
    }
  }
  FlushRun(layout);
  PlaceCursor(layout);
  NoteCursor(layout);
}

void WindowsConsole::NoteCursor(const Layout& layout) {
  if (!known) return;
  known->cursorColumn = layout.column;
  known->cursorRow = layout.row;
}

void WindowsConsole::ShowLoneBytes(Layout& layout, const Utf8Decoder::Result& result) {
  for (int i = 0; i < result.loneCount; ++i)
    Put(layout, CellGlyph(Cp437Glyph(result.loneBytes[i])));
}

void WindowsConsole::FlushPendingSequence() {
  if (!decoder.Pending()) return;
  Layout layout;
  const Utf8Decoder::Result result = decoder.Flush();
  if (!StartLayout(layout)) return;
  ShowLoneBytes(layout, result);
  FlushRun(layout);
  PlaceCursor(layout);
  NoteCursor(layout);
}

void WindowsConsole::WriteCp437Byte(Layout& layout, std::uint8_t byte) {
  switch (byte) {
    case kBell:
      FlushRun(layout);
      PlaceCursor(layout);
      // The console rings its bell for BEL and takes no cell.
      console.Write(u"\a", 1);
      return;
    case kBackspace:
      FlushRun(layout);
      if (layout.column > 0) {
        --layout.column;
        layout.cursorMoved = true;
      }
      return;
    case kTab:
      do {
        const int row = layout.row;
        Put(layout, u' ');
        if (layout.row != row) break;  // wrapped: column 1 is a tab stop
      } while (layout.column % kTabWidth != 0);
      return;
    case kLineFeed:
      FlushRun(layout);
      AdvanceLine(layout);
      return;
    case kCarriageReturn:
      FlushRun(layout);
      layout.column = 0;
      layout.cursorMoved = true;
      return;
    default:
      Put(layout, CellGlyph(Cp437Glyph(byte)));
  }
}

void WindowsConsole::Put(Layout& layout, char16_t glyph) {
  if (layout.run.empty()) layout.runColumn = layout.column;
  layout.run.push_back(glyph);
  ++layout.column;
  if (layout.column == layout.columns) {
    FlushRun(layout);
    AdvanceLine(layout);
  }
}

// Writes the run with WriteConsoleW from where it began. Its last cell on
// the canvas's last column is put in place without the console's write,
// so that the console never wraps or scrolls by itself: the wrap is ours,
// at the canvas's edge, and the row scrolled in is blank in the attribute
// in force whatever the console would fill it with.
void WindowsConsole::FlushRun(Layout& layout) {
  if (layout.run.empty()) return;
  if (layout.cursorMoved) console.SetCursor(layout.runColumn, layout.row);
  layout.cursorMoved = false;
  const std::size_t count = layout.run.size();
  const bool reachesEdge = layout.runColumn + static_cast<int>(count) == layout.columns;
  if (!reachesEdge) {
    console.Write(layout.run.data(), count);
  } else {
    if (count > 1) console.Write(layout.run.data(), count - 1);
    console.PutCell(layout.run.back(), layout.attribute, layout.columns - 1, layout.row);
    layout.cursorMoved = true;
  }
  layout.run.clear();
}

void WindowsConsole::AdvanceLine(Layout& layout) {
  layout.column = 0;
  if (layout.row < layout.rows - 1) {
    ++layout.row;
  } else {
    console.ScrollUp(layout.attribute);
  }
  layout.cursorMoved = true;
}

void WindowsConsole::PlaceCursor(Layout& layout) {
  if (!layout.cursorMoved) return;
  console.SetCursor(layout.column, layout.row);
  layout.cursorMoved = false;
}

}  // namespace tintrove
