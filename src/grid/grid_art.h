#pragma once
// The grid formats: BIN, XBin, ArtWorx, iCE Draw and TundraDraw files are
// no streams of text and codes but grids of cells (a character and an
// attribute each), often with a palette and a font of their own. Each
// loader reads a file's bytes straight into its whole picture; the palette
// and the font travel beside it for whatever draws pixels.
//
// Every header field is untrusted: sizes are checked against the bytes
// there are, the picture is bounded (kGridMaxColumns, GridOptions::cellLimit),
// cells the file promises but does not hold are blank, and nothing is read
// outside the bytes given.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "bytes/art_type.h"
#include "screen/palette.h"
#include "screen/picture.h"

namespace tintrove {

// The widest grid kept: the widest screen the model holds. Cells right of
// it are dropped, and the picture says it was cut.
inline constexpr int kGridMaxColumns = 2048;
// A BIN's width when nothing gives one: the classic 160 columns.
inline constexpr int kBinDefaultColumns = 160;
// The font heights a VGA can show.
inline constexpr int kGridFontMaxHeight = 32;

// A file's own font: 256 glyphs 8 pixels wide, `height` rows each, one byte a
// row with bit 7 the leftmost pixel, in code page 437 order.
struct GridFont {
  int height = 16;
  std::vector<std::uint8_t> rows;
  // How many glyphs the file held: 256, or 512 for an XBin whose attribute
  // bit 3 picks the second half (drawn here with the first half only).
  int fileGlyphs = 256;
};

using GridPalette = std::array<RgbColour, 16>;

// A TundraDraw file's width when nothing gives one: the 80 columns its
// editor drew on.
inline constexpr int kTundraDefaultColumns = 80;

// What the caller knows of a grid before its bytes: the width of the formats
// that do not carry one (a BIN's from "/COLS" or the SAUCE record, a
// TundraDraw file's from the record) and whether iCE colours are asked for
// ("/ICE", the SAUCE flag).
struct GridOptions {
  int binColumns = kBinDefaultColumns;
  int tundraColumns = kTundraDefaultColumns;
  bool iceColours = false;
  // The most cells the grid keeps; a smaller bound only for testing the
  // bound itself.
  long cellLimit = kPictureCellLimit;
};

struct GridArt {
  // Cells whose attribute nibbles index `palette` (the VGA colours when there
  // is none); bit 7 is a bright background only when `iceColours`, else it
  // is cleared. Glyphs are the code page 437 characters of the bytes.
  Picture picture;
  std::optional<GridPalette> palette;
  std::optional<GridFont> font;
  bool iceColours = false;
  // The bytes ended before the cells the header promised: the rest are blank.
  bool truncated = false;
  // Rows or columns past the bound were dropped.
  bool cut = false;
};

// The whole grid in `bytes` (a file's bytes up to its SAUCE trailer) of a
// grid `type`; a stream type gives an empty picture.
GridArt LoadGrid(ArtType type, std::string_view bytes, const GridOptions& options);

// The picture in the console's colours: each palette entry shown as the
// nearest of the 16 VGA colours (the picture itself when there is no
// palette), and an entry that is not that colour's VGA colour kept exact
// beside it, for a terminal of more colours. What a terminal and the text
// exports show.
Colour ExactOrConsole(RgbColour rgb, Colour nearest);
Picture InConsoleColours(const GridArt& art);

// The bytes of a file that are the grid's: up to the SAUCE trailer, without
// the end-of-file mark 0x1A right in front of a trailer.
std::string_view GridBytes(std::string_view file, std::size_t trailerStart, bool hasRecord);

}  // namespace tintrove
