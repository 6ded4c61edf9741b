#include "export/picture_png.h"

#include <algorithm>
#include <array>
#include <map>
#include <span>
#include <utility>
#include <vector>

#include "export/png_writer.h"
#include "screen/attribute.h"
#include "screen/palette.h"
#include "text/cp437.h"

namespace tintrove {
namespace {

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
// two inks, indexes into the image's colours.
struct CellInk {
  std::uint8_t glyph;
  std::uint32_t foreground;
  std::uint32_t background;
};

// The image's colours: the sixteen the attribute nibbles index first, then
// each exact colour of the picture's table once. A picture without exact
// colours is a 4-bit palette image as ever; with up to 256 colours in all
// an 8-bit palette image; with more, an RGB image.
class ImageColours {
 public:
  ImageColours(const Picture& picture, std::span<const RgbColour> palette)
      : colours(palette.begin(), palette.end()) {
    const ColourPairTable& pairs = picture.ColourPairs();
    inks.resize(pairs.Size() + 1);
    std::map<std::uint32_t, std::uint32_t> indexes;
    const auto inkOf = [&](Colour exact) -> std::uint32_t {
      if (exact.IsConsole()) return kNoInk;
      const RgbColour rgb = RgbOf(exact);
      const std::uint32_t key = (static_cast<std::uint32_t>(rgb.red) << 16) |
                                (static_cast<std::uint32_t>(rgb.green) << 8) |
                                static_cast<std::uint32_t>(rgb.blue);
      const auto [found, added] = indexes.emplace(key, static_cast<std::uint32_t>(colours.size()));
      if (added) colours.push_back(rgb);
      return found->second;
    };
    for (std::size_t index = 1; index <= pairs.Size(); ++index) {
      const ColourPair& pair = pairs.At(static_cast<std::uint16_t>(index));
      inks[index] = {inkOf(pair.foreground), inkOf(pair.background)};
    }
  }

  int BitDepth() const { return colours.size() <= 16 ? 4 : 8; }
  bool Rgb() const { return colours.size() > 256; }
  // The PLTE of a palette image; none for an RGB image.
  std::span<const RgbColour> Palette() const {
    return Rgb() ? std::span<const RgbColour>() : std::span<const RgbColour>(colours);
  }
  const RgbColour& At(std::uint32_t ink) const { return colours[ink]; }
  // A cell's two inks: its exact colours where it has them, else its
  // attribute's nibbles.
  std::pair<std::uint32_t, std::uint32_t> InksOf(const Cell& cell) const {
    const Attribute attribute = Attribute::FromWord(cell.attribute);
    std::uint32_t foreground = static_cast<std::uint32_t>(attribute.Foreground().Nibble());
    std::uint32_t background = static_cast<std::uint32_t>(attribute.Background().Nibble());
    if (cell.pair != 0 && cell.pair < inks.size()) {
      if (inks[cell.pair].first != kNoInk) foreground = inks[cell.pair].first;
      if (inks[cell.pair].second != kNoInk) background = inks[cell.pair].second;
    }
    return {foreground, background};
  }

 private:
  static constexpr std::uint32_t kNoInk = 0xFFFFFFFF;
  std::vector<RgbColour> colours;
  // Per pair index, the inks of its exact colours (kNoInk for none).
  std::vector<std::pair<std::uint32_t, std::uint32_t>> inks;
};

class PictureRasteriser {
 public:
  PictureRasteriser(const Picture& picture, const PngPictureOptions& options,
                    const ImageColours& colours)
      : picture(picture),
        colours(colours),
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
      const auto [foreground, background] = colours.InksOf(source[i]);
      cells[i] = {FontByteOf(source[i].glyph), foreground, background};
    }
  }

  // Pixel row `y` of the current text row: packed two pixels a byte in a
  // 4-bit image, one a byte in an 8-bit one, three bytes a pixel in RGB.
  void PackRow(int y, std::uint8_t* out) {
    if (dots == 8 && colours.BitDepth() == 4) {
      PackEightDotRow(y, out);
      return;
    }
    std::uint32_t* pixel = pixels.data();
    for (const CellInk& cell : cells) {
      const std::uint8_t bits = font.Row(cell.glyph, y);
      for (int x = 0; x < 8; ++x)
        *pixel++ = (bits & (0x80 >> x)) ? cell.foreground : cell.background;
      if (dots == 9) {
        const bool repeats = cell.glyph >= kFirstLineGlyph && cell.glyph <= kLastLineGlyph;
        *pixel++ = repeats && (bits & 1) ? cell.foreground : cell.background;
      }
    }
    if (colours.Rgb()) {
      for (int x = 0; x < width; ++x) {
        const RgbColour& rgb = colours.At(pixels[x]);
        *out++ = static_cast<std::uint8_t>(rgb.red);
        *out++ = static_cast<std::uint8_t>(rgb.green);
        *out++ = static_cast<std::uint8_t>(rgb.blue);
      }
    } else if (colours.BitDepth() == 8) {
      for (int x = 0; x < width; ++x) *out++ = static_cast<std::uint8_t>(pixels[x]);
    } else {
      for (int x = 0; x < width; x += 2) {
        *out++ = static_cast<std::uint8_t>((pixels[x] << 4) | pixels[x + 1]);
      }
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
          static_cast<std::uint8_t>((cell.foreground << 4) | cell.foreground),
      };
      out[0] = pairs[(bits >> 6) & 3];
      out[1] = pairs[(bits >> 4) & 3];
      out[2] = pairs[(bits >> 2) & 3];
      out[3] = pairs[bits & 3];
      out += 4;
    }
  }

  const Picture& picture;
  const ImageColours& colours;
  const BitmapFont& font;
  int dots;
  int width;
  // One ink a pixel, for all but 8-dot rows of 4 bits; one spare so that
  // an odd width packs.
  std::vector<std::uint32_t> pixels;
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
  const std::span<const RgbColour> palette = options.palette
                                                 ? std::span<const RgbColour>(*options.palette)
                                                 : std::span<const RgbColour>(kVgaPalette);
  const ImageColours colours(picture, palette);
  PictureRasteriser rasteriser(picture, options, colours);
  const int fontHeight = (options.font ? *options.font : VgaFont8x16()).Height();
  const int sourceHeight = rasteriser.SourceHeight();
  // An empty picture is still an image: PNG has no image of no rows.
  const int height = std::max(PngImageHeight(sourceHeight, options), 1);
  const int width = std::max(rasteriser.Width(), 1);
  PngWriter writer(width, height, colours.BitDepth(), colours.Palette(), sink);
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
