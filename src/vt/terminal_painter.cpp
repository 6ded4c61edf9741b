/*
 * Turns the screen model's reported changes into terminal bytes collected in one buffer. Each
 * report first paints any pending fill, then moves the cursor only when the tracked position, or a
 * deferred wrap, requires it, and sends only the colour change from the tracked pen. Fills
 * accumulate as one index range and are painted lazily, as a single erase when the whole model is
 * blank in one colour. Flush puts the terminal's cursor where the model's is and hands the buffer
 * to the sink.
 */
#include "vt/terminal_painter.h"

#include <algorithm>
#include <cstring>

#include "text/cp437.h"
#include "vt/decimal.h"
#include "vt/sequences.h"
#include "vt/sgr_writer.h"

namespace tintrove {

// The model's size is kept so Resized can tell whether the canvas shrank.
TerminalPainter::TerminalPainter(const ScreenModel& model, PaintSink sink)
    : model(model), sink(std::move(sink)), modelColumns(model.Columns()), modelRows(model.Rows()) {}

void TerminalPainter::SendBuffer() {
  if (buffer.empty()) return;
  sink(buffer.data(), buffer.size());
  buffer.clear();
}

void TerminalPainter::Flush() {
  // The pending fill goes out before the cursor is placed, so it cannot move the cursor away again
  // afterwards.
  PaintPendingFill();
  const int wantColumn = model.CursorColumn();
  const int wantRow = model.CursorRow();
  if (!positionKnown || pendingWrap || column != wantColumn || row != wantRow) {
    MoveTo(wantColumn, wantRow);
  }
  SendBuffer();
}

void TerminalPainter::AssumeCursorAt(int newColumn, int newRow) {
  positionKnown = true;
  pendingWrap = false;
  column = newColumn;
  row = newRow;
}

void TerminalPainter::ForgetCells() {
  positionKnown = false;
  attributeInForce = kUnknownPen;
  fillFirst = 0;
  fillEnd = model.Columns() * model.Rows();
}

void TerminalPainter::Invalidate() {
  ForgetCells();
  eraseFirst = true;
}

void TerminalPainter::MoveTo(int newColumn, int newRow) {
  // ESC [ row ; column H, written in place: the model's rows and columns
  // are at most four digits (kMaxScreenRows, kMaxScreenColumns).
  static_assert(kMaxScreenColumns <= 9999 && kMaxScreenRows <= 9999);
  // Twelve bytes: ESC [, four row digits, ';', four column digits, H.
  constexpr std::size_t kLongestMove = 2 + 4 + 1 + 4 + 1;
  char* const start = buffer.Room(kLongestMove);
  char* out = start;
  *out++ = '\x1b';
  *out++ = '[';
  // Terminal positions count from 1; the model counts from 0.
  out = PutSmallDecimal(out, newRow + 1);
  *out++ = ';';
  out = PutSmallDecimal(out, newColumn + 1);
  *out++ = 'H';
  buffer.Commit(static_cast<std::size_t>(out - start));
  AssumeCursorAt(newColumn, newRow);
}

void TerminalPainter::SetColourDepth(ColourDepth depth, bool vga) {
  // /VGA is kept only at direct depth; changeLimit 0 makes every colour change take the whole
  // sequence, since no unsigned pen is below 0.
  extended = {depth, vga && depth == ColourDepth::Direct};
  changeLimit = extended.vga ? 0 : kColourPens;
  attributeInForce = kUnknownPen;
}

void TerminalPainter::SendWholeColours(std::uint16_t word, std::uint16_t pair) {
  const Attribute attribute = Attribute::FromWord(word);
  attributeInForce = StyleOf(word, pair) & kPenBits;
  // A plain sixteen-colour pen without /VGA takes a reset plus both codes; a pen with a pair, or
  // any pen under /VGA, names the pair's shown colours.
  if (pair == 0 && !extended.vga) {
    buffer += FullSgr(attribute);
    return;
  }
  const ColourPair shown = model.ColourPairs().Shown(attribute, pair);
  buffer += BothColoursSgr(shown.foreground, shown.background, extended);
}

void TerminalPainter::PutGlyph(char32_t glyph) {
  buffer.Commit(EncodeUtf8(glyph, buffer.Room(4)));
  // Reaching the column count means the glyph filled the last column: on 80 columns, column 80 is
  // set back to 79 and a wrap is left pending.
  if (++column == model.Columns()) {
    column = model.Columns() - 1;
    pendingWrap = true;
  }
}

void TerminalPainter::CellWritten(int cellColumn, int cellRow) {
  PaintPendingFill();
  if (!positionKnown || pendingWrap || column != cellColumn || row != cellRow) {
    MoveTo(cellColumn, cellRow);
  }
  const Cell& cell = model.CellAt(cellColumn, cellRow);
  UseColours(cell.attribute, cell.pair);
  PutGlyph(cell.glyph);
}

void TerminalPainter::LineAdvanced(int fromRow, bool scrolled) {
  PaintPendingFill();
  // CR returns to column 0 from any column, so only the row has to match.
  if (!positionKnown || row != fromRow) MoveTo(0, fromRow);
  // The row scrolled in is blank in the attribute in force: the terminal
  // erases it with the colours in force, across the canvas only.
  const bool narrow = scrolled && CanvasNarrowerThanWindow();
  // On a canvas narrower than the window, the scroll goes out in default colours so the area right
  // of the canvas stays the terminal's own, and the canvas part of the new row is erased
  // afterwards.
  if (narrow) {
    UseDefaultColours();
  } else if (scrolled) {
    UseColours(model.Attribute(), model.Pair());
  }
  buffer += "\r\n";
  positionKnown = true;
  pendingWrap = false;
  column = 0;
  // A scroll leaves the cursor on the same row, since the content moved up under it.
  row = scrolled ? fromRow : fromRow + 1;
  if (narrow) EraseCanvasRow(model.Attribute(), model.Pair());
}

void TerminalPainter::CellsFilled(int first, int count) {
  // An empty range is replaced; otherwise it widens to cover both, so 0..80 pending plus 160..240
  // becomes 0..240 and the rows between are repainted too.
  if (fillEnd == fillFirst) {
    fillFirst = first;
    fillEnd = first + count;
  } else {
    fillFirst = std::min(fillFirst, first);
    fillEnd = std::max(fillEnd, first + count);
  }
}

void TerminalPainter::BellRung() {
  PaintPendingFill();
  buffer += '\a';
}

void TerminalPainter::Resized() {
  // The model changed its size for the canvas, not because the terminal
  // did. Narrowed, it kept the cells the terminal already shows (in
  // /NOCLS these stand for the shell's lines, which a repaint of the blank
  // model would erase); only the cursor has to be placed anew. Widened, or
  // with a fill pending in the old shape, it is painted again.
  const bool narrowed = model.Columns() <= modelColumns && model.Rows() <= modelRows;
  const bool fillPending = fillEnd != fillFirst;
  modelColumns = model.Columns();
  modelRows = model.Rows();
  // The cells on the terminal stay as they are; only the cursor position is forgotten.
  if (narrowed && !fillPending) {
    positionKnown = false;
    pendingWrap = false;
    return;
  }
  ForgetCells();
}

void TerminalPainter::SetTitle(std::string_view title) {
  // OSC 2 ; text BEL sets the window title.
  buffer += "\x1b]2;";
  buffer.append(title);
  buffer += '\a';
}

bool TerminalPainter::AllBlankIn(int first, int end, Cell& blank) const {
  // The first cell sets the colours every other cell must share; a cell that is not a space, or
  // has other colours, ends the check.
  blank = model.CellAtIndex(first);
  for (int i = first; i < end; ++i) {
    const Cell& cell = model.CellAtIndex(i);
    if (cell.glyph != U' ' || cell.attribute != blank.attribute || cell.pair != blank.pair) {
      return false;
    }
  }
  return true;
}

void TerminalPainter::PaintFill() {
  // The whole-window erase comes before the fill, in default colours, so the area right of the
  // canvas is cleared as well.
  if (eraseFirst) {
    eraseFirst = false;
    UseDefaultColours();
    buffer += vt::kEraseScreen;
  }
  if (fillEnd == fillFirst) return;
  const int first = fillFirst;
  const int end = fillEnd;
  // The range is emptied before painting, so the fill counts as shown.
  fillFirst = fillEnd = 0;
  Cell blank;
  // Only a fill of the whole model qualifies, e.g. 0..2000 on 80 by 25, and only when every cell
  // is the same blank.
  if (first == 0 && end == model.Columns() * model.Rows() && AllBlankIn(first, end, blank)) {
    // A blank screen in one colour: the terminal's erase does it at once.
    if (CanvasNarrowerThanWindow()) {
      UseDefaultColours();
      buffer += vt::kEraseScreen;
      for (int canvasRow = 0; canvasRow < model.Rows(); ++canvasRow) {
        MoveTo(0, canvasRow);
        EraseCanvasRow(blank.attribute, blank.pair);
      }
      return;
    }
    // The erase fills the window in the colours in force, which are now the blank's.
    UseColours(blank.attribute, blank.pair);
    buffer += vt::kEraseScreen;
    return;
  }
  PaintCells(first, end);
}

void TerminalPainter::UseDefaultColours() {
  // The default colours match no pen, so the next UseColours sends a whole sequence.
  buffer += vt::kDefaultColours;
  attributeInForce = kUnknownPen;
}

void TerminalPainter::EraseCanvasRow(std::uint16_t attribute, std::uint16_t pair) {
  UseColours(attribute, pair);
  // CSI n X erases n cells from the cursor without moving it.
  buffer += "\x1b[";
  AppendDecimal(buffer, model.Columns());
  buffer += 'X';
}

void TerminalPainter::PaintCells(int first, int end) {
  const int columns = model.Columns();
  for (int i = first; i < end; ++i) {
    // A flat index maps to column and row: on 80 columns, 165 is column 5 of row 2.
    const int cellColumn = i % columns;
    const int cellRow = i / columns;
    // Cells along a row need no move; after the last column the pending wrap forces an explicit
    // move to the next row.
    if (!positionKnown || pendingWrap || column != cellColumn || row != cellRow) {
      MoveTo(cellColumn, cellRow);
    }
    const Cell& cell = model.CellAt(cellColumn, cellRow);
    UseColours(cell.attribute, cell.pair);
    PutGlyph(cell.glyph);
  }
}

}  // namespace tintrove
