#pragma once
// The console's 16-bit text attribute: bits 0-3 the foreground (1 blue,
// 2 green, 4 red, 8 intensity), bits 4-7 the background with the same
// meanings. Every rule about these bits lives here: the reset value, the
// nibbles, the intensity bits and the swap between the console's colour
// order and ANSI's. The console operations keep their plain 16-bit words;
// this type is how the code reads and builds them.
#include <cstdint>

namespace tintrove {

class Attribute {
 public:
  static constexpr std::uint16_t kForegroundBits = 0x000F;
  static constexpr std::uint16_t kBackgroundBits = 0x00F0;
  static constexpr std::uint16_t kForegroundIntensity = 0x0008;
  static constexpr std::uint16_t kBackgroundIntensity = 0x0080;
  // Light grey on black: what a console starts with and a reset gives.
  static constexpr std::uint16_t kResetWord = 0x0007;

  constexpr Attribute() = default;
  constexpr explicit Attribute(std::uint16_t word) : word(word) {}
  static constexpr Attribute Reset() { return Attribute(kResetWord); }
  // From two colour nibbles (0-15 each, intensity included).
  static constexpr Attribute FromColours(int foreground, int background) {
    return Attribute(static_cast<std::uint16_t>((foreground & 0x0F) | ((background & 0x0F) << 4)));
  }

  constexpr std::uint16_t Word() const { return word; }
  // The low byte: the part a terminal can show (both colours).
  constexpr int Colours() const { return word & 0xFF; }
  constexpr int Foreground() const { return word & kForegroundBits; }
  constexpr int Background() const { return (word & kBackgroundBits) >> 4; }
  constexpr bool BrightForeground() const { return (word & kForegroundIntensity) != 0; }
  constexpr bool BrightBackground() const { return (word & kBackgroundIntensity) != 0; }

  constexpr Attribute WithForeground(int colour) const {
    return Attribute(static_cast<std::uint16_t>((word & ~kForegroundBits) | (colour & 0x0F)));
  }
  constexpr Attribute WithBackground(int colour) const {
    return Attribute(
        static_cast<std::uint16_t>((word & ~kBackgroundBits) | ((colour & 0x0F) << 4)));
  }

  constexpr bool operator==(const Attribute&) const = default;

 private:
  std::uint16_t word = kResetWord;
};

// The console counts its colour bits blue 1, green 2, red 4; ANSI counts
// red 1, green 2, blue 4. Swapping the outer bits turns either into the
// other, intensity (8) untouched.
constexpr int SwapRedAndBlue(int colour) {
  return (colour & ~5) | ((colour & 1) << 2) | ((colour & 4) >> 2);
}

}  // namespace tintrove
