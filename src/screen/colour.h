#pragma once
// One colour as the art names it: one of the console's sixteen (a nibble,
// blue 1, green 2, red 4, intensity 8), an index of the 256-colour palette,
// or a 24-bit RGB colour. The console's attribute word holds only the
// first kind; the others are reduced to the nearest console colour (see
// palette.h) before they reach it.
//
// The ANSI order of the eight plain colours is black, red, green, yellow,
// blue, magenta, cyan, white: red 1 and blue 4, so the console's red and
// blue trade places in it. FromAnsi and AnsiNumber are the one crossing
// between the two orders.
#include <cstdint>
#include <optional>

namespace tintrove {

// How many colours a terminal shows: the console's sixteen, the 256 of
// the indexed palette, or direct 24-bit colour.
enum class ColourDepth : std::uint8_t { Sixteen, Indexed256, Direct };

class Colour {
 public:
  enum class Kind : std::uint8_t { Console, Indexed, Rgb };

  // The highest value of one RGB component, and the number of indexes of
  // the 256-colour palette.
  static constexpr int kMaxComponent = 255;
  static constexpr int kIndexCount = 256;

  // Black: what a colour is until it is given another.
  constexpr Colour() = default;

  // A console colour from its nibble, intensity included; bits above the
  // nibble are not part of a colour and are dropped.
  static constexpr Colour Console(int nibble) {
    return Colour(Kind::Console, static_cast<std::uint32_t>(nibble) & kNibbleBits);
  }
  // A console colour from its ANSI number: 0-7 the plain colours, 8-15 the
  // bright ones.
  static constexpr Colour FromAnsi(int ansi) { return Console(SwapRedAndBlue(ansi & kNibbleBits)); }
  static constexpr Colour Indexed(std::uint8_t index) { return Colour(Kind::Indexed, index); }
  static constexpr Colour Rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return Colour(Kind::Rgb, (std::uint32_t{red} << 16) | (std::uint32_t{green} << 8) | blue);
  }
  // The same from numbers as the art writes them: none when the index or
  // a component is out of range.
  static constexpr std::optional<Colour> FromIndex(int index) {
    if (index < 0 || index >= kIndexCount) return std::nullopt;
    return Indexed(static_cast<std::uint8_t>(index));
  }
  static constexpr std::optional<Colour> FromRgb(int red, int green, int blue) {
    if (!IsComponent(red) || !IsComponent(green) || !IsComponent(blue)) return std::nullopt;
    return Rgb(static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
               static_cast<std::uint8_t>(blue));
  }

  constexpr Kind GetKind() const { return static_cast<Kind>(bits >> kKindShift); }
  constexpr bool IsConsole() const { return GetKind() == Kind::Console; }

  // Of a console colour: its nibble, whether it is bright, its ANSI number
  // (as FromAnsi takes it), and the colour with intensity on or off.
  constexpr int Nibble() const { return static_cast<int>(bits & kNibbleBits); }
  constexpr bool IsBright() const { return (bits & kIntensity) != 0; }
  constexpr int AnsiNumber() const { return SwapRedAndBlue(Nibble()); }
  constexpr Colour Brightened() const { return Colour(bits | kIntensity); }
  constexpr Colour Dimmed() const { return Colour(bits & ~kIntensity); }

  // Of an indexed colour.
  constexpr int Index() const { return static_cast<int>(bits & kByte); }
  // Of an RGB colour.
  constexpr int Red() const { return static_cast<int>((bits >> 16) & kByte); }
  constexpr int Green() const { return static_cast<int>((bits >> 8) & kByte); }
  constexpr int Blue() const { return static_cast<int>(bits & kByte); }

  constexpr bool operator==(const Colour&) const = default;

 private:
  // The kind in the top byte and the value below it, so that a colour is
  // one 32-bit word and equality one comparison.
  static constexpr int kKindShift = 24;
  static constexpr std::uint32_t kNibbleBits = 0x0F;
  static constexpr std::uint32_t kIntensity = 0x08;
  static constexpr std::uint32_t kByte = 0xFF;

  constexpr explicit Colour(std::uint32_t bits) : bits(bits) {}
  constexpr Colour(Kind kind, std::uint32_t value)
      : bits((static_cast<std::uint32_t>(kind) << kKindShift) | value) {}

  static constexpr bool IsComponent(int value) { return value >= 0 && value <= kMaxComponent; }
  // Swapping the outer bits of a colour number turns the console's order
  // into ANSI's and back; intensity (8) is untouched.
  static constexpr int SwapRedAndBlue(int colour) {
    return (colour & ~5) | ((colour & 1) << 2) | ((colour & 4) >> 2);
  }

  std::uint32_t bits = 0;
};

// The console's sixteen by name.
namespace colours {
inline constexpr Colour kBlack = Colour::Console(0);
inline constexpr Colour kBlue = Colour::Console(1);
inline constexpr Colour kGreen = Colour::Console(2);
inline constexpr Colour kCyan = Colour::Console(3);
inline constexpr Colour kRed = Colour::Console(4);
inline constexpr Colour kMagenta = Colour::Console(5);
inline constexpr Colour kBrown = Colour::Console(6);
inline constexpr Colour kLightGrey = Colour::Console(7);
inline constexpr Colour kDarkGrey = Colour::Console(8);
inline constexpr Colour kBrightBlue = Colour::Console(9);
inline constexpr Colour kBrightGreen = Colour::Console(10);
inline constexpr Colour kBrightCyan = Colour::Console(11);
inline constexpr Colour kBrightRed = Colour::Console(12);
inline constexpr Colour kBrightMagenta = Colour::Console(13);
inline constexpr Colour kYellow = Colour::Console(14);
inline constexpr Colour kWhite = Colour::Console(15);
}  // namespace colours

}  // namespace tintrove
