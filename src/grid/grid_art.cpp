#include "grid/grid_art.h"

#include <algorithm>

#include "grid/grid_cells.h"
#include "screen/attribute.h"
#include "text/cp437.h"

namespace tintrove {

GridCells::GridCells(long columns, bool iceColours, long cellLimit)
    : declaredColumns(std::max(columns, 1L)),
      columns(static_cast<int>(std::min<long>(declaredColumns, kGridMaxColumns))),
      rowLimit(std::max(std::min(cellLimit, kPictureCellLimit) / this->columns, 1L)),
      iceColours(iceColours) {
  if (declaredColumns > this->columns) cut = true;
}

void GridCells::Put(long column, long row, std::uint8_t glyph, std::uint16_t attribute,
                    ColourPair exact) {
  if (column < 0 || row < 0 || column >= columns || row >= rowLimit) {
    cut = true;
    return;
  }
  PadToRows(row + 1);
  Cell& cell = cells[static_cast<std::size_t>(row) * columns + static_cast<std::size_t>(column)];
  cell.glyph = Cp437Glyph(glyph);
  cell.attribute = attribute;
  cell.pair = exact.Extended() ? colourPairs.IndexOf(exact) : 0;
}

void GridCells::Append(std::uint8_t glyph, std::uint16_t attribute) {
  if (nextRow >= rowLimit) {
    cut = true;
    return;
  }
  // A column past the kept ones is dropped (Put says the grid was cut), yet
  // it still takes its place in the row.
  Put(nextColumn, nextRow, glyph, attribute);
  if (++nextColumn == declaredColumns) {
    nextColumn = 0;
    ++nextRow;
  }
}

void GridCells::PadToRows(long count) {
  if (count > rowLimit) {
    cut = true;
    count = rowLimit;
  }
  if (count <= rows) return;
  rows = count;
  cells.resize(static_cast<std::size_t>(rows) * columns, Cell{});
}

Picture GridCells::TakePicture() {
  cells.resize(static_cast<std::size_t>(rows) * columns);
  Picture picture(columns, std::move(cells));
  cells.clear();
  if (cut) picture.MarkCut();
  picture.SetColourPairs(colourPairs);
  colourPairs.Clear();
  return picture;
}

GridArt LoadGrid(ArtType type, std::string_view bytes, const GridOptions& options) {
  switch (type) {
    case ArtType::Bin:
      return LoadBin(bytes, options);
    case ArtType::XBin:
      return LoadXBin(bytes, options);
    case ArtType::ArtWorx:
      return LoadArtWorx(bytes, options);
    case ArtType::IceDraw:
      return LoadIceDraw(bytes, options);
    case ArtType::TundraDraw:
      return LoadTundraDraw(bytes, options);
    default:
      return GridArt{};
  }
}

Colour ExactOrConsole(RgbColour rgb, Colour nearest) {
  if (kVgaPalette[nearest.Nibble()] == rgb) return nearest;
  return Colour::Rgb(static_cast<std::uint8_t>(rgb.red), static_cast<std::uint8_t>(rgb.green),
                     static_cast<std::uint8_t>(rgb.blue));
}

Picture InConsoleColours(const GridArt& art) {
  if (!art.palette) return art.picture;
  // Each of the palette's sixteen entries as the nearest console colour,
  // and, when it is not that colour's VGA colour, as itself beside it.
  int nearest[16];
  Colour exact[16];
  for (int index = 0; index < 16; ++index) {
    const std::optional<Colour> colour = NearestConsoleColour((*art.palette)[index]);
    nearest[index] = colour ? colour->Nibble() : index;
    exact[index] = colour ? ExactOrConsole((*art.palette)[index], *colour) : Colour();
  }
  ColourPairTable pairs;
  std::vector<Cell> cells;
  cells.reserve(static_cast<std::size_t>(art.picture.Rows()) * art.picture.Columns());
  for (int y = 0; y < art.picture.Rows(); ++y) {
    for (Cell cell : art.picture.Row(y)) {
      const int word = cell.attribute;
      cell.attribute = static_cast<std::uint16_t>((word & 0xFF00) | nearest[word & 0x0F] |
                                                  (nearest[(word >> 4) & 0x0F] << 4));
      cell.pair = pairs.IndexOf({exact[word & 0x0F], exact[(word >> 4) & 0x0F]});
      cells.push_back(cell);
    }
  }
  Picture shown(art.picture.Columns(), std::move(cells));
  if (art.picture.WasCut()) shown.MarkCut();
  shown.SetColourPairs(pairs);
  return shown;
}

std::string_view GridBytes(std::string_view file, std::size_t trailerStart, bool hasRecord) {
  std::string_view bytes = file.substr(0, std::min(trailerStart, file.size()));
  // The mark DOS tools stop at belongs to the trailer, not to the grid; with
  // no record behind it, a last 0x1A may as well be a cell.
  if (hasRecord && !bytes.empty() && bytes.back() == '\x1a') bytes.remove_suffix(1);
  return bytes;
}

}  // namespace tintrove
