#pragma once
// A PNG of a picture checked cell by cell: each cell's pixels against the
// font's glyph for the cell's character in the cell's colours (the VGA
// palette), at 8 or 9 dots (the ninth column repeating the eighth for
// 0xC0-0xDF only) and with the CRT stretch undone; and two PNGs of text
// screens compared block by block.
#include <array>
#include <string>
#include <vector>

#include "export/bitmap_font.h"
#include "screen/palette.h"
#include "screen/picture.h"
#include "support/png_decode.h"

namespace tintrove::testing_support {

struct CellCheck {
  long cells = 0;
  long differing = 0;
  // The first difference, said in words; empty when there is none.
  std::string first;
};

// `image` against what `picture` drawn in `font` must look like, its
// attribute nibbles indexing `palette` (the VGA colours when none is
// given), a cell's exact colours (its pair) taking their place.
CellCheck CheckPictureCells(const DecodedPng& image, const tintrove::Picture& picture,
                            const tintrove::BitmapFont& font, int dots, bool aspect,
                            const std::array<tintrove::RgbColour, 16>* palette = nullptr);

// For two images of text screens with cells `cellWidth` x `cellHeight`
// pixels, whether each cell of the first (row by row) is pixel for pixel
// the same in the second; a cell outside the second differs.
std::vector<bool> EqualCells(const DecodedPng& first, const DecodedPng& second, int cellWidth,
                             int cellHeight);

// The code page 437 byte of a cell's character, from the code page's table
// ('?' when it has none).
std::uint8_t Cp437ByteOfGlyph(char32_t glyph);

}  // namespace tintrove::testing_support
