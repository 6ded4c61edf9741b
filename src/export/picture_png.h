#pragma once
// A whole picture as a PNG image, drawn as a VGA text screen draws it:
// each cell its glyph from an 8-pixel-wide bitmap font in the cell's
// foreground over its background, 8 or 9 pixels a cell, into a 4-bit
// palette image of the 16 VGA colours or of the picture's own 16 (the
// palette index is the attribute's nibble). A cell's colours are the ones the picture holds: with
// iCE colours the bright backgrounds are already there.
#include <array>
#include <cstdint>
#include <optional>

#include "export/bitmap_font.h"
#include "export/export_sink.h"
#include "screen/palette.h"
#include "screen/picture.h"

namespace tintrove {

struct PngPictureOptions {
  // The font; the built-in VGA 8x16 when none is given.
  const BitmapFont* font = nullptr;
  // The colours the attribute nibbles index: a picture's own palette, the
  // VGA colours when none is given.
  std::optional<std::array<RgbColour, 16>> palette;
  // Pixels a cell: 8, or 9 as the VGA drew text, where the ninth column is
  // the background, except for the line-drawing glyphs 0xC0-0xDF, which
  // repeat their eighth column there so that lines join up.
  int dots = 8;
  // Rows stretched as a CRT stretched them: output pixel row y shows the
  // font's row floor(y / r), r = 1.2 at 8 dots and 1.35 at 9 (the 4:3 screen
  // of 640x400 or 720x400 pixels), so the image stays a palette image.
  bool aspect = false;
};

// The code page 437 byte whose glyph draws `glyph` (a cell's Unicode
// character); '?' for a character code page 437 does not have.
std::uint8_t FontByteOf(char32_t glyph);

// The height of the image of `sourceRows` pixel rows, stretched or not.
int PngImageHeight(int sourceRows, const PngPictureOptions& options);
// The source pixel row that output row `y` of a stretched image shows.
int PngSourceRow(int y, const PngPictureOptions& options);

// Writes `picture` to `sink` as a PNG file, in pieces.
void WritePicturePng(const Picture& picture, const PngPictureOptions& options,
                     const ExportSink& sink);

}  // namespace tintrove
