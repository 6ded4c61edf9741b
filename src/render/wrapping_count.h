#pragma once
// The run's counters are 32-bit and never reset; a long slideshow can carry
// them past the top, where they wrap instead of overflowing.
#include <cstdint>

namespace tintrove {

inline void AddWrapping(std::int32_t& counter, std::uint32_t amount) {
  counter = static_cast<std::int32_t>(static_cast<std::uint32_t>(counter) + amount);
}

inline void IncrementWrapping(std::int32_t& counter) { AddWrapping(counter, 1u); }

}  // namespace tintrove
