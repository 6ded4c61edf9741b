// Feeds arbitrary bytes to the grid loaders. The first byte picks the
// loader (its value modulo 5: BIN, XBin, ArtWorx, iCE Draw, TundraDraw), its
// bit 3 asks for iCE colours and its high nibble the width of the formats
// without one; the rest is the file. The cell bound is lowered to 64K
// cells, so that headers asking for millions of cells reach it cheaply
// (the bound's arithmetic is the same at any size). Whatever the bytes, the
// grid must keep its bounds: at least one and at most kGridMaxColumns
// columns, at most the bound's cells (a row at least), a font of 256 glyphs 1 to 32 rows high, no
// attribute beyond the colour byte and no blink bit without iCE colours;
// its console colours must be a picture of the same size. Any violation
// aborts, so the fuzzer keeps the input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "grid/grid_art.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

constexpr tintrove::ArtType kTypes[] = {tintrove::ArtType::Bin, tintrove::ArtType::XBin,
                                        tintrove::ArtType::ArtWorx, tintrove::ArtType::IceDraw,
                                        tintrove::ArtType::TundraDraw};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tintrove;
  if (size == 0) return 0;
  const std::uint8_t choice = data[0];
  GridOptions options;
  options.cellLimit = 64 * 1024;
  options.iceColours = (choice & 0x08) != 0;
  if (choice >> 4) {
    options.binColumns = (choice >> 4) * 17;
    options.tundraColumns = (choice >> 4) * 11;
  }
  const ArtType type = kTypes[choice % 5];
  const std::string_view file(reinterpret_cast<const char*>(data + 1), size - 1);
  const GridArt art = LoadGrid(type, file, options);

  const Picture& picture = art.picture;
  Check(picture.Columns() >= 1 && picture.Columns() <= kGridMaxColumns);
  Check(static_cast<long>(picture.Rows()) * picture.Columns() <=
        std::max<long>(options.cellLimit, picture.Columns()));
  Check(picture.WasCut() == art.cut);
  for (int row = 0; row < picture.Rows(); ++row) {
    for (const Cell& cell : picture.Row(row)) {
      Check(cell.attribute <= 0xFF);
      Check(cell.pair <= picture.ColourPairs().Size());
      if (!art.iceColours) Check((cell.attribute & 0x80) == 0);
    }
  }
  if (art.font) {
    Check(art.font->height >= 1 && art.font->height <= kGridFontMaxHeight);
    Check(art.font->rows.size() == static_cast<std::size_t>(256 * art.font->height));
    Check(art.font->fileGlyphs == 256 || art.font->fileGlyphs == 512);
  }
  if (art.palette) {
    for (const RgbColour& colour : *art.palette) {
      Check(colour.red >= 0 && colour.red <= 255 && colour.green >= 0 && colour.green <= 255 &&
            colour.blue >= 0 && colour.blue <= 255);
    }
  }
  const Picture shown = InConsoleColours(art);
  Check(shown.Columns() == picture.Columns() && shown.Rows() == picture.Rows());
  return 0;
}
