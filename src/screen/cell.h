#pragma once
// One cell of a console screen buffer: the glyph shown and the attribute
// word it is shown in.
#include <cstdint>

namespace tintrove {

struct Cell {
  char32_t glyph = U' ';
  std::uint16_t attribute = 7;
  bool operator==(const Cell&) const = default;
};

}  // namespace tintrove
