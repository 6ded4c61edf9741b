#include "support/png_cells.h"

#include <map>

#include "screen/attribute.h"
#include "screen/palette.h"
#include "text/cp437.h"

namespace tintrove::testing_support {

std::uint8_t Cp437ByteOfGlyph(char32_t glyph) {
  static const std::map<char32_t, std::uint8_t> bytes = [] {
    std::map<char32_t, std::uint8_t> table;
    // In order, so that the space is 0x20's and not 0x00's (both show
    // U+0020 in a cell).
    for (int byte = 0; byte < 256; ++byte) {
      table[tintrove::Cp437Glyph(static_cast<std::uint8_t>(byte))] =
          static_cast<std::uint8_t>(byte);
    }
    return table;
  }();
  const auto found = bytes.find(glyph);
  return found == bytes.end() ? static_cast<std::uint8_t>('?') : found->second;
}

namespace {

std::uint32_t PaletteRgb(const std::array<tintrove::RgbColour, 16>* palette, int nibble) {
  const tintrove::RgbColour colour = palette ? (*palette)[nibble] : tintrove::kVgaPalette[nibble];
  return (static_cast<std::uint32_t>(colour.red) << 16) |
         (static_cast<std::uint32_t>(colour.green) << 8) | static_cast<std::uint32_t>(colour.blue);
}

// Whether pixel column `x` (0 to dots - 1) of glyph `byte`'s row `bits` is
// the foreground.
bool Inked(std::uint8_t byte, std::uint8_t bits, int x) {
  if (x < 8) return (bits >> (7 - x)) & 1;
  return byte >= 0xC0 && byte <= 0xDF && (bits & 1);
}

}  // namespace

CellCheck CheckPictureCells(const DecodedPng& image, const Picture& picture, const BitmapFont& font,
                            int dots, bool aspect,
                            const std::array<tintrove::RgbColour, 16>* palette) {
  CellCheck check;
  check.cells = static_cast<long>(picture.Columns()) * picture.Rows();
  const int sourceHeight = picture.Rows() * font.Height();
  // The stretch r as numerator / denominator: 1.2 at 8 dots, 1.35 at 9.
  const int numerator = !aspect ? 1 : dots == 9 ? 27 : 6;
  const int denominator = !aspect ? 1 : dots == 9 ? 20 : 5;
  const int height = (sourceHeight * numerator + denominator - 1) / denominator;
  if (image.width != picture.Columns() * dots || image.height != height) {
    check.differing = check.cells;
    check.first = "the image is " + std::to_string(image.width) + "x" +
                  std::to_string(image.height) + ", not " +
                  std::to_string(picture.Columns() * dots) + "x" + std::to_string(height);
    return check;
  }
  std::vector<bool> differs(static_cast<std::size_t>(check.cells), false);
  for (int y = 0; y < image.height; ++y) {
    const int source = y * denominator / numerator;
    const int row = source / font.Height();
    const int line = source % font.Height();
    for (int column = 0; column < picture.Columns(); ++column) {
      const tintrove::Cell& cell = picture.At(column, row);
      const Attribute attribute = Attribute::FromWord(cell.attribute);
      const std::uint8_t byte = Cp437ByteOfGlyph(cell.glyph);
      const std::uint8_t bits = font.Row(byte, line);
      // A cell's exact colours, where it has them, instead of the palette's.
      const ColourPair exact = cell.pair != 0 ? picture.ColourPairs().At(cell.pair) : ColourPair{};
      const auto rgbOf = [&](Colour exactColour, Colour console) {
        if (exactColour.IsConsole()) return PaletteRgb(palette, console.Nibble());
        const RgbColour rgb = RgbOf(exactColour);
        return static_cast<std::uint32_t>((rgb.red << 16) | (rgb.green << 8) | rgb.blue);
      };
      const std::uint32_t foreground = rgbOf(exact.foreground, attribute.Foreground());
      const std::uint32_t background = rgbOf(exact.background, attribute.Background());
      for (int x = 0; x < dots; ++x) {
        const std::uint32_t expected = Inked(byte, bits, x) ? foreground : background;
        const std::uint32_t got = image.At(column * dots + x, y);
        if (got == expected) continue;
        const std::size_t index = static_cast<std::size_t>(row) * picture.Columns() + column;
        if (!differs[index]) {
          differs[index] = true;
          ++check.differing;
        }
        if (check.first.empty()) {
          char text[160];
          std::snprintf(text, sizeof text,
                        "cell %d,%d (byte 0x%02X, attribute 0x%02X) pixel %d of image row %d: "
                        "0x%06X, not 0x%06X",
                        column, row, byte, attribute.Colours(), x, y, got, expected);
          check.first = text;
        }
      }
    }
  }
  return check;
}

std::vector<bool> EqualCells(const DecodedPng& first, const DecodedPng& second, int cellWidth,
                             int cellHeight) {
  const int columns = first.width / cellWidth;
  const int rows = first.height / cellHeight;
  std::vector<bool> equal(static_cast<std::size_t>(columns) * rows, true);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      bool same =
          (column + 1) * cellWidth <= second.width && (row + 1) * cellHeight <= second.height;
      for (int y = 0; same && y < cellHeight; ++y) {
        for (int x = 0; same && x < cellWidth; ++x) {
          const int px = column * cellWidth + x, py = row * cellHeight + y;
          same = first.At(px, py) == second.At(px, py);
        }
      }
      equal[static_cast<std::size_t>(row) * columns + column] = same;
    }
  }
  return equal;
}

}  // namespace tintrove::testing_support
