#include "export/picture_png.h"

#include <algorithm>
#include <array>
#include <vector>

#include "export/png_writer.h"
#include "screen/attribute.h"
#include "screen/palette.h"
#include "text/cp437.h"

namespace tintrove {
namespace {

constexpr int kBitDepth = 4;
// The glyphs whose eighth column a 9-dot cell repeats in its ninth.
constexpr std::uint8_t kFirstLineGlyph = 0xC0;
constexpr std::uint8_t kLastLineGlyph = 0xDF;
// The stretch as a fraction: 1.2 = 6/5 at 8 dots, 1.35 = 27/20 at 9.
struct Stretch {
  int numerator;
  int denominator;
};

Stretch StretchOf(const PngPictureOptions& options) {
  if (!options.aspect) return {1, 1};
  return options.dots == 9 ? Stretch{27, 20} : Stretch{6, 5};
}

// Code page 437 byte for each Unicode character the screen shows, sorted
// by character for a binary search.
struct GlyphByte {
  char32_t glyph;
  std::uint8_t byte;
};

std::array<GlyphByte, 256> SortedGlyphs() {
  std::array<GlyphByte, 256> table{};
  for (int byte = 0; byte < 256; ++byte) {
    table[byte] = {Cp437Glyph(static_cast<std::uint8_t>(byte)), static_cast<std::uint8_t>(byte)};
  }
  // The space stands for 0x00 as well as 0x20; FontByteOf takes printable
  // ASCII straight, so a space is always 0x20.
  std::stable_sort(table.begin(), table.end(),
                   [](const GlyphByte& a, const GlyphByte& b) { return a.glyph < b.glyph; });
  return table;
}

// One text row drawn as pixel rows: for each cell its glyph byte and its
// two palette indexes.
struct CellInk {
  std::uint8_t glyph;
  std::uint8_t foreground;
  std::uint8_t background;
};

class PictureRasteriser {
 public:
  PictureRasteriser(const Picture& picture, const PngPictureOptions& options)
      : picture(picture),
        font(options.font ? *options.font : VgaFont8x16()),
        dots(options.dots == 9 ? 9 : 8),
        width(picture.Columns() * dots),
        pixels(static_cast<std::size_t>(width) + 1, 0),
        cells(static_cast<std::size_t>(picture.Columns())) {}

  int Width() const { return width; }
  int SourceHeight() const { return picture.Rows() * font.Height(); }

  // Takes text row `row` as the one the following pixel rows come from.
  void StartTextRow(int row) {
    const auto source = picture.Row(row);
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const Attribute attribute = Attribute::FromWord(source[i].attribute);
      cells[i] = {FontByteOf(source[i].glyph),
                  static_cast<std::uint8_t>(attribute.Foreground().Nibble()),
                  static_cast<std::uint8_t>(attribute.Background().Nibble())};
    }
  }

  // Pixel row `y` of the current text row, packed two pixels a byte.
  void PackRow(int y, std::uint8_t* out) {
    if (dots == 8) {
      PackEightDotRow(y, out);
      return;
    }
    std::uint8_t* pixel = pixels.data();
    for (const CellInk& cell : cells) {
      const std::uint8_t bits = font.Row(cell.glyph, y);
      for (int x = 0; x < 8; ++x)
        *pixel++ = (bits & (0x80 >> x)) ? cell.foreground : cell.background;
      const bool repeats = cell.glyph >= kFirstLineGlyph && cell.glyph <= kLastLineGlyph;
      *pixel++ = repeats && (bits & 1) ? cell.foreground : cell.background;
    }
    for (int x = 0; x < width; x += 2) {
      *out++ = static_cast<std::uint8_t>((pixels[x] << 4) | pixels[x + 1]);
    }
  }

 private:
  // Eight pixels a cell are four bytes: each pair of glyph bits picks one.
  void PackEightDotRow(int y, std::uint8_t* out) const {
    for (const CellInk& cell : cells) {
      const std::uint8_t bits = font.Row(cell.glyph, y);
      const std::uint8_t pairs[4] = {
          static_cast<std::uint8_t>((cell.background << 4) | cell.background),
          static_cast<std::uint8_t>((cell.background << 4) | cell.foreground),
          static_cast<std::uint8_t>((cell.foreground << 4) | cell.background),
          static_cast<std::uint8_t>((cell.foreground << 4) | cell.foreground)};
      out[0] = pairs[(bits >> 6) & 3];
      out[1] = pairs[(bits >> 4) & 3];
      out[2] = pairs[(bits >> 2) & 3];
      out[3] = pairs[bits & 3];
      out += 4;
    }
  }

  const Picture& picture;
  const BitmapFont& font;
  int dots;
  int width;
  // One pixel a byte, for 9-dot rows; one spare so that an odd width packs.
  std::vector<std::uint8_t> pixels;
  std::vector<CellInk> cells;
};

}  // namespace

std::uint8_t FontByteOf(char32_t glyph) {
  if (glyph >= U' ' && glyph < 0x7F) return static_cast<std::uint8_t>(glyph);
  static const std::array<GlyphByte, 256> table = SortedGlyphs();
  const auto found =
      std::lower_bound(table.begin(), table.end(), glyph,
                       [](const GlyphByte& entry, char32_t value) { return entry.glyph < value; });
  if (found != table.end() && found->glyph == glyph) return found->byte;
  return static_cast<std::uint8_t>('?');
}

int PngImageHeight(int sourceRows, const PngPictureOptions& options) {
  const Stretch stretch = StretchOf(options);
  // The smallest height whose last row still shows a source row: output row
  // y shows source row floor(y / r), so the height is ceil(rows x r).
  const long long scaled = static_cast<long long>(sourceRows) * stretch.numerator;
  return static_cast<int>((scaled + stretch.denominator - 1) / stretch.denominator);
}

int PngSourceRow(int y, const PngPictureOptions& options) {
  const Stretch stretch = StretchOf(options);
  return static_cast<int>(static_cast<long long>(y) * stretch.denominator / stretch.numerator);
}

void WritePicturePng(const Picture& picture, const PngPictureOptions& options,
                     const ExportSink& sink) {
  PictureRasteriser rasteriser(picture, options);
  const int fontHeight = (options.font ? *options.font : VgaFont8x16()).Height();
  const int sourceHeight = rasteriser.SourceHeight();
  // An empty picture is still an image: PNG has no image of no rows.
  const int height = std::max(PngImageHeight(sourceHeight, options), 1);
  const int width = std::max(rasteriser.Width(), 1);
  const std::span<const RgbColour> palette = options.palette
                                                 ? std::span<const RgbColour>(*options.palette)
                                                 : std::span<const RgbColour>(kVgaPalette);
  PngWriter writer(width, height, kBitDepth, palette, sink);
  std::vector<std::uint8_t> row(writer.RowBytes() + 4, 0);
  int packedRow = -1;
  int textRow = -1;
  for (int y = 0; y < height; ++y) {
    const int source = std::min(PngSourceRow(y, options), sourceHeight - 1);
    if (source >= 0 && source != packedRow) {
      if (source / fontHeight != textRow) {
        textRow = source / fontHeight;
        rasteriser.StartTextRow(textRow);
      }
      rasteriser.PackRow(source % fontHeight, row.data());
      packedRow = source;
    }
    writer.AddRow(row.data());
  }
  writer.Finish();
}

}  // namespace tintrove
