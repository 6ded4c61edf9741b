#pragma once
// The console screen buffer with processed output: cells, cursor, the
// attribute in force, and what writing bytes does to them. Writing into the
// last column wraps at once to the next row (as DOS and the console do, not
// the deferred wrap of VT terminals); at the bottom the buffer scrolls up one
// row and the new row is blank in the attribute in force. CR, LF, BS, TAB
// and BEL act; every other byte is shown as its glyph. Positions are 0-based
// here; positions outside the buffer are refused.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "screen/cell.h"
#include "screen/colour_pairs.h"
#include "text/code_page.h"
#include "text/utf8_decoder.h"

namespace tintrove {

// Told about every change of the screen, right after the model made it, so
// that a painter can show the same on a real terminal.
class ScreenObserver {
 public:
  virtual ~ScreenObserver() = default;
  // A glyph was put at (column, row); the cursor has moved past it.
  virtual void CellWritten(int column, int row) = 0;
  // `count` glyphs were put from (column, row) on along the row, all in
  // the attribute in force, each the code page 437 glyph of the byte at the
  // same place in `bytes`; the cursor has moved past them.
  virtual void CellsWritten(int column, int row, int count, const char* bytes) = 0;
  // The cursor went from `row` to column 0 of the next row; when `scrolled`
  // the buffer moved up instead and the cursor stayed on the last row.
  virtual void LineAdvanced(int row, bool scrolled) = 0;
  // Cells first .. first+count-1 (row-major) changed without the cursor.
  virtual void CellsFilled(int first, int count) = 0;
  virtual void BellRung() = 0;
  // The buffer was resized and holds what it held, cut or padded.
  virtual void Resized() = 0;
  // Row 0 is about to scroll off the top: `cells` are its `columns` cells,
  // valid only during the call. Whoever keeps the whole picture copies them
  // now, as they are gone once the call returns.
  virtual void RowScrollingOff(const Cell* /*cells*/, int /*columns*/) {}
  // Bytes are about to be written at the cursor, the first since a fill:
  // cells filled and not yet shown must be taken now, while they still
  // hold the fill. Told once after each fill, not before every write.
  virtual void WriteStarting() {}
  // The table of exact colours started anew: an index seen before may
  // now name other colours.
  virtual void ColourPairsRestarted() {}
};

// Largest buffer the model keeps; a terminal reporting more is shown in its
// top-left part. The bound is on cells, so that the memory a buffer takes
// stays at 16 MB (2M cells) whatever a terminal or a caller asks for, while
// a tall and narrow buffer (a Windows console keeps 9,001 rows of 120
// columns by default) is held whole. Rows and columns stay within four
// digits each, as the painter's cursor moves assume.
inline constexpr int kMaxScreenColumns = 2048;
inline constexpr int kMaxScreenRows = 9999;
inline constexpr long kMaxScreenCells = 2048L * 1024L;
// The most rows a buffer `columns` wide may have within those bounds.
constexpr int MaxScreenRows(int columns) {
  const long byCells = kMaxScreenCells / (columns > 0 ? columns : 1);
  return byCells < kMaxScreenRows ? static_cast<int>(byCells) : kMaxScreenRows;
}

// Passes every change on to several observers in turn.
class ObserverFanOut : public ScreenObserver {
 public:
  std::vector<ScreenObserver*> observers;

  void CellWritten(int column, int row) override;
  void CellsWritten(int column, int row, int count, const char* bytes) override;
  void LineAdvanced(int row, bool scrolled) override;
  void CellsFilled(int first, int count) override;
  void BellRung() override;
  void Resized() override;
  void RowScrollingOff(const Cell* cells, int columns) override;
  void WriteStarting() override;
  void ColourPairsRestarted() override;
};

class ScreenModel {
 public:
  ScreenModel(int columns, int rows);

  int Columns() const { return columns; }
  int Rows() const { return rows; }
  int CursorColumn() const { return cursorColumn; }
  int CursorRow() const { return cursorRow; }
  std::uint16_t Attribute() const { return pen.attribute; }
  // The exact colour pair in force (0: none) and the table it indexes.
  std::uint16_t Pair() const { return pen.pair; }
  const ColourPairTable& ColourPairs() const { return colourPairs; }
  const Cell& CellAt(int column, int row) const { return cells[Index(column, row)]; }
  const Cell& CellAtIndex(int index) const { return CellAt(index % columns, index / columns); }
  // The row's Columns() cells, side by side (the rows are a ring, but each
  // row lies in one piece).
  const Cell* RowCells(int row) const { return &cells[Index(0, row)]; }

  // Observers are told of every change in the order they were added. With
  // one, the model calls it directly; only a second one puts a fan-out in
  // between, so the usual single painter pays nothing for the others. An
  // observer is never added or removed while the model is telling its
  // observers of a change (from inside a callback).
  void AddObserver(ScreenObserver* added);
  void RemoveObserver(ScreenObserver* removed);

