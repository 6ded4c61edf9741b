// iCE Draw (.idf): a 12-byte header (0x04 "1.4", then the picture's left,
// top, right and bottom as 16-bit numbers), the cells as character and
// attribute pairs with runs (the pair 0x01 0x00, a count, then the pair to
// repeat), and at the end an 8x16 font and a palette of 16 colours in
// 6-bit components. Its pictures always have iCE colours.
#include "grid/grid_cells.h"

namespace tintrove {
namespace {

constexpr std::size_t kHeaderBytes = 12;
constexpr int kFontHeight = 16;
constexpr std::size_t kFontBytes = 256 * kFontHeight;
constexpr std::size_t kPaletteBytes = 16 * 3;
constexpr std::size_t kTrailingBytes = kFontBytes + kPaletteBytes;
// The pair that starts a run, and a run's bytes after it: count, the pair.
constexpr std::uint8_t kRunGlyph = 0x01;
constexpr std::uint8_t kRunAttribute = 0x00;
constexpr std::size_t kRunBytes = 4;

}  // namespace

GridArt LoadIceDraw(std::string_view bytes, const GridOptions& options) {
  GridArt art;
  art.iceColours = true;
  // The right edge gives the width: the cells start at the left of the
  // screen (column 0 in the files there are), and the rows are as many as
  // the cells fill, whatever the bottom edge says.
  long columns = 80;
  if (bytes.size() >= kHeaderBytes) {
    columns =
        LittleEndian16(static_cast<std::uint8_t>(bytes[8]), static_cast<std::uint8_t>(bytes[9])) +
        1L;
  }
  std::string_view cells;
  if (bytes.size() >= kHeaderBytes + kTrailingBytes) {
    const std::size_t trailing = bytes.size() - kTrailingBytes;
    cells = bytes.substr(kHeaderBytes, trailing - kHeaderBytes);
    const std::string_view font = bytes.substr(trailing, kFontBytes);
    art.font = GridFont{kFontHeight, std::vector<std::uint8_t>(font.begin(), font.end()), 256};
    ByteReader reader(bytes, trailing + kFontBytes);
    art.palette = ReadSixBitPalette(reader);
  } else {
    // Too short for the font and palette every file ends with: what follows
    // the header is taken as cells, drawn in the default font and colours.
    art.truncated = true;
    if (bytes.size() > kHeaderBytes) cells = bytes.substr(kHeaderBytes);
  }

  GridCells grid(columns, art.iceColours, options.cellLimit);
  ByteReader reader(cells);
  while (reader.Has(2) && !grid.Full()) {
    const std::uint8_t glyph = reader.Byte();
    const std::uint8_t attribute = reader.Byte();
    if (glyph != kRunGlyph || attribute != kRunAttribute) {
      grid.Append(glyph, grid.AttributeOf(attribute));
      continue;
    }
    if (!reader.Has(kRunBytes)) {
      art.truncated = true;
      break;
    }
    // The count's high byte is not part of it in the files there are.
    const int count = reader.Byte();
    reader.Skip(1);
    const std::uint8_t runGlyph = reader.Byte();
    const std::uint16_t runAttribute = grid.AttributeOf(reader.Byte());
    for (int index = 0; index < count && !grid.Full(); ++index) grid.Append(runGlyph, runAttribute);
  }
  if (reader.Has(2)) grid.MarkCut();
  grid.PadToRows(
      static_cast<long>((grid.Appended() + grid.DeclaredColumns() - 1) / grid.DeclaredColumns()));
  art.cut = grid.Cut();
  art.picture = grid.TakePicture();
  return art;
}

}  // namespace tintrove
