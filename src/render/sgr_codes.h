#pragma once
// The SGR numbers this console gives a meaning to, and a table from each
// number to that meaning, so that the engine (sgr.cpp) classifies a code
// with one look-up instead of testing it range by range.
#include <array>
#include <cstdint>

#include "render/ansi_colour.h"
#include "screen/attribute.h"

namespace tintrove {
namespace sgr {

// The SGR numbers with a meaning here besides the colour ranges.
inline constexpr int kSgrReset = 0;
inline constexpr int kSgrBold = 1;
inline constexpr int kSgrFaint = 2;
inline constexpr int kSgrBlink = 5;
inline constexpr int kSgrRapidBlink = 6;
inline constexpr int kSgrReverse = 7;
inline constexpr int kSgrNormalIntensity = 22;
inline constexpr int kSgrBlinkOff = 25;
inline constexpr int kSgrExtendedForeground = 38;
inline constexpr int kSgrExtendedBackground = 48;

// What a code asks for, looked up in a table rather than tested range by
// range: every SGR number with a meaning here is below kSgrTableSize.
enum class SgrKind : std::uint8_t {
  Ignored,  // no form on this console: underline, italic, default colours
  Foreground,
  Background,
  Reset,
  Bold,
  Faint,
  Blink,
  Reverse,
  NormalIntensity,
  BlinkOff,
};

struct SgrMeaning {
  SgrKind kind = SgrKind::Ignored;
  std::uint8_t colour = 0;  // a console colour nibble, bright bit included
};

inline constexpr int kSgrTableSize = 108;  // up to the last bright background, 107

constexpr std::array<SgrMeaning, kSgrTableSize> MakeSgrTable() {
  std::array<SgrMeaning, kSgrTableSize> table{};
  constexpr int kBright = Attribute::kForegroundIntensity;
  for (int colour = 0; colour < 8; ++colour) {
    const auto plain = static_cast<std::uint8_t>(ansiColourTable[colour]);
    const auto bright = static_cast<std::uint8_t>(ansiColourTable[colour] | kBright);
    table[30 + colour] = {SgrKind::Foreground, plain};
    table[90 + colour] = {SgrKind::Foreground, bright};
    table[40 + colour] = {SgrKind::Background, plain};
    table[100 + colour] = {SgrKind::Background, bright};
  }
  table[kSgrReset].kind = SgrKind::Reset;
  table[kSgrBold].kind = SgrKind::Bold;
  table[kSgrFaint].kind = SgrKind::Faint;
  table[kSgrBlink].kind = SgrKind::Blink;
  table[kSgrRapidBlink].kind = SgrKind::Blink;
  table[kSgrReverse].kind = SgrKind::Reverse;
  table[kSgrNormalIntensity].kind = SgrKind::NormalIntensity;
  table[kSgrBlinkOff].kind = SgrKind::BlinkOff;
  return table;
}

inline constexpr std::array<SgrMeaning, kSgrTableSize> kSgrTable = MakeSgrTable();

inline SgrMeaning MeaningOf(int code) {
  // Negative numbers wrap to large unsigned ones and are ignored too.
  return static_cast<unsigned>(code) < kSgrTableSize ? kSgrTable[code] : SgrMeaning{};
}

}  // namespace sgr
}  // namespace tintrove
