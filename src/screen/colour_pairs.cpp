/*
 * Keeps each distinct pair of exact colours once, keyed by one 64-bit word of both colours, and
 * hands out indexes from 1 so that 0 can mean no pair. IndexOf both looks up and adds, Shown lays
 * a pair's extended sides over an attribute's console colours, and Clear empties the table and its
 * overflow flag together.
 */
#include "screen/colour_pairs.h"

namespace tintrove {

// Foreground in the upper 32 bits, background in the lower; each word is the kind above bit 24 and
// the value below it, so Rgb(255, 0, 0) gives 0x02FF0000.
std::uint64_t ColourPairTable::Key(ColourPair pair) {
  // Each colour is one 32-bit word of kind and value.
  const auto word = [](Colour colour) {
    const std::uint64_t kind = static_cast<std::uint64_t>(colour.GetKind());
    switch (colour.GetKind()) {
      case Colour::Kind::Console:
        return (kind << 24) | static_cast<std::uint64_t>(colour.Nibble());
      case Colour::Kind::Indexed:
        return (kind << 24) | static_cast<std::uint64_t>(colour.Index());
      case Colour::Kind::Rgb:
        break;
    }
    return (kind << 24) | (static_cast<std::uint64_t>(colour.Red()) << 16) |
           (static_cast<std::uint64_t>(colour.Green()) << 8) |
           static_cast<std::uint64_t>(colour.Blue());
  };
  return (word(pair.foreground) << 32) | word(pair.background);
}

std::uint16_t ColourPairTable::IndexOf(ColourPair pair) {
  if (!pair.Extended()) return 0;
  const std::uint64_t key = Key(pair);
  if (const auto found = indexes.find(key); found != indexes.end()) return found->second;
  // A full table adds nothing: the cell falls back to its attribute's colours and the flag stays
  // set until Clear.
  if (pairs.size() >= kMaxColourPairs) {
    overflowed = true;
    return 0;
  }
  pairs.push_back(pair);
  // The size after the push, so the first pair gets 1, matching At's index - 1.
  const auto index = static_cast<std::uint16_t>(pairs.size());
  indexes.emplace(key, index);
  return index;
}

ColourPair ColourPairTable::Shown(Attribute attribute, std::uint16_t index) const {
  ColourPair shown{attribute.Foreground(), attribute.Background()};
  if (index == 0) return shown;
  // Only an index IndexOf gave since the last Clear is valid here.
  const ColourPair& exact = At(index);
  if (!exact.foreground.IsConsole()) shown.foreground = exact.foreground;
  if (!exact.background.IsConsole()) shown.background = exact.background;
  return shown;
}

void ColourPairTable::Clear() {
  pairs.clear();
  indexes.clear();
  overflowed = false;
}

}  // namespace tintrove