  // Processed output of bytes at the cursor in the attribute in force.
  void Write(std::string_view bytes);
  // The start of a text run written as Write writes it, but told to no
  // observer: for a console whose painter is the model's only observer
  // (`sole`) and is handed the cells directly, without a virtual call for
  // each run. Takes the glyphs up to the first byte that acts, stopping
  // short of the row's last column (where the cursor wraps), and only in
  // code page 437 with no fill waiting to be told (WriteStarting). Returns
  // how many bytes it wrote: 0 when `sole` is not the only observer; the
  // rest goes to Write.
  std::size_t WriteGlyphsUntold(const ScreenObserver* sole, std::string_view bytes);
  // Inline, as the art's colour and cursor commands come here one by one;
  // with a UTF-8 sequence open, out of line, so that the usual call saves
  // no registers.
  void SetAttribute(std::uint16_t value) {
    if (decoder.Pending()) return SetAttributeAfterPending(value);
    pen.attribute = value;
  }
  // The exact colours the cells written from now on are shown in, beside
  // the attribute's console colours; a pair with no extended colour ends
  // them. Art with none never comes here.
  void SetExactColours(ColourPair exact);
  // Empties the table of exact colours and takes them from every cell:
  // a new input starts with none.
  void ForgetExactColours();
  // False (and the cursor stays) when the position is outside the buffer.
  bool SetCursor(int column, int row) {
    if (decoder.Pending()) return SetCursorAfterPending(column, row);
    if (column < 0 || row < 0 || column >= columns || row >= rows) return false;
    cursorColumn = column;
    cursorRow = row;
    return true;
  }
  // Put a glyph or an attribute into `count` consecutive cells from a
  // position, stopping at the end of the buffer; the cursor does not move.
  // False when the position is outside the buffer. Cells filled in the
  // attribute in force take its exact colours too (the art's erases);
  // any other attribute comes with none. A fill of the whole buffer
  // starts the table of exact colours anew.
  bool FillCharacters(std::uint8_t byte, long count, int column, int row);
  bool FillAttributes(std::uint16_t value, long count, int column, int row);
  // Gives `count` cells from a position the exact colours `exact` beside
  // their attributes, as FillAttributes puts attributes.
  bool FillExactColours(ColourPair exact, long count, int column, int row);
  void SetCodePage(OutputCodePage page);
  // Keeps the top-left part, pads with blanks in attribute 7, and keeps the
  // cursor inside. Either size is cut to the bounds above, the rows last.
  // Columns cut off by a narrowing come back with a widening, as they were
  // and scrolled with their rows, unless the rows changed meanwhile.
  void Resize(int newColumns, int newRows);

 private:
  // The ring's row for a screen row: both are below `rows`, so one
  // subtraction takes the place of a division.
  int Index(int column, int row) const {
    const int ringRow = row + topRow;
    return (ringRow < rows ? ringRow : ringRow - rows) * stride + column;
  }
  void WriteByte(std::uint8_t byte);
  // Writes the longest run of bytes from `bytes` that are shown as glyphs
  // and fit on the cursor's row; returns how many it wrote (at least one).
  std::size_t WriteGlyphRun(std::string_view bytes);
  // Puts the glyphs of up to `limit` bytes at the cursor, up to the first
  // byte that acts, and moves the cursor past them; tells no one and never
  // wraps (the limit is within the row). Returns how many it put.
  std::size_t PutGlyphs(std::string_view bytes, std::size_t limit);
  void WriteCp437Byte(std::uint8_t byte);
  void ShowLoneBytes(const Utf8Decoder::Result& result);
  // A UTF-8 sequence left open is shown as its lone bytes before anything
  // else changes the screen. The test is inline; the showing is not.
  void FlushPendingSequence() {
    if (decoder.Pending()) ShowPendingSequence();
  }
  [[gnu::noinline]] void ShowPendingSequence();
  [[gnu::noinline]] void SetAttributeAfterPending(std::uint16_t value);
  [[gnu::noinline]] bool SetCursorAfterPending(int column, int row);
  // After a fill of the whole buffer no cell holds an index: the table
  // keeps only the pair in force, which every cell holds when
  // `cellsHoldPair`.
  void RestartColourPairs(bool cellsHoldPair);
  void Put(char32_t glyph);
  void AdvanceLine();
  void Tab();
  int LinearStart(int column, int row) const;
  // Hands the cells first .. first+count-1 (row-major) to `change` one
  // row's part at a time. A part that reaches the row's last column takes
  // the row's hidden cells with it (see `stride`): a clear or an erase to
  // the line's end leaves nothing behind to show again.
  template <typename Change>
  void ForEachRowPart(int first, int count, const Change& change) {
    for (int at = first; at < first + count;) {
      const int column = at % columns;
      const int length = std::min(columns - column, first + count - at);
      const bool toRowEnd = column + length == columns;
      change(&cells[Index(column, at / columns)], toRowEnd ? stride - column : length);
      at += length;
    }
  }

  int columns;
  int rows;
  // Cells kept per row: `columns`, or more after the columns were narrowed
  // (a narrower window). The cells right of `columns` stay as they were,
  // hidden, and scroll with their rows, so that a window widened again
  // shows the canvas whole; only a change of rows lets them go.
  int stride;
  std::vector<Cell> cells;
  // The buffer is a ring of rows: scrolling moves topRow, not the cells.
  int topRow = 0;
  int cursorColumn = 0;
  int cursorRow = 0;
  // The attribute word in force (see Attribute::FromWord) and the exact
  // colour pair in force, an index into colourPairs (0: none), kept as a
  // cell without a glyph: its word OR-ed with a glyph's is a whole cell.
  Cell pen{U'\0', tintrove::Attribute::Reset().Word(), 0};
  ColourPairTable colourPairs;
  OutputCodePage codePage = OutputCodePage::Cp437;
  // Cells were filled since the last write: the next write tells the
  // observers first (ScreenObserver::WriteStarting).
  bool filledSinceWrite = false;
  Utf8Decoder decoder;
  // The one observer, or the fan-out when there are more; null for none.
  ScreenObserver* observer = nullptr;
  std::unique_ptr<ObserverFanOut> fanOut;
};

}  // namespace tintrove
