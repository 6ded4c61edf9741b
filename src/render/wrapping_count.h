#pragma once
// The run's counters are 32-bit and never reset; a long slideshow can carry
// them past the top, where they wrap instead of overflowing.
#include <cstdint>

namespace tintrove {

inline void IncrementWrapping(std::int32_t& counter) {
  counter = static_cast<std::int32_t>(static_cast<std::uint32_t>(counter) + 1u);
}

}  // namespace tintrove
