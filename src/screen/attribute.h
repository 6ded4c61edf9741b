#pragma once
// The console's text attribute: a foreground and a background console
// colour (see colour.h), and the state the console's 16-bit word carries
// above them. The word's layout, bits 0-3 the foreground (1 blue, 2 green,
// 4 red, 8 intensity), bits 4-7 the background with the same meanings,
// bits 8-15 the console's own (its line drawing and double-byte flags),
// is known here and nowhere else: FromWord and Word are the one crossing
// between the two. The console operations and the cells keep the plain
// 16-bit word; this type is how the code reads, changes and builds it.
#include <cstdint>

#include "screen/colour.h"

namespace tintrove {

class Attribute {
 public:
  // Light grey on black: what a console starts with and a reset gives.
  constexpr Attribute() = default;
  static constexpr Attribute Reset() { return Attribute(); }

  static constexpr Attribute FromWord(std::uint16_t word) { return Attribute(word); }
  constexpr std::uint16_t Word() const { return word; }

  // Two console colours (intensity included) and nothing else set.
  static constexpr Attribute Of(Colour foreground, Colour background) {
    return Attribute(static_cast<std::uint16_t>(foreground.Nibble() |
                                                (background.Nibble() << kBackgroundShift)));
  }

  constexpr Colour Foreground() const { return Colour::Console(word); }
  constexpr Colour Background() const { return Colour::Console(word >> kBackgroundShift); }
  constexpr bool BrightForeground() const { return (word & kForegroundIntensity) != 0; }
  constexpr bool BrightBackground() const { return (word & kBackgroundIntensity) != 0; }
  // Both colours as one number, 0-255: what a terminal can show of the
  // attribute, and the index of tables made per colour pair.
  constexpr int Colours() const { return word & kColourBits; }

  // One colour replaced, the other kept whole (its intensity included). As
  // the art's colour commands set a whole colour pair, the console's bits
  // above the colours are not carried over.
  constexpr Attribute WithForeground(Colour colour) const { return Of(colour, Background()); }
  constexpr Attribute WithBackground(Colour colour) const { return Of(Foreground(), colour); }
  // Intensity (the foreground's bright bit) or the bright background on or
  // off, everything else kept.
  constexpr Attribute WithIntensity(bool on) const { return WithBit(kForegroundIntensity, on); }
  constexpr Attribute WithBrightBackground(bool on) const {
    return WithBit(kBackgroundIntensity, on);
  }
  // Reverse as the art's SGR 7 draws it: the foreground, intensity
  // included, becomes the background, over a black foreground; nothing
  // else is kept.
  constexpr Attribute Reversed() const { return Of(colours::kBlack, Foreground()); }

  // The console's one-plane word operations (Console::SetForeground and
  // SetBackground), whose values are attribute words themselves, the
  // background value already in the background's place: the foreground
  // value is OR-ed whole onto the background shown, the low byte of the
  // background value onto the foreground shown.
  static constexpr std::uint16_t ForegroundValueOver(std::uint16_t shown, int value) {
    return static_cast<std::uint16_t>((shown & kBackgroundBits) | value);
  }
  static constexpr std::uint16_t BackgroundValueUnder(std::uint16_t shown, int value) {
    return static_cast<std::uint16_t>((shown & kForegroundBits) | (value & kColourBits));
  }

  constexpr bool operator==(const Attribute&) const = default;

 private:
  static constexpr std::uint16_t kForegroundBits = 0x000F;
  static constexpr std::uint16_t kBackgroundBits = 0x00F0;
  static constexpr std::uint16_t kColourBits = 0x00FF;
  static constexpr std::uint16_t kForegroundIntensity = 0x0008;
  static constexpr std::uint16_t kBackgroundIntensity = 0x0080;
  static constexpr int kBackgroundShift = 4;
  static constexpr std::uint16_t kResetWord = 0x0007;

  constexpr explicit Attribute(std::uint16_t word) : word(word) {}
  constexpr Attribute WithBit(std::uint16_t bit, bool on) const {
    return Attribute(static_cast<std::uint16_t>(on ? (word | bit) : (word & ~bit)));
  }

  std::uint16_t word = kResetWord;
};

}  // namespace tintrove
