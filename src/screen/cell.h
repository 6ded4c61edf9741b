#pragma once
// One cell of a console screen buffer: the glyph shown, the attribute
// word it is shown in and, for colours beyond the console's sixteen, the
// index of its exact colours (see colour_pairs.h). Eight bytes with no padding, so that writing a
// cell is one 64-bit store of a word made up front (see CellWord).
#include <bit>
#include <cstdint>

#include "screen/attribute.h"

namespace tintrove {

struct Cell {
  char32_t glyph = U' ';
  // The console's compact attribute word (read it with
  // Attribute::FromWord): a cell stays one 64-bit word.
  std::uint16_t attribute = Attribute::Reset().Word();
  // The index of the cell's exact colour pair in its screen's (or
  // picture's) ColourPairTable; 0 when the attribute's console colours
  // are the whole story, as for all classic art.
  std::uint16_t pair = 0;
  bool operator==(const Cell&) const = default;
};

static_assert(sizeof(Cell) == sizeof(std::uint64_t), "a cell is one 64-bit word");

// The cell as one word, whatever the machine's byte order: the word of a
// glyph alone OR the word of an attribute alone is the word of both.
constexpr std::uint64_t CellWord(Cell cell) { return std::bit_cast<std::uint64_t>(cell); }
constexpr Cell CellOfWord(std::uint64_t word) { return std::bit_cast<Cell>(word); }

// A cell's attribute word with its pair above it: how a painter tells one
// cell's colours from another's in one comparison.
constexpr std::uint32_t StyleOf(std::uint16_t attribute, std::uint16_t pair) {
  return attribute | (static_cast<std::uint32_t>(pair) << 16);
}

}  // namespace tintrove
