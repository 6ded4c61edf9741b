#pragma once
// The exact colours of cells that the art drew in colours beyond the
// console's sixteen: each distinct foreground and background pair is kept
// once, and a cell names it by its index (Cell::pair). Index 0 is no pair:
// the cell is shown in its attribute's console colours alone. The table
// belongs to one input and is emptied with the screen, so that 16 bits a
// cell are enough; past kMaxColourPairs pairs, further colours are kept
// only as their attribute and the table says so.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "screen/attribute.h"
#include "screen/colour.h"

namespace tintrove {

struct ColourPair {
  Colour foreground;
  Colour background;
  constexpr bool operator==(const ColourPair&) const = default;
  // Whether either colour is beyond the console's sixteen.
  constexpr bool Extended() const { return !foreground.IsConsole() || !background.IsConsole(); }
};

inline constexpr std::size_t kMaxColourPairs = 65535;

class ColourPairTable {
 public:
  // The index of `pair`, added when new; 0 for a pair with no extended
  // colour, and when the table is full (Overflowed then tells).
  std::uint16_t IndexOf(ColourPair pair);
  // The pair of an index IndexOf gave (not 0).
  const ColourPair& At(std::uint16_t index) const { return pairs[index - 1]; }
  // The colours a cell of `attribute` and pair `index` shows: each side
  // its pair names beyond the sixteen, the attribute's console colour for
  // the other side, and for both with no pair (0).
  ColourPair Shown(Attribute attribute, std::uint16_t index) const;
  std::size_t Size() const { return pairs.size(); }
  bool Overflowed() const { return overflowed; }
  void Clear();

 private:
  static std::uint64_t Key(ColourPair pair);

  std::vector<ColourPair> pairs;
  std::unordered_map<std::uint64_t, std::uint16_t> indexes;
  bool overflowed = false;
};

}  // namespace tintrove
