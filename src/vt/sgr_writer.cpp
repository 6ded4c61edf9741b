#include "vt/sgr_writer.h"

#include <string>

#include "vt/decimal.h"

namespace tintrove {

namespace {

// The sequences for a colour change, made once: a change of both colours
// for each attribute byte, and of one colour for each value.
// One sequence in an entry of kSgrChangeRoom bytes.
struct SgrEntry {
  char bytes[kSgrChangeRoom] = {};
  std::size_t length = 0;

  void Append(char c) { bytes[length++] = c; }
  void AppendCode(int code) {
    std::string digits;
    AppendDecimal(digits, code);
    for (const char digit : digits) Append(digit);
  }
};

struct SgrTable {
  SgrEntry both[256];
  SgrEntry foreground[16];
  SgrEntry background[16];
  SgrEntry none;
  SgrTable() {
    for (int value = 0; value < 256; ++value) {
      const Attribute attribute(static_cast<std::uint16_t>(value));
      SgrEntry& entry = both[value];
      entry.Append('\x1b');
      entry.Append('[');
      entry.AppendCode(SgrForegroundCode(attribute));
      entry.Append(';');
      entry.AppendCode(SgrBackgroundCode(attribute));
      entry.Append('m');
    }
    for (int colour = 0; colour < 16; ++colour) {
      foreground[colour].Append('\x1b');
      foreground[colour].Append('[');
      foreground[colour].AppendCode(SgrForegroundCode(Attribute::FromColours(colour, 0)));
      foreground[colour].Append('m');
      background[colour].Append('\x1b');
      background[colour].Append('[');
      background[colour].AppendCode(SgrBackgroundCode(Attribute::FromColours(0, colour)));
      background[colour].Append('m');
    }
  }
};

// Made before main, so that no call pays for a first-use check.
const SgrTable table;

std::string_view ViewOf(const SgrEntry& entry) { return {entry.bytes, entry.length}; }

}  // namespace

int SgrForegroundCode(Attribute attribute) {
  const int colour = attribute.Foreground();
  return (attribute.BrightForeground() ? 90 : 30) + SwapRedAndBlue(colour & 7);
}

int SgrBackgroundCode(Attribute attribute) {
  const int colour = attribute.Background();
  return (attribute.BrightBackground() ? 100 : 40) + SwapRedAndBlue(colour & 7);
}

std::string FullSgr(Attribute attribute) {
  std::string sgr = "\x1b[0;";
  AppendDecimal(sgr, SgrForegroundCode(attribute));
  sgr += ';';
  AppendDecimal(sgr, SgrBackgroundCode(attribute));
  sgr += 'm';
  return sgr;
}

std::string_view SgrChange(Attribute from, Attribute to) {
  const bool foreground = from.Foreground() != to.Foreground();
  const bool background = from.Background() != to.Background();
  if (foreground && background) return ViewOf(table.both[to.Colours()]);
  if (foreground) return ViewOf(table.foreground[to.Foreground()]);
  if (background) return ViewOf(table.background[to.Background()]);
  return ViewOf(table.none);
}

}  // namespace tintrove
