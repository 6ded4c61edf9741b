#pragma once
// What the grid loaders share: a reader that never reads outside its bytes,
// and the grid the cells are put into, bounded in columns and cells.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "grid/grid_art.h"
#include "screen/cell.h"

namespace tintrove {

// Bytes read front to back; a read past the end gives nothing and moves
// nothing, so a loader asks before it takes.
class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes, std::size_t offset = 0)
      : bytes(bytes), offset(offset < bytes.size() ? offset : bytes.size()) {}

  std::size_t Left() const { return bytes.size() - offset; }
  bool Has(std::size_t count) const { return Left() >= count; }
  std::size_t Offset() const { return offset; }
  // The byte `ahead` bytes on; only after Has(ahead + 1).
  std::uint8_t Peek(std::size_t ahead = 0) const {
    return static_cast<std::uint8_t>(bytes[offset + ahead]);
  }
  std::uint8_t Byte() { return static_cast<std::uint8_t>(bytes[offset++]); }
  // Only after Has(count).
  std::string_view Take(std::size_t count) {
    const std::string_view taken = bytes.substr(offset, count);
    offset += count;
    return taken;
  }
  void Skip(std::size_t count) { offset += count < Left() ? count : Left(); }

 private:
  std::string_view bytes;
  std::size_t offset;
};

inline std::uint16_t LittleEndian16(std::uint8_t low, std::uint8_t high) {
  return static_cast<std::uint16_t>(low | (high << 8));
}

// A VGA DAC's 6-bit component as 8 bits: its top bits repeated below, so
// that 63 is 255 and 42 is 170.
inline int SixBitsToEight(std::uint8_t value) {
  value &= 0x3F;
  return (value << 2) | (value >> 4);
}

// Sixteen colours of three 6-bit components each, red first, as XBin and
// iCE Draw store their palettes.
inline GridPalette ReadSixBitPalette(ByteReader& reader) {
  GridPalette palette;
  for (RgbColour& colour : palette) {
    const int red = SixBitsToEight(reader.Byte());
    const int green = SixBitsToEight(reader.Byte());
    colour = {red, green, SixBitsToEight(reader.Byte())};
  }
  return palette;
}

// The cells of a grid `columns` wide, put in at any place or one after
// another in reading order. Columns past kGridMaxColumns and rows past the
// cell bound are dropped, and the grid says it was cut.
class GridCells {
 public:
  // `iceColours`: bit 7 of an attribute is a bright background; else it is
  // cleared (the blink the console cannot show). At most `cellLimit` cells
  // are kept, never fewer than a row.
  GridCells(long columns, bool iceColours, long cellLimit);

  long DeclaredColumns() const { return declaredColumns; }
  int Columns() const { return columns; }
  // The rows the bound leaves room for.
  long RowLimit() const { return rowLimit; }
  long Rows() const { return rows; }
  bool Cut() const { return cut; }
  // Whether the next cell in reading order is past the bound: nothing more
  // can be put.
  bool Full() const { return nextRow >= rowLimit; }
  // Says that cells were left out: the bytes held more than the bound.
  void MarkCut() { cut = true; }

  // The cell at (`column`, `row`), 0-based; `exact` its colours beyond the
  // sixteen, when the file gives them (kept in the picture's table).
  void Put(long column, long row, std::uint8_t glyph, std::uint16_t attribute,
           ColourPair exact = {});
  // The cell at the next place in reading order: along the row, then at the
  // start of the next one.
  void Append(std::uint8_t glyph, std::uint16_t attribute);
  // Cells put in reading order so far.
  long long Appended() const {
    return static_cast<long long>(nextRow) * declaredColumns + nextColumn;
  }
  // Grows the grid to `count` rows of blanks (bounded).
  void PadToRows(long count);
  // The attribute word of a file's attribute byte, as the iCE choice reads it.
  std::uint16_t AttributeOf(std::uint8_t byte) const {
    return iceColours ? byte : static_cast<std::uint16_t>(byte & 0x7F);
  }

  Picture TakePicture();

 private:
  long declaredColumns;
  int columns;
  long rowLimit;
  bool iceColours;
  long rows = 0;
  long nextColumn = 0;
  long nextRow = 0;
  bool cut = false;
  std::vector<Cell> cells;
  ColourPairTable colourPairs;
};

// The loaders, one a format (bytes up to the SAUCE trailer).
GridArt LoadBin(std::string_view bytes, const GridOptions& options);
GridArt LoadXBin(std::string_view bytes, const GridOptions& options);
GridArt LoadArtWorx(std::string_view bytes, const GridOptions& options);
GridArt LoadIceDraw(std::string_view bytes, const GridOptions& options);
GridArt LoadTundraDraw(std::string_view bytes, const GridOptions& options);

}  // namespace tintrove
