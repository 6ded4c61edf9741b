#include "vt/scroll_painter.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "screen/attribute.h"
#include "text/cp437.h"
#include "text/single_cell_table.h"
#include "text/title_text.h"
#include "vt/decimal.h"
#include "vt/sequences.h"
#include "vt/sgr_writer.h"

namespace tintrove {

namespace {

constexpr int kDefaultColours = -1;
constexpr int kUnknownColours = -2;

// The length of the UTF-8 character that starts with `lead` (the text is
// valid UTF-8: TitleText made it so).
std::size_t Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}

char32_t DecodeUtf8(std::string_view character) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(character[i]); };
  switch (character.size()) {
    case 1:
      return byte(0);
    case 2:
      return (char32_t{byte(0)} & 0x1F) << 6 | (byte(1) & 0x3F);
    case 3:
      return (char32_t{byte(0)} & 0x0F) << 12 | (char32_t{byte(1)} & 0x3F) << 6 | (byte(2) & 0x3F);
    default:
      return (char32_t{byte(0)} & 0x07) << 18 | (char32_t{byte(1)} & 0x3F) << 12 |
             (char32_t{byte(2)} & 0x3F) << 6 | (byte(3) & 0x3F);
  }
}

}  // namespace

std::vector<std::string> StatusCells(std::string_view text, int columns) {
  const std::string safe = TitleText(std::string(text).c_str());
  std::vector<std::string> cells;
  for (std::size_t at = 0; at < safe.size() && static_cast<int>(cells.size()) < columns;) {
    const std::size_t length =
        std::min(Utf8Length(static_cast<unsigned char>(safe[at])), safe.size() - at);
    const std::string_view character(safe.data() + at, length);
    // A character the terminal may show in two cells, or in none, would
    // put every cell after it out of place: it is shown as '?'.
    cells.emplace_back(InSingleCellTable(DecodeUtf8(character)) ? std::string(character) : "?");
    at += length;
  }
  return cells;
}

void ScrollPainter::Open(int columns, int rows) {
  buffer += vt::kEnterScrollView;
  open = true;
  coloursInForce = kUnknownColours;
  Resize(columns, rows);
}

void ScrollPainter::Resize(int columns, int rows) {
  windowColumns = std::max(columns, 1);
  windowRows = std::max(rows, 1);
  repaint = true;
}

void ScrollPainter::SetColourDepth(ExtendedColours colours) {
  extended = colours;
  coloursInForce = kUnknownColours;
}

void ScrollPainter::Invalidate() {
  if (!open) return;
  buffer += vt::kEnterScrollView;
  coloursInForce = kUnknownColours;
  repaint = true;
}

void ScrollPainter::MoveTo(int column, int row) {
  buffer += "\x1b[";
  AppendDecimal(buffer, row + 1);
  buffer += ';';
  AppendDecimal(buffer, column + 1);
  buffer += 'H';
}

void ScrollPainter::UseDefaultColours() {
  if (coloursInForce == kDefaultColours) return;
  buffer += vt::kDefaultColours;
  coloursInForce = kDefaultColours;
  pairInForce = 0;
}

void ScrollPainter::UseColours(std::uint16_t word, std::uint16_t pair,
                               const ColourPairTable& pairs) {
  // A terminal of sixteen colours shows the attribute, which holds the
  // nearest of them.
  if (extended.depth == ColourDepth::Sixteen) pair = 0;
  const Attribute attribute = Attribute::FromWord(word);
  const int colours = attribute.Colours();
  if (colours == coloursInForce && pair == pairInForce) return;
  if (pair != 0 || extended.vga) {
    // Exact colours, or the sixteen as VGA RGB: both sides named whole.
    const ColourPair shown = pairs.Shown(attribute, pair);
    buffer += BothColoursSgr(shown.foreground, shown.background, extended);
  } else if (coloursInForce < 0 || pairInForce != 0) {
    buffer += FullSgr(attribute);
  } else {
    buffer += SgrChange(Attribute::FromWord(static_cast<std::uint16_t>(coloursInForce)), attribute);
  }
  coloursInForce = colours;
  pairInForce = pair;
}

void ScrollPainter::PaintRow(const Picture& picture, int pictureRow, int left, int windowRow) {
  MoveTo(0, windowRow);
  int painted = 0;
  if (pictureRow < picture.Rows()) {
    const int end = std::min(picture.Columns(), left + windowColumns);
    for (int column = left; column < end; ++column, ++painted) {
      const Cell& cell = picture.At(column, pictureRow);
      UseColours(cell.attribute, cell.pair, picture.ColourPairs());
      buffer.Commit(EncodeUtf8(cell.glyph, buffer.Room(4)));
    }
  }
  // What the picture does not reach is the terminal's own background.
  if (painted < windowColumns) {
    UseDefaultColours();
    buffer += "\x1b[K";
  }
}

