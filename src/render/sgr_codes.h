#pragma once
// The SGR numbers this console gives a meaning to, and a table from each
// number to that meaning, so that the engine (sgr.cpp) classifies a code
// with one look-up instead of testing it range by range; what one command
// asks for as the engine reads it; the extended colours (sgr_extended.cpp).
#include <array>
#include <cstdint>

#include "render/csi_command.h"
#include "screen/colour.h"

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
  Colour colour;  // a console colour, bright or not
};

inline constexpr int kSgrTableSize = 108;  // up to the last bright background, 107

constexpr std::array<SgrMeaning, kSgrTableSize> MakeSgrTable() {
  std::array<SgrMeaning, kSgrTableSize> table{};
  for (int colour = 0; colour < 8; ++colour) {
    const Colour plain = Colour::FromAnsi(colour);
    const Colour bright = plain.Brightened();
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

// What one command asks for, built up parameter by parameter.
struct SgrRequest {
  bool intensity = false;  // a 1 of this command, not cancelled since
  bool reverse = false;
  bool hasForeground = false;
  bool hasBackground = false;
  Colour foreground;  // console colours, bright or not
  Colour background;
  // The exact colours beyond the sixteen that the foreground and the
  // background stand for; a console colour where there is none. Read only
  // when the command named one (exactNamed) or some are in force.
  Colour exactForeground;
  Colour exactBackground;
  bool exactNamed = false;
  // A reset (0) the console has not been told of yet.
  bool resetPending = false;
};

// A console colour, which replaces any exact colour asked for before it.
inline void RequestForeground(SgrRequest& request, Colour colour) {
  request.foreground = colour;
  request.hasForeground = true;
  request.exactForeground = Colour();
}

inline void RequestBackground(SgrRequest& request, Colour colour) {
  request.background = colour;
  request.hasBackground = true;
  request.exactBackground = Colour();
}

inline bool IsSubParameter(const CsiCommand& command, int field) {
  return field < command.paramCount && ((command.subParameters >> field) & 1u) != 0;
}

// The first field from `field` on that is not a sub-parameter: the ':'
// fields after a code belong to it and are never codes of their own.
inline int SkipSubParameters(const CsiCommand& command, int field) {
  while (IsSubParameter(command, field)) ++field;
  return field;
}

// Reads the extended colour (38 or 48) at field `code` into the request and
// returns the field after it, and after any ':' fields hung on its last
// number. A colour out of range (an index or a component past 255) is taken
// but changes nothing.
int TakeExtendedColour(const CsiCommand& command, int code, SgrRequest& request);

}  // namespace sgr
}  // namespace tintrove
