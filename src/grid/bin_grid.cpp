// BIN: character and attribute pairs, row after row, with nothing to say how
// wide a row is: the caller's width ("/COLS", the SAUCE record, else 160).
#include "grid/grid_cells.h"

namespace tintrove {

GridArt LoadBin(std::string_view bytes, const GridOptions& options) {
  GridArt art;
  art.iceColours = options.iceColours;
  GridCells grid(options.binColumns, art.iceColours, options.cellLimit);
  ByteReader reader(bytes);
  // An odd byte at the end is half a cell: no cell at all.
  while (reader.Has(2) && !grid.Full()) {
    const std::uint8_t glyph = reader.Byte();
    grid.Append(glyph, grid.AttributeOf(reader.Byte()));
  }
  if (reader.Has(2)) grid.MarkCut();
  // A last row that the bytes fill only in part is blank after them: the
  // file's width is a guess, so this is no truncation.
  const long long cells = grid.Appended();
  grid.PadToRows(static_cast<long>((cells + grid.DeclaredColumns() - 1) / grid.DeclaredColumns()));
  art.cut = grid.Cut();
  art.picture = grid.TakePicture();
  return art;
}

}  // namespace tintrove
