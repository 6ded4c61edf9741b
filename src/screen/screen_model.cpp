/*
 * Holds a console screen of cells and turns the bytes written to it into glyphs, cursor moves,
 * line wraps and scrolls, in code page 437 or UTF-8. Write sends bytes that act to WriteCp437Byte
 * and runs of plain bytes to WriteGlyphRun, which stores them eight at a time as premade cell
 * words. Every change is told to one observer pointer, which is either the one observer or a
 * fan-out to several. Fills mark filledSinceWrite, so the next non-empty Write first tells
 * observers WriteStarting. The pen's pair index ties cells to exact colours in the
 * ColourPairTable.
 */
#include "screen/screen_model.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "text/cp437.h"

namespace tintrove {

namespace {

// All the acting bytes are below 14, which both Acts and NoneBelow14 rely on.
constexpr std::uint8_t kBell = 0x07;
constexpr std::uint8_t kBackspace = 0x08;
constexpr std::uint8_t kTab = 0x09;
constexpr std::uint8_t kLineFeed = 0x0A;
constexpr std::uint8_t kCarriageReturn = 0x0D;
// Tab stops are every 8 columns: columns 9, 17, 25, ... counted from 1.
constexpr int kTabWidth = 8;
// Shown for a valid UTF-8 character that would not take exactly one cell.
constexpr char32_t kReplacementCharacter = U'\uFFFD';

// The cell word of every byte's glyph with attribute 0: OR-ed with the
// word of the attribute in force it is the whole cell.
constexpr std::array<std::uint64_t, 256> MakeGlyphWords() {
  // Built at compile time: the glyph sits alone in its word, attribute and pair 0, so OR-ing in
  // the pen's word adds the pen's attribute and pair.
  std::array<std::uint64_t, 256> words{};
  for (int byte = 0; byte < 256; ++byte) {
    words[byte] = CellWord(Cell{Cp437Glyph(static_cast<std::uint8_t>(byte)), 0, 0});
  }
  return words;
}
constexpr std::array<std::uint64_t, 256> kGlyphWords = MakeGlyphWords();

// The row scrolled in, blank: two cells a store, as one 16-byte copy,
// which a cell-by-cell fill is not made into.
void BlankCells(Cell* cells, int count, Cell blank) {
  const std::uint64_t word = CellWord(blank);
  const std::uint64_t pair[2] = {word, word};
  // An odd count leaves one cell for the last single store: a count of 81 is 40 copies, then cell
  // 80 alone.
  int i = 0;
  for (; i + 2 <= count; i += 2) std::memcpy(&cells[i], pair, sizeof pair);
  if (i < count) cells[i] = blank;
}

}  // namespace

// Rows are bounded by the clamped width (this->columns), not the argument; storage starts exactly
// as wide as the screen.
ScreenModel::ScreenModel(int columns, int rows)
    : columns(std::clamp(columns, 1, kMaxScreenColumns)),
      rows(std::clamp(rows, 1, MaxScreenRows(this->columns))),
      stride(this->columns),
      cells(static_cast<std::size_t>(this->columns) * this->rows) {}

void ObserverFanOut::CellWritten(int column, int row) {
  for (ScreenObserver* each : observers) each->CellWritten(column, row);
}
void ObserverFanOut::CellsWritten(int column, int row, int count, const char* bytes) {
  for (ScreenObserver* each : observers) each->CellsWritten(column, row, count, bytes);
}
void ObserverFanOut::LineAdvanced(int row, bool scrolled) {
  for (ScreenObserver* each : observers) each->LineAdvanced(row, scrolled);
}
void ObserverFanOut::CellsFilled(int first, int count) {
  for (ScreenObserver* each : observers) each->CellsFilled(first, count);
}
void ObserverFanOut::BellRung() {
  for (ScreenObserver* each : observers) each->BellRung();
}
void ObserverFanOut::Resized() {
  for (ScreenObserver* each : observers) each->Resized();
}
void ObserverFanOut::RowScrollingOff(const Cell* cells, int columns) {
  for (ScreenObserver* each : observers) each->RowScrollingOff(cells, columns);
}
void ObserverFanOut::WriteStarting() {
  for (ScreenObserver* each : observers) each->WriteStarting();
}
void ObserverFanOut::ColourPairsRestarted() {
  for (ScreenObserver* each : observers) each->ColourPairsRestarted();
}

// A null observer is ignored. The first is held directly; a second moves both into a fan-out that
// then stands in as the one observer, so notifying stays one call. Adding an observer twice makes
// it hear every event twice.
void ScreenModel::AddObserver(ScreenObserver* added) {
  if (!added) return;
  if (!observer) {
    observer = added;
    return;
  }
  if (!fanOut) {
    fanOut = std::make_unique<ObserverFanOut>();
    fanOut->observers.push_back(observer);
  }
  fanOut->observers.push_back(added);
  observer = fanOut.get();
}

// With one observer left in the fan-out, it is held directly again and the fan-out is freed.
void ScreenModel::RemoveObserver(ScreenObserver* removed) {
  if (observer == removed) {
    observer = nullptr;
    return;
  }
  if (!fanOut) return;
  std::erase(fanOut->observers, removed);
  if (fanOut->observers.size() > 1) return;
  observer = fanOut->observers.empty() ? nullptr : fanOut->observers.front();
  fanOut.reset();
}

namespace {

// The bytes that act instead of showing a glyph: BEL, BS, TAB, LF, CR.
constexpr bool Acts(std::uint8_t byte) {
  // The row 14 check keeps the shift inside 32 bits; byte 10, for example, finds bit 10 in the
  // mask.
  return byte < 14 && ((1u << byte) & ((1u << kBell) | (1u << kBackspace) | (1u << kTab) |
                                       (1u << kLineFeed) | (1u << kCarriageReturn))) != 0;
}

// Whether none of the kCellsPerStep bytes at `bytes` is below 14, where
// the bytes that act are: a byte below 14 borrows from its lane when 14 is
// taken from it, and the lane's top bit, clear in the byte, comes out set.
constexpr std::size_t kCellsPerStep = sizeof(std::uint64_t);
// Byte 0x0A becomes 0xFC after the subtraction, so its top bit is set while the byte's own is
// clear, and it is caught. A byte of 0x80 or above has its own top bit set, so ~word clears the
// flag and it passes.
bool NoneBelow14(const std::uint8_t* bytes) {
  constexpr std::uint64_t kLanes = 0x0101010101010101ull;
  std::uint64_t word = 0;
  std::memcpy(&word, bytes, sizeof word);
  return ((word - kLanes * 14) & ~word & (kLanes * 0x80)) == 0;
}

}  // namespace

// WriteStarting goes out once per run of fills, and only when bytes actually follow; an empty
// write leaves the mark in place.
void ScreenModel::Write(std::string_view bytes) {
  if (filledSinceWrite && !bytes.empty()) {
    filledSinceWrite = false;
    if (observer) observer->WriteStarting();
  }
  if (codePage == OutputCodePage::Utf8) {
    for (char c : bytes) WriteByte(static_cast<std::uint8_t>(c));
    return;
  }
  while (!bytes.empty()) {
    const auto first = static_cast<std::uint8_t>(bytes.front());
    if (Acts(first)) {
      WriteCp437Byte(first);
      bytes.remove_prefix(1);
    } else {
      // The first byte does not act, and the cursor column is always below columns, so a run takes
      // at least one byte and the loop moves on.
      bytes.remove_prefix(WriteGlyphRun(bytes));
    }
  }
}

// Stores up to `limit` plain bytes from the cursor along its row, tells no observer and does not
// wrap; callers keep `limit` within the row's room.
[[gnu::always_inline]] inline std::size_t ScreenModel::PutGlyphs(std::string_view bytes,
                                                                 std::size_t limit) {
  const std::uint64_t attributeWord = CellWord(pen);
  const auto* input = reinterpret_cast<const std::uint8_t*>(bytes.data());
  Cell* const cell = &cells[Index(cursorColumn, cursorRow)];
  std::size_t count = 0;
  // Eight cells a step while none of the eight bytes can act (all of them
  // 14 or above), then one at a time up to the first byte that acts.
  for (; count + kCellsPerStep <= limit && NoneBelow14(input + count); count += kCellsPerStep) {
    for (std::size_t i = count; i < count + kCellsPerStep; ++i) {
      cell[i] = CellOfWord(kGlyphWords[input[i]] | attributeWord);
    }
  }
  for (; count < limit && !Acts(input[count]); ++count) {
    cell[count] = CellOfWord(kGlyphWords[input[count]] | attributeWord);
  }
  cursorColumn += static_cast<int>(count);
  return count;
}

// Writes glyphs with no notice when `sole` is the only observer, no fill is waiting to be
// announced and the page is CP437; otherwise it returns 0 and the caller writes normally.
std::size_t ScreenModel::WriteGlyphsUntold(const ScreenObserver* sole, std::string_view bytes) {
  if (observer != sole || filledSinceWrite || codePage != OutputCodePage::Cp437) return 0;
  // One column is left: a glyph there wraps, and the observers hear of it.
  const std::size_t room = static_cast<std::size_t>(columns - 1 - cursorColumn);
  return PutGlyphs(bytes, std::min(room, bytes.size()));
}

std::size_t ScreenModel::WriteGlyphRun(std::string_view bytes) {
  const std::size_t room = static_cast<std::size_t>(columns - cursorColumn);
  const int startColumn = cursorColumn;
  const std::size_t count = PutGlyphs(bytes, std::min(room, bytes.size()));
  // One notice for the whole run, with its start column, its count and its bytes.
  if (observer)
    observer->CellsWritten(startColumn, cursorRow, static_cast<int>(count), bytes.data());
  if (cursorColumn == columns) AdvanceLine();
  return count;
}

void ScreenModel::WriteByte(std::uint8_t byte) {
  if (codePage == OutputCodePage::Cp437) {
    WriteCp437Byte(byte);
    return;
  }
  // Bytes the decoder gave up on appear as CP437 glyphs before any character that follows them.
  const Utf8Decoder::Result result = decoder.Push(byte);
  ShowLoneBytes(result);
  if (!result.hasCharacter) return;
  // ASCII takes the CP437 path so that control bytes act; wider characters become the replacement
  // glyph.
  if (result.character < 0x80) {
    WriteCp437Byte(static_cast<std::uint8_t>(result.character));
  } else {
    Put(IsSingleCellCharacter(result.character) ? result.character : kReplacementCharacter);
  }
}

void ScreenModel::ShowLoneBytes(const Utf8Decoder::Result& result) {
  for (int i = 0; i < result.loneCount; ++i) Put(Cp437Glyph(result.loneBytes[i]));
}

void ScreenModel::ShowPendingSequence() { ShowLoneBytes(decoder.Flush()); }

void ScreenModel::SetAttributeAfterPending(std::uint16_t value) {
  // Bytes still pending are shown in the old attribute before the new one takes effect.
  ShowPendingSequence();
  SetAttribute(value);
}

void ScreenModel::SetExactColours(ColourPair exact) {
  FlushPendingSequence();
  // A pair with no extended colour, or a full table, gives index 0: console colours only.
  pen.pair = colourPairs.IndexOf(exact);
}

void ScreenModel::ForgetExactColours() {
  // An empty, unflagged table leaves nothing to clear. Otherwise every cell and the pen lose their
  // pair and show only their attribute's colours.
  if (colourPairs.Size() == 0 && !colourPairs.Overflowed()) return;
  colourPairs.Clear();
  pen.pair = 0;
  for (Cell& cell : cells) cell.pair = 0;
  if (observer) observer->ColourPairsRestarted();
}

void ScreenModel::RestartColourPairs(bool cellsHoldPair) {
  const bool inForce = pen.pair != 0;
  // The pen's pair is read before Clear and added back first, so with the table empty it gets
  // index 1.
  const ColourPair kept = inForce ? colourPairs.At(pen.pair) : ColourPair{};
  colourPairs.Clear();
  pen.pair = inForce ? colourPairs.IndexOf(kept) : 0;
  if (observer) observer->ColourPairsRestarted();
  // The cells the fill gave the pair in force take its new index.
  if (!cellsHoldPair) return;
  for (Cell& cell : cells) cell.pair = pen.pair;
}

bool ScreenModel::SetCursorAfterPending(int column, int row) {
  ShowPendingSequence();
  return SetCursor(column, row);
}

void ScreenModel::WriteCp437Byte(std::uint8_t byte) {
  switch (byte) {
    case kBell:
      if (observer) observer->BellRung();
      return;
    case kBackspace:
      // Backspace stops at column 0 and never moves back to the row above.
      if (cursorColumn > 0) --cursorColumn;
      return;
    case kTab:
      Tab();
      return;
    case kLineFeed:
      AdvanceLine();
      return;
    case kCarriageReturn:
      cursorColumn = 0;
      return;
    default:
      Put(Cp437Glyph(byte));
  }
}

void ScreenModel::Put(char32_t glyph) {
  cells[Index(cursorColumn, cursorRow)] = Cell{glyph, pen.attribute, pen.pair};
  ++cursorColumn;
  // The notice names the column just written; the wrap below runs after it, so the cursor column
  // always stays below columns.
  if (observer) observer->CellWritten(cursorColumn - 1, cursorRow);
  if (cursorColumn == columns) AdvanceLine();
}

void ScreenModel::AdvanceLine() {
  const int fromRow = cursorRow;
  cursorColumn = 0;
  const bool scrolled = cursorRow == rows - 1;
  // At the bottom row the observer sees the top row before it is reused; advancing topRow scrolls
  // with no cells moved, and the new bottom row, all `stride` cells of it, is blanked in the pen's
  // attribute and pair.
  if (scrolled) {
    if (observer) observer->RowScrollingOff(&cells[Index(0, 0)], columns);
    topRow = (topRow + 1) % rows;
    const Cell blank = CellOfWord(kGlyphWords[' '] | CellWord(pen));
    BlankCells(&cells[Index(0, rows - 1)], stride, blank);
  } else {
    ++cursorRow;
  }
  if (observer) observer->LineAdvanced(fromRow, scrolled);
}

void ScreenModel::Tab() {
  // Always at least one space: from column 3 the spaces fill 3 to 7 and stop at 8, and from column
  // 8 they run on to 16. A wrap ends the tab at column 0.
  do {
    const int row = cursorRow;
    Put(U' ');
    if (cursorRow != row) break;  // wrapped: column 1 is a tab stop
  } while (cursorColumn % kTabWidth != 0);
}

int ScreenModel::LinearStart(int column, int row) const {
  // -1 for a start off the screen; the linear index counts visible columns, not the stride.
  if (column < 0 || row < 0 || column >= columns || row >= rows) return -1;
  return row * columns + column;
}

bool ScreenModel::FillCharacters(std::uint8_t byte, long count, int column, int row) {
  FlushPendingSequence();
  const int first = LinearStart(column, row);
  if (first < 0) return false;
  // A negative count fills nothing, and a count past the last cell stops at the bottom right.
  const int n = static_cast<int>(std::clamp<long>(count, 0, columns * rows - first));
  const char32_t glyph = Cp437Glyph(byte);
  ForEachRowPart(first, n, [glyph](Cell* part, int length) {
    // Only the glyph changes: each cell keeps its attribute and pair.
    for (int i = 0; i < length; ++i) part[i].glyph = glyph;
  });
  if (n > 0) filledSinceWrite = true;
  if (observer && n > 0) observer->CellsFilled(first, n);
  return true;
}

bool ScreenModel::FillAttributes(std::uint16_t value, long count, int column, int row) {
  FlushPendingSequence();
  const int first = LinearStart(column, row);
  if (first < 0) return false;
  const int n = static_cast<int>(std::clamp<long>(count, 0, columns * rows - first));
  // Filled cells keep the pen's exact colours only when they take the pen's attribute; any other
  // attribute shows its console colours alone.
  const std::uint16_t filledPair = value == pen.attribute ? pen.pair : 0;
  ForEachRowPart(first, n, [value, filledPair](Cell* part, int length) {
    for (int i = 0; i < length; ++i) {
      part[i].attribute = value;
      part[i].pair = filledPair;
    }
  });
  // A fill of every cell leaves no old index in use, so the table restarts and keeps at most the
  // pen's pair.
  if (n == columns * rows && colourPairs.Size() != 0) RestartColourPairs(filledPair != 0);
  if (n > 0) filledSinceWrite = true;
  if (observer && n > 0) observer->CellsFilled(first, n);
  return true;
}

bool ScreenModel::FillExactColours(ColourPair exact, long count, int column, int row) {
  FlushPendingSequence();
  const int first = LinearStart(column, row);
  if (first < 0) return false;
  const int n = static_cast<int>(std::clamp<long>(count, 0, columns * rows - first));
  // Only the pair changes; a pair with no extended colour gives 0 and so drops the exact colours
  // of those cells.
  const std::uint16_t index = colourPairs.IndexOf(exact);
  ForEachRowPart(first, n, [index](Cell* part, int length) {
    for (int i = 0; i < length; ++i) part[i].pair = index;
  });
  if (n > 0) filledSinceWrite = true;
  if (observer && n > 0) observer->CellsFilled(first, n);
  return true;
}

void ScreenModel::SetCodePage(OutputCodePage page) {
  // Pending bytes are settled under the old page before the new page applies.
  FlushPendingSequence();
  codePage = page;
}

void ScreenModel::Resize(int newColumns, int newRows) {
  FlushPendingSequence();
  newColumns = std::clamp(newColumns, 1, kMaxScreenColumns);
  newRows = std::clamp(newRows, 1, MaxScreenRows(newColumns));
  if (newColumns == columns && newRows == rows) return;
  // Narrower columns keep the cells right of them, hidden; the storage
  // changes only with the rows or a width past every width so far, and
  // then keeps what it held as far as the cell bound allows.
  const int widest = std::max(stride, newColumns);
  // The widest storage so far is kept when the cell bound allows the new rows at that width: 80x25
  // resized to 40x25 keeps stride 80 and does not reallocate, so the hidden columns come back at
  // 80 again.
  const int newStride = MaxScreenRows(widest) >= newRows ? widest : newColumns;
  if (newRows != rows || newStride != stride) {
    std::vector<Cell> resized(static_cast<std::size_t>(newStride) * newRows);
    for (int row = 0; row < std::min(rows, newRows); ++row) {
      for (int column = 0; column < std::min(stride, newStride); ++column) {
        // Rows are read in screen order and written from row 0, which is why topRow starts again
        // at 0.
        resized[static_cast<std::size_t>(row) * newStride + column] = cells[Index(column, row)];
      }
    }
    cells = std::move(resized);
    rows = newRows;
    stride = newStride;
    topRow = 0;
  }
  columns = newColumns;
  // The cursor is pulled back onto the new screen.
  cursorColumn = std::min(cursorColumn, columns - 1);
  cursorRow = std::min(cursorRow, rows - 1);
  if (observer) observer->Resized();
}

}  // namespace tintrove
