#include "vt/sgr_writer.h"

#include "vt/decimal.h"

namespace tintrove {

namespace {

// The sequences for a colour change, made once: a change of both colours
// for each attribute byte, and of one colour for each value.
struct SgrTable {
  std::string both[256];
  std::string foreground[16];
  std::string background[16];
  SgrTable() {
    for (int value = 0; value < 256; ++value) {
      const Attribute attribute(static_cast<std::uint16_t>(value));
      both[value] = "\x1b[";
      AppendDecimal(both[value], SgrForegroundCode(attribute));
      both[value] += ';';
      AppendDecimal(both[value], SgrBackgroundCode(attribute));
      both[value] += 'm';
    }
    for (int colour = 0; colour < 16; ++colour) {
      foreground[colour] = "\x1b[";
      AppendDecimal(foreground[colour], SgrForegroundCode(Attribute::FromColours(colour, 0)));
      foreground[colour] += 'm';
      background[colour] = "\x1b[";
      AppendDecimal(background[colour], SgrBackgroundCode(Attribute::FromColours(0, colour)));
      background[colour] += 'm';
    }
  }
};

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
  static const SgrTable table;
  const bool foreground = from.Foreground() != to.Foreground();
  const bool background = from.Background() != to.Background();
  if (foreground && background) return table.both[to.Colours()];
  if (foreground) return table.foreground[to.Foreground()];
  if (background) return table.background[to.Background()];
  return {};
}

}  // namespace tintrove
