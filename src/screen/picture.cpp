#include "screen/picture.h"

#include <algorithm>

namespace tintrove {

void Picture::AppendRow(std::span<const Cell> row) {
  const std::size_t width = static_cast<std::size_t>(columns);
  const std::size_t taken = std::min(width, row.size());
  cells.insert(cells.end(), row.begin(), row.begin() + static_cast<std::ptrdiff_t>(taken));
  cells.resize(cells.size() + (width - taken), Cell{});
}

PictureKeeper::PictureKeeper(ScreenModel& model, long cellLimit)
    : model(model), cellLimit(std::max(cellLimit, 1L)), keptColumns(model.Columns()) {
  model.AddObserver(this);
}

PictureKeeper::~PictureKeeper() { model.RemoveObserver(this); }

Picture PictureKeeper::Take() const {
  Picture picture(model.Columns());
  picture.ReserveRows(Rows());
  // The kept rows have the screen's width (Resized sees to that).
  std::vector<Cell> cells(static_cast<std::size_t>(keptColumns));
  const int keptRows = PictureKeptRows();
  for (int row = 0; row < keptRows; ++row) {
    const auto first = kept.begin() + static_cast<std::ptrdiff_t>(row) * keptColumns;
    std::copy(first, first + keptColumns, cells.begin());
    picture.AppendRow(cells);
  }
  for (int row = 0; row <= lowestWritten; ++row) {
    picture.AppendRow({model.RowCells(row), static_cast<std::size_t>(model.Columns())});
  }
  if (cut) picture.MarkCut();
  picture.SetColourPairs(model.ColourPairs());
  return picture;
}

void PictureKeeper::Forget() {
  kept.clear();
  keptColumns = model.Columns();
  lowestWritten = -1;
  blankKeptRows = 0;
  cut = false;
}

void PictureKeeper::KeepWithinBound() {
  // The screen may fill with text at any time: room for all its rows stays.
  const long rowBound = std::max(cellLimit / std::max(keptColumns, 1), 1L);
  const long keptBound = std::max(rowBound - model.Rows(), 0L);
  while (KeptRows() > keptBound) {
    kept.erase(kept.begin(), kept.begin() + keptColumns);
    blankKeptRows = std::min(blankKeptRows, KeptRows());
    cut = true;
  }
}

void PictureKeeper::CellWritten(int /*column*/, int row) { Written(row); }

void PictureKeeper::CellsWritten(int /*column*/, int row, int count, const char* /*bytes*/) {
  if (count > 0) Written(row);
}

void PictureKeeper::RowScrollingOff(const Cell* cells, int columns) {
  if (columns != keptColumns) Resized();
  kept.insert(kept.end(), cells, cells + columns);
  // A row goes with no written row on the screen: blank, so far the end of
  // the picture. A row written below it later makes it part of the picture.
  blankKeptRows = lowestWritten < 0 ? blankKeptRows + 1 : 0;
  // Past the bound the oldest rows go: the picture keeps its latest rows.
  KeepWithinBound();
}

void PictureKeeper::LineAdvanced(int /*row*/, bool scrolled) {
  // Every row moved up one: so did the lowest one written.
  if (scrolled && lowestWritten >= 0) --lowestWritten;
}

void PictureKeeper::CellsFilled(int first, int count) {
  // A fill of every cell is a full clear: what came before is no part of
  // the picture any more.
  if (first == 0 && count >= model.Columns() * model.Rows()) Forget();
}

void PictureKeeper::Resized() {
  lowestWritten = std::min(lowestWritten, model.Rows() - 1);
  const int columns = model.Columns();
  if (columns == keptColumns) {
    KeepWithinBound();
    return;
  }
  // The kept rows take the new width, cut or padded, as the screen's did.
  std::deque<Cell> resized;
  const int rows = KeptRows();
  for (int row = 0; row < rows; ++row) {
    const auto first = kept.begin() + static_cast<std::ptrdiff_t>(row) * keptColumns;
    const int taken = std::min(columns, keptColumns);
    resized.insert(resized.end(), first, first + taken);
    resized.insert(resized.end(), static_cast<std::size_t>(columns - taken), Cell{});
  }
  kept = std::move(resized);
  keptColumns = columns;
  KeepWithinBound();
}

}  // namespace tintrove
