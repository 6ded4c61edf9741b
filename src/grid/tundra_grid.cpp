// TundraDraw (.tnd): 0x18 "TUNDRA24", then a stream of commands and
// characters on an 80-column grid: 1 moves the cursor (row, then column, as
// 32-bit big-endian numbers); 2, 4 and 6 draw the character that follows in
// a new foreground, background or both, each a 32-bit colour 0x00RRGGBB;
// any other byte is a character in the colours in force. Each colour is
// the nearest of the sixteen, and kept exact beside it when it is not that
// colour's VGA colour.
#include "grid/grid_cells.h"
#include "screen/attribute.h"

namespace tintrove {
namespace {

constexpr std::size_t kHeaderBytes = 9;
constexpr std::uint8_t kPosition = 1;
constexpr std::uint8_t kForeground = 2;
constexpr std::uint8_t kBackground = 4;
constexpr std::uint8_t kBoth = 6;
constexpr std::size_t kNumberBytes = 4;

std::uint32_t BigEndian32(ByteReader& reader) {
  std::uint32_t value = 0;
  for (std::size_t index = 0; index < kNumberBytes; ++index) value = (value << 8) | reader.Byte();
  return value;
}

RgbColour RgbOfNumber(std::uint32_t rgb) {
  return {static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
          static_cast<int>(rgb & 0xFF)};
}

// The nearest console colour, and the exact colour beside it.
struct TundraColour {
  Colour nearest;
  Colour exact;
};

TundraColour ColourOf(std::uint32_t number) {
  const RgbColour rgb = RgbOfNumber(number);
  const Colour nearest = NearestConsoleColour(rgb).value_or(colours::kBlack);
  return {nearest, ExactOrConsole(rgb, nearest)};
}

}  // namespace

GridArt LoadTundraDraw(std::string_view bytes, const GridOptions& options) {
  GridArt art;
  // Colours are given whole: a bright background is one like any other.
  art.iceColours = true;
  GridCells grid(options.tundraColumns, art.iceColours, options.cellLimit);
  ByteReader reader(bytes, kHeaderBytes);
  if (bytes.size() < kHeaderBytes) art.truncated = true;
  TundraColour foreground{colours::kLightGrey, colours::kLightGrey};
  TundraColour background{colours::kBlack, colours::kBlack};
  long column = 0;
  long row = 0;
  long rows = 0;
  while (reader.Has(1)) {
    const std::uint8_t command = reader.Byte();
    if (command == kPosition) {
      if (!reader.Has(2 * kNumberBytes)) {
        art.truncated = true;
        break;
      }
      const std::uint32_t newRow = BigEndian32(reader);
      const std::uint32_t newColumn = BigEndian32(reader);
      row = static_cast<long>(
          std::min<std::uint32_t>(newRow, static_cast<std::uint32_t>(grid.RowLimit())));
      column = static_cast<long>(
          std::min<std::uint32_t>(newColumn, static_cast<std::uint32_t>(grid.DeclaredColumns())));
      continue;
    }
    std::uint8_t glyph = command;
    if (command == kForeground || command == kBackground || command == kBoth) {
      const std::size_t colours = command == kBoth ? 2 : 1;
      if (!reader.Has(1 + colours * kNumberBytes)) {
        art.truncated = true;
        break;
      }
      glyph = reader.Byte();
      if (command != kBackground) foreground = ColourOf(BigEndian32(reader));
      if (command != kForeground) background = ColourOf(BigEndian32(reader));
    }
    // A character past the row's end goes to the start of the next row.
    if (column >= grid.DeclaredColumns()) {
      column = 0;
      ++row;
    }
    if (row >= grid.RowLimit()) {
      grid.MarkCut();
      continue;
    }
    grid.Put(column, row, glyph, Attribute::Of(foreground.nearest, background.nearest).Word(),
             {foreground.exact, background.exact});
    rows = std::max(rows, row + 1);
    ++column;
  }
  grid.PadToRows(rows);
  art.cut = grid.Cut();
  art.picture = grid.TakePicture();
  return art;
}

}  // namespace tintrove
