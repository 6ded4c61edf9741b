#pragma once
// The whole picture an input draws, not only its last screenful: the rows
// that scrolled off the top since the last full clear, oldest first, then
// the screen's rows down to the lowest row holding a character the input
// wrote after that clear. Blanks that a clear or an erase filled in do not
// count, nor the empty row a final CR LF leaves. A full clear drops the
// rows kept before it, so an animation's picture is its last screen.
//
// A PictureKeeper watches a screen model while an input draws on it (a
// memory console's for export and tests; the terminal's own can be watched
// the same way, for a view that scrolls back) and hands out the Picture when
// asked.
#include <cstdint>
#include <deque>
#include <span>
#include <utility>
#include <vector>

#include "screen/cell.h"
#include "screen/screen_model.h"

namespace tintrove {

// The most cells a picture keeps: 100,000 rows of 80 columns, fewer rows
// on a wider canvas (3,906 of 2,048), about 64 MB. The longest real art runs
// to a few thousand rows (ACiD's longest scroller has 3,266); the bound is
// there for an input that scrolls for ever, such as an endless stream of
// line feeds. Past it the oldest rows go, and the picture says it was cut.
inline constexpr long kPictureCellLimit = 100000L * 80;
inline constexpr int kPictureRowLimit = 100000;  // at 80 columns

// Rows of cells, all `Columns()` wide, top to bottom.
class Picture {
 public:
  Picture() = default;
  explicit Picture(int columns) : columns(columns) {}
  // The rows in `cells`, `columns` to a row (a last part row is dropped):
  // a picture made whole elsewhere, taken over without a copy.
  Picture(int columns, std::vector<Cell> cells) : columns(columns), cells(std::move(cells)) {
    const std::size_t width = columns > 0 ? static_cast<std::size_t>(columns) : 1;
    this->cells.resize(this->cells.size() / width * width);
  }

  int Columns() const { return columns; }
  int Rows() const { return columns > 0 ? static_cast<int>(cells.size()) / columns : 0; }
  // Row 0 is the top of the picture.
  std::span<const Cell> Row(int row) const {
    return {cells.data() + static_cast<std::size_t>(row) * columns,
            static_cast<std::size_t>(columns)};
  }
  const Cell& At(int column, int row) const {
    return cells[static_cast<std::size_t>(row) * columns + column];
  }
  // Whether rows were dropped at the top because the picture reached
  // kPictureCellLimit (or the keeper's own bound).
  bool WasCut() const { return cut; }

  // Adds a row at the bottom: cut, or padded with blanks in attribute 7,
  // to the picture's width.
  void AppendRow(std::span<const Cell> row);
  void ReserveRows(int rows) {
    cells.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
  }
  void MarkCut() { cut = true; }
  // The exact colours the cells' pair indexes name (see colour_pairs.h).
  const ColourPairTable& ColourPairs() const { return colourPairs; }
  void SetColourPairs(const ColourPairTable& table) { colourPairs = table; }

 private:
  int columns = 0;
  std::vector<Cell> cells;
  bool cut = false;
  ColourPairTable colourPairs;
};

class PictureKeeper : public ScreenObserver {
 public:
  // Watches `model` from now until the keeper goes, keeping at most
  // `cellLimit` cells. The screen as it stands counts as cleared: only what
  // is written from here on is kept.
  explicit PictureKeeper(ScreenModel& model, long cellLimit = kPictureCellLimit);
  ~PictureKeeper() override;
  PictureKeeper(const PictureKeeper&) = delete;
  PictureKeeper& operator=(const PictureKeeper&) = delete;

  // The picture as it stands, as wide as the screen.
  Picture Take() const;
  // How many rows Take would give.
  int Rows() const { return PictureKeptRows() + lowestWritten + 1; }
  // The picture row that the screen's top row is in Take's picture.
  int ScreenTopRow() const { return PictureKeptRows(); }
  // Whether rows were dropped at the bound since the last full clear.
  bool Cut() const { return cut; }

  void CellWritten(int column, int row) override;
  void CellsWritten(int column, int row, int count, const char* bytes) override;
  void LineAdvanced(int row, bool scrolled) override;
  void CellsFilled(int first, int count) override;
  void BellRung() override {}
  void Resized() override;
  void RowScrollingOff(const Cell* cells, int columns) override;

 private:
  int KeptRows() const { return keptColumns > 0 ? static_cast<int>(kept.size()) / keptColumns : 0; }
  // The kept rows that are part of the picture: without a row written on
  // the screen, the blank rows that scrolled off after the last written one
  // are no part of it.
  int PictureKeptRows() const {
    return lowestWritten >= 0 ? KeptRows() : KeptRows() - blankKeptRows;
  }
  void Written(int row) {
    if (row > lowestWritten) lowestWritten = row;
  }
  // Drops the oldest kept rows while the picture could pass the bound.
  void KeepWithinBound();
  void Forget();

  ScreenModel& model;
  long cellLimit;
  // The rows that scrolled off, `keptColumns` cells each, oldest first.
  std::deque<Cell> kept;
  int keptColumns;
  // The lowest screen row the input wrote a character on; -1 for none.
  int lowestWritten = -1;
  // How many of the last kept rows scrolled off while no row on the screen
  // held a written character.
  int blankKeptRows = 0;
  bool cut = false;
};

}  // namespace tintrove
