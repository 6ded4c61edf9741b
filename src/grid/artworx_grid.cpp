// ArtWorx (.adf): a version byte, the EGA's 64-colour palette (of which the
// sixteen text colours are entries 0-5, 20, 7 and 56-63, as the EGA's
// attribute registers map them), an 8x16 font, then 80-column character
// and attribute pairs. Its pictures always have iCE colours.
#include "grid/grid_cells.h"

namespace tintrove {
namespace {

constexpr std::size_t kPaletteOffset = 1;
constexpr std::size_t kPaletteBytes = 64 * 3;
constexpr std::size_t kFontOffset = kPaletteOffset + kPaletteBytes;
constexpr int kFontHeight = 16;
constexpr std::size_t kFontBytes = 256 * kFontHeight;
constexpr std::size_t kDataOffset = kFontOffset + kFontBytes;
constexpr int kColumns = 80;
constexpr std::uint8_t kTextColourEntries[16] = {0,  1,  2,  3,  4,  5,  20, 7,
                                                 56, 57, 58, 59, 60, 61, 62, 63};

}  // namespace

GridArt LoadArtWorx(std::string_view bytes, const GridOptions& options) {
  GridArt art;
  art.iceColours = true;
  if (bytes.size() >= kPaletteOffset + kPaletteBytes) {
    GridPalette palette;
    for (int index = 0; index < 16; ++index) {
      const std::size_t at = kPaletteOffset + kTextColourEntries[index] * 3u;
      palette[index] = {SixBitsToEight(static_cast<std::uint8_t>(bytes[at])),
                        SixBitsToEight(static_cast<std::uint8_t>(bytes[at + 1])),
                        SixBitsToEight(static_cast<std::uint8_t>(bytes[at + 2]))};
    }
    art.palette = palette;
  }
  if (bytes.size() >= kDataOffset) {
    const std::string_view font = bytes.substr(kFontOffset, kFontBytes);
    art.font = GridFont{kFontHeight, std::vector<std::uint8_t>(font.begin(), font.end()), 256};
  } else {
    // The header is not whole: there is no picture to read.
    art.truncated = true;
  }
  GridCells grid(kColumns, art.iceColours, options.cellLimit);
  ByteReader reader(bytes, kDataOffset);
  while (reader.Has(2) && !grid.Full()) {
    const std::uint8_t glyph = reader.Byte();
    grid.Append(glyph, grid.AttributeOf(reader.Byte()));
  }
  if (reader.Has(2)) grid.MarkCut();
  grid.PadToRows(static_cast<long>((grid.Appended() + kColumns - 1) / kColumns));
  art.cut = grid.Cut();
  art.picture = grid.TakePicture();
  return art;
}

}  // namespace tintrove
