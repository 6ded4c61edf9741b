#pragma once
// FNV-1a, 64 bits: the digest the golden pictures and screens are kept as.
#include <cstdint>
#include <string>

namespace tintrove::testing {

inline std::uint64_t Fnv1a64(const std::string& bytes) {
  std::uint64_t hash = 0xCBF29CE484222325ull;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001B3ull;
  }
  return hash;
}

}  // namespace tintrove::testing