void ScrollPainter::Show(const Picture& picture, int top, int left) {
  const int viewRows = ViewRows();
  const int moved = top - shownTop;
  if (!repaint && left == shownLeft && moved != 0 && std::abs(moved) < viewRows) {
    // The terminal moves the rows it shows; only the rows scrolled in are
    // painted. A scroll fills them in the colours in force, which the
    // painting then covers.
    buffer += "\x1b[";
    if (std::abs(moved) > 1) AppendDecimal(buffer, std::abs(moved));
    buffer += moved > 0 ? 'S' : 'T';
    const int first = moved > 0 ? viewRows - moved : 0;
    const int end = moved > 0 ? viewRows : -moved;
    for (int row = first; row < end; ++row) PaintRow(picture, top + row, left, row);
  } else if (repaint || moved != 0 || left != shownLeft) {
    // The region the scrolls act in: the picture rows, never the status
    // row. Setting it homes the cursor, which every row's paint moves.
    buffer += "\x1b[1;";
    AppendDecimal(buffer, viewRows);
    buffer += 'r';
    for (int row = 0; row < viewRows; ++row) PaintRow(picture, top + row, left, row);
    if (repaint) statusShown.clear();
    repaint = false;
  }
  shownTop = top;
  shownLeft = left;
}

void ScrollPainter::ShowStatus(std::string_view text) {
  if (windowRows < 2) return;
  statusWanted = StatusCells(text, windowColumns);
  if (statusShown.empty()) {
    // Nothing known of the row: all of it, then the rest erased.
    MoveTo(0, windowRows - 1);
    UseDefaultColours();
    for (const std::string& cell : statusWanted) buffer += cell;
    if (static_cast<int>(statusWanted.size()) < windowColumns) buffer += "\x1b[K";
    statusShown = statusWanted;
    if (statusShown.empty()) statusShown.emplace_back();  // shown, and empty
    return;
  }
  // Only the runs of cells that changed.
  const int wanted = static_cast<int>(statusWanted.size());
  const int shown = static_cast<int>(statusShown.size());
  for (int at = 0; at < wanted;) {
    if (at < shown && statusShown[at] == statusWanted[at]) {
      ++at;
      continue;
    }
    int end = at + 1;
    while (end < wanted && !(end < shown && statusShown[end] == statusWanted[end])) ++end;
    PaintStatusCells(at, end);
    at = end;
  }
  if (wanted < shown) {
    MoveTo(wanted, windowRows - 1);
    UseDefaultColours();
    buffer += "\x1b[K";
  }
  statusShown = statusWanted;
}

void ScrollPainter::PaintStatusCells(int first, int end) {
  MoveTo(first, windowRows - 1);
  UseDefaultColours();
  for (int at = first; at < end; ++at) buffer += statusWanted[at];
}

void ScrollPainter::ShowOverlay(const std::vector<std::string>& lines) {
  const int rows = std::min(static_cast<int>(lines.size()), ViewRows());
  int width = 0;
  std::vector<std::vector<std::string>> cells;
  for (int i = 0; i < rows; ++i) {
    cells.push_back(StatusCells(lines[i], windowColumns - 2));
    width = std::max(width, static_cast<int>(cells.back().size()));
  }
  // A box of the longest line and a blank column either side, in the
  // middle of the picture rows.
  const int boxColumns = std::min(width + 2, windowColumns);
  const int firstColumn = (windowColumns - boxColumns) / 2;
  const int firstRow = (ViewRows() - rows) / 2;
  UseDefaultColours();
  for (int i = 0; i < rows; ++i) {
    MoveTo(firstColumn, firstRow + i);
    buffer += "\x1b[";
    AppendDecimal(buffer, boxColumns);
    buffer += 'X';
    MoveTo(firstColumn + 1, firstRow + i);
    for (const std::string& cell : cells[i]) buffer += cell;
  }
  repaint = true;
}

void ScrollPainter::Close() {
  if (!open) return;
  open = false;
  buffer += vt::kLeaveScrollView;
  Flush();
}

void ScrollPainter::Flush() {
  if (buffer.empty()) return;
  sink(buffer.data(), buffer.size());
  buffer.clear();
}

}  // namespace tintrove
