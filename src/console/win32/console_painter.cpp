#include "console/win32/console_painter.h"

#include <algorithm>

#include "text/cp437.h"

namespace tintrove {

namespace {

// Shown for a character that a console cell cannot hold: a cell holds one
// UTF-16 unit, so characters past U+FFFF are shown as this.
constexpr char16_t kReplacementCharacter = u'\uFFFD';

char16_t CellGlyph(char32_t character) {
  return character > 0xFFFF ? kReplacementCharacter : static_cast<char16_t>(character);
}

// The cells of a fill on the canvas, first .. first+count-1 counted
// row-major over `canvas` columns, as runs of the console's own buffer
// (`buffer` columns wide; the runs are counted from the canvas's row 0).
// For a clear of the whole screen (`toBufferEdge`) a run that reaches the
// canvas's right edge goes on to the buffer's, so that runs that then meet
// are joined into one call (the caller blanks what lies right of the
// canvas afterwards); any other fill (a line erase) stays on the canvas.
template <typename FillRun>
void ForEachBufferRun(long first, long count, int canvas, int buffer, bool toBufferEdge,
                      FillRun fill) {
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
    const long length = toBufferEdge && column + take == canvas ? buffer - column : take;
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

// Splits the model's cells first .. end-1 (row-major) into stretches over
// which `value(cell)` stays the same and hands each to
// `paint(value, first, count)`. The cells are read a row at a time: a clear
// of a console's whole buffer is a million cells.
template <typename Value, typename Paint>
void ForEachStretch(const ScreenModel& model, int first, int end, Value value, Paint paint) {
  if (first >= end) return;
  const int columns = model.Columns();
  int stretchStart = first;
  auto shared = value(model.CellAtIndex(first));
  for (int row = first / columns; row * columns < end; ++row) {
    const Cell* cells = model.RowCells(row);
    const int rowStart = row * columns;
    const int to = std::min(end, rowStart + columns);
    for (int i = std::max(first, rowStart); i < to; ++i) {
      const auto next = value(cells[i - rowStart]);
      if (next == shared) continue;
      paint(shared, stretchStart, i - stretchStart);
      shared = next;
      stretchStart = i;
    }
  }
  paint(shared, stretchStart, end - stretchStart);
}

}  // namespace

ConsolePainter::ConsolePainter(const ScreenModel& model, SystemConsole& console)
    : model(model), console(console), bufferColumns(model.Columns()) {}

void ConsolePainter::SetPlacement(int columns, int row) {
  bufferColumns = columns;
  firstRow = row;
}

void ConsolePainter::AssumeConsole(int column, int row, std::uint16_t attribute) {
  cursorKnown = true;
  cursorColumn = column;
  cursorRow = row;
  attributeKnown = true;
  attributeInForce = attribute;
}

void ConsolePainter::PaintPending() {
  FlushRun();
  PaintPendingFill();
}

void ConsolePainter::Flush() {
  PaintPending();
  MoveCursor(model.CursorColumn(), firstRow + model.CursorRow());
  UseAttribute(model.Attribute());
}

void ConsolePainter::UseAttribute(std::uint16_t attribute) {
  if (attributeKnown && attributeInForce == attribute) return;
  attributeKnown = console.SetAttribute(attribute);
  attributeInForce = attribute;
}

void ConsolePainter::MoveCursor(int column, int bufferRow) {
  if (cursorKnown && cursorColumn == column && cursorRow == bufferRow) return;
  cursorKnown = console.SetCursor(column, bufferRow);
  cursorColumn = column;
  cursorRow = bufferRow;
}

bool ConsolePainter::ContinuesRun(int column, int row, std::uint16_t attribute) const {
  return row == runRow && attribute == runAttribute &&
         column == runColumn + static_cast<int>(run.size());
}

void ConsolePainter::JoinRun(int column, int row, std::uint16_t attribute) {
  if (!run.empty() && !ContinuesRun(column, row, attribute)) FlushRun();
  if (run.empty()) {
    runColumn = column;
    runRow = row;
    runAttribute = attribute;
  }
}

void ConsolePainter::CellWritten(int column, int row) {
  const Cell& cell = model.CellAt(column, row);
  JoinRun(column, row, cell.attribute);
  run.push_back(CellGlyph(cell.glyph));
}

void ConsolePainter::CellsWritten(int column, int row, int count, const char* bytes) {
  if (count <= 0) return;
  JoinRun(column, row, model.CellAt(column, row).attribute);
  // Every code page 437 glyph is a single UTF-16 unit.
  const auto* input = reinterpret_cast<const std::uint8_t*>(bytes);
  for (int i = 0; i < count; ++i) run.push_back(static_cast<char16_t>(Cp437Glyph(input[i])));
}

// Writes the run with WriteConsoleW from where it begins, in its attribute.
// A glyph in the buffer's last column is put in place without the
// console's write, which would wrap there (and scroll at the bottom) by
// itself; the wrap is the model's, and LineAdvanced carries it out. A
// canvas narrower than the buffer ends before the console would wrap, so
// its last column goes out with the rest of the run.
void ConsolePainter::FlushRun() {
  if (run.empty()) return;
  const int row = firstRow + runRow;
  const int count = static_cast<int>(run.size());
  const bool reachesBufferEdge = runColumn + count == bufferColumns;
  const int written = reachesBufferEdge ? count - 1 : count;
  if (written > 0) {
    MoveCursor(runColumn, row);
    UseAttribute(runAttribute);
    if (console.Write(run.data(), static_cast<std::size_t>(written))) {
      cursorColumn = runColumn + written;
    } else {
      cursorKnown = false;
    }
  }
  if (reachesBufferEdge) console.PutCell(run.back(), runAttribute, bufferColumns - 1, row);
  run.clear();
}

void ConsolePainter::LineAdvanced(int /*row*/, bool scrolled) {
  FlushRun();
  // The model's rows are the buffer's lowest: its scroll is the buffer's,
  // and the row that comes in is blank in the attribute in force. The
  // console's cursor keeps its place while the text moves under it. Right
  // of a narrower canvas the new row is blank in the console's own
  // attribute, not the picture's.
  if (!scrolled) return;
  console.ScrollUp(model.Attribute());
  if (CanvasNarrowerThanBuffer()) {
    console.FillAttribute(outsideAttribute, bufferColumns - model.Columns(), model.Columns(),
                          firstRow + model.Rows() - 1);
  }
}

void ConsolePainter::CellsFilled(int first, int count) {
  // The run was written before the fill: it goes out first, so that the
  // fill lands over it.
  FlushRun();
  const int end = first + count;
  if (fillEnd != fillFirst && (end < fillFirst || first > fillEnd)) PaintFill();
  if (fillEnd == fillFirst) {
    fillFirst = first;
    fillEnd = end;
    return;
  }
  // A fill over or next to the cells of the last one (a clear fills the
  // same cells twice, characters and then attributes): both are painted
  // together.
  fillFirst = std::min(fillFirst, first);
  fillEnd = std::max(fillEnd, end);
}

// The filled cells hold what both passes of a fill put there: the
// characters go out as one console fill per stretch of one glyph, the
// attributes as one per stretch of one attribute (a clear: one of each).
// Both are painted whichever the fill was: a fill of one kind alone would
// also put the model's other half of those cells, blank in attribute 7
// where the program never drew (the console's own are never read back);
// the console operations only fill both, for a clear and a line erase.
void ConsolePainter::PaintFill() {
  const int first = fillFirst;
  const int end = fillEnd;
  fillFirst = fillEnd = 0;
  const int canvas = model.Columns();
  const bool wholeScreen = first == 0 && end == canvas * model.Rows();
  auto onBuffer = [&](int from, int count, auto fill) {
    ForEachBufferRun(from, count, canvas, bufferColumns, wholeScreen, [&](long start, long length) {
      fill(length, static_cast<int>(start % bufferColumns),
           firstRow + static_cast<int>(start / bufferColumns));
    });
  };
  ForEachStretch(
      model, first, end, [](const Cell& cell) { return CellGlyph(cell.glyph); },
      [&](char16_t glyph, int from, int count) {
        onBuffer(from, count,
                 [&](long length, int x, int y) { console.FillCharacter(glyph, length, x, y); });
      });
  ForEachStretch(
      model, first, end, [](const Cell& cell) { return cell.attribute; },
      [&](std::uint16_t attribute, int from, int count) {
        onBuffer(from, count, [&](long length, int x, int y) {
          console.FillAttribute(attribute, length, x, y);
        });
      });
  // The rows were filled to the buffer's edge in few calls; what lies
  // right of the canvas is then blanked in the console's own attribute.
  if (wholeScreen && CanvasNarrowerThanBuffer()) BlankRightOfCanvas();
}

void ConsolePainter::BlankRightOfCanvas() {
  console.FillRectangle(u' ', outsideAttribute, model.Columns(), firstRow, bufferColumns - 1,
                        firstRow + model.Rows() - 1);
}

void ConsolePainter::BellRung() {
  PaintPending();
  // The console rings its bell for BEL and takes no cell or cursor move.
  console.Write(u"\a", 1);
}

void ConsolePainter::Resized() {
  // The backend paints what is pending before it changes the model's
  // shape; the console's cursor and attribute are unchanged by it.
  run.clear();
  fillFirst = fillEnd = 0;
}

}  // namespace tintrove
