#pragma once
// A PNG decoder for the tests, apart from the writer it checks: every chunk's
// CRC, IHDR, PLTE, the IDAT stream inflated whole, the five row filters
// undone, and the pixels as RGB. It reads what the program and ansilove
// write: greyscale, RGB, palette (1 to 8 bits) and their alpha forms at 8
// bits, not interlaced.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tintrove::testing_support {

struct DecodedPng {
  int width = 0;
  int height = 0;
  int bitDepth = 0;
  int colourType = 0;
  // The palette of a palette image, 0xRRGGBB each.
  std::vector<std::uint32_t> palette;
  // Every pixel as 0xRRGGBB, row after row.
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The image, or nothing (with the reason in `why`) for a file that is not a
// well-formed PNG of the kinds above.
std::optional<DecodedPng> DecodePng(std::string_view bytes, std::string* why = nullptr);

}  // namespace tintrove::testing_support
