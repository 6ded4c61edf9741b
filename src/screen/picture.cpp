#include "screen/picture.h"

#include <algorithm>

namespace tintrove {

void Picture::AppendRow(std::span<const Cell> row) {
  const std::size_t width = static_cast<std::size_t>(columns);
  const std::size_t taken = std::min(width, row.size());
  cells.insert(cells.end(), row.begin(), row.begin() + static_cast<std::ptrdiff_t>(taken));
  cells.resize(cells.size() + (width - taken), Cell{});
}

PictureKeeper::PictureKeeper(ScreenModel& model, int rowLimit)
    : model(model), rowLimit(std::max(rowLimit, 1)), keptColumns(model.Columns()) {
  model.AddObserver(this);
}

PictureKeeper::~PictureKeeper() { model.RemoveObserver(this); }

Picture PictureKeeper::Take() const {
  Picture picture(model.Columns());
  const int keptRows = KeptRows();
  for (int row = 0; row < keptRows; ++row) {
    const auto first = kept.begin() + static_cast<std::ptrdiff_t>(row) * keptColumns;
    const std::vector<Cell> cells(first, first + keptColumns);
    picture.AppendRow(cells);
  }
  std::vector<Cell> cells(static_cast<std::size_t>(model.Columns()));
  for (int row = 0; row <= lowestWritten; ++row) {
    for (int column = 0; column < model.Columns(); ++column) {
      cells[static_cast<std::size_t>(column)] = model.CellAt(column, row);
    }
    picture.AppendRow(cells);
  }
  if (cut) picture.MarkCut();
  return picture;
}

void PictureKeeper::Forget() {
  kept.clear();
  keptColumns = model.Columns();
  lowestWritten = -1;
  cut = false;
}

void PictureKeeper::CellWritten(int /*column*/, int row) { Written(row); }

void PictureKeeper::CellsWritten(int /*column*/, int row, int count, const char* /*bytes*/) {
  if (count > 0) Written(row);
}

void PictureKeeper::RowScrollingOff(const Cell* cells, int columns) {
  if (columns != keptColumns) Resized();
  kept.insert(kept.end(), cells, cells + columns);
  // Past the bound the oldest row goes: the picture keeps its latest rows.
  if (KeptRows() + model.Rows() > rowLimit && !kept.empty()) {
    kept.erase(kept.begin(), kept.begin() + keptColumns);
    cut = true;
  }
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
  if (columns == keptColumns) return;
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
}

}  // namespace tintrove
