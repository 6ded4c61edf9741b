// XBin: an 11-byte header ("XBIN" 0x1A, width, height, font height, flags),
// then as the flags say a palette (16 colours of three 6-bit components), a
// font (256 or 512 glyphs 8 pixels wide) and the cells, as character and
// attribute pairs or compressed in runs.
#include "grid/grid_cells.h"

namespace tintrove {
namespace {

constexpr std::size_t kHeaderBytes = 11;
constexpr std::uint8_t kFlagPalette = 0x01;
constexpr std::uint8_t kFlagFont = 0x02;
constexpr std::uint8_t kFlagCompressed = 0x04;
constexpr std::uint8_t kFlagNonBlink = 0x08;
constexpr std::uint8_t kFlag512Glyphs = 0x10;
constexpr std::size_t kPaletteBytes = 16 * 3;

// A run's first byte: its kind in the top two bits, its length less one in
// the other six.
enum RunKind : std::uint8_t {
  kNoRepeat = 0x00,         // pairs, each cell its own
  kCharacterRepeat = 0x40,  // one character, an attribute a cell
  kAttributeRepeat = 0x80,  // one attribute, a character a cell
  kBothRepeat = 0xC0,       // one cell, repeated
};

// The compressed cells until the grid has `cells` of them or the bytes end;
// false when they end inside a run (its cells up to there are kept).
bool ReadRuns(ByteReader& reader, GridCells& grid, long long cells) {
  while (grid.Appended() < cells && !grid.Full()) {
    if (!reader.Has(1)) return false;
    const std::uint8_t head = reader.Byte();
    const auto kind = static_cast<RunKind>(head & 0xC0);
    int length = (head & 0x3F) + 1;
    // The bytes a run holds once, and those it holds for every cell.
    const std::size_t once = kind == kBothRepeat ? 2 : kind == kNoRepeat ? 0 : 1;
    const std::size_t each = kind == kNoRepeat ? 2 : kind == kBothRepeat ? 0 : 1;
    if (!reader.Has(once)) return false;
    std::uint8_t glyph = 0;
    std::uint8_t attribute = 0;
    if (kind == kCharacterRepeat || kind == kBothRepeat) glyph = reader.Byte();
    if (kind == kAttributeRepeat || kind == kBothRepeat) attribute = reader.Byte();
    const bool whole = each == 0 || reader.Has(each * length);
    if (!whole) length = static_cast<int>(reader.Left() / each);
    for (int index = 0; index < length && grid.Appended() < cells; ++index) {
      if (kind == kNoRepeat || kind == kAttributeRepeat) glyph = reader.Byte();
      if (kind == kNoRepeat || kind == kCharacterRepeat) attribute = reader.Byte();
      grid.Append(glyph, grid.AttributeOf(attribute));
    }
    if (!whole) return false;
  }
  return true;
}

bool ReadPairs(ByteReader& reader, GridCells& grid, long long cells) {
  while (grid.Appended() < cells && !grid.Full()) {
    if (!reader.Has(2)) return false;
    const std::uint8_t glyph = reader.Byte();
    grid.Append(glyph, grid.AttributeOf(reader.Byte()));
  }
  return true;
}

}  // namespace

GridArt LoadXBin(std::string_view bytes, const GridOptions& options) {
  GridArt art;
  ByteReader reader(bytes);
  if (!reader.Has(kHeaderBytes)) {
    art.truncated = true;
    art.picture = Picture(1);
    return art;
  }
  reader.Skip(5);
  const std::uint8_t widthLow = reader.Byte();
  const std::uint16_t width = LittleEndian16(widthLow, reader.Byte());
  const std::uint8_t heightLow = reader.Byte();
  const std::uint16_t height = LittleEndian16(heightLow, reader.Byte());
  const int fontHeight = reader.Byte();
  const std::uint8_t flags = reader.Byte();
  art.iceColours = (flags & kFlagNonBlink) != 0 || options.iceColours;

  if (flags & kFlagPalette) {
    if (reader.Has(kPaletteBytes)) {
      art.palette = ReadSixBitPalette(reader);
    } else {
      art.truncated = true;
      reader.Skip(kPaletteBytes);
    }
  }
  if (flags & kFlagFont) {
    const int glyphs = (flags & kFlag512Glyphs) ? 512 : 256;
    const std::size_t fontBytes = static_cast<std::size_t>(fontHeight) * glyphs;
    if (!reader.Has(fontBytes)) {
      art.truncated = true;
      reader.Skip(fontBytes);
    } else if (fontHeight < 1 || fontHeight > kGridFontMaxHeight) {
      // A height no VGA shows: the font's bytes are passed over, and the
      // picture is drawn in the default font.
      reader.Skip(fontBytes);
    } else {
      // Of a 512-glyph font the first half: the attribute's bit 3, which
      // chose the half, stays the intensity it is everywhere else.
      const std::string_view font = reader.Take(fontBytes).substr(0, 256u * fontHeight);
      art.font = GridFont{fontHeight, std::vector<std::uint8_t>(font.begin(), font.end()), glyphs};
    }
  }

  GridCells grid(width, art.iceColours, options.cellLimit);
  const long long cells = static_cast<long long>(width) * height;
  const bool whole =
      (flags & kFlagCompressed) ? ReadRuns(reader, grid, cells) : ReadPairs(reader, grid, cells);
  if (!whole) art.truncated = true;
  if (width > 0) grid.PadToRows(height);
  art.cut = grid.Cut();
  art.picture = grid.TakePicture();
  return art;
}

}  // namespace tintrove
