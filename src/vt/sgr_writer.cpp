#include "vt/sgr_writer.h"

#include <initializer_list>
#include <string>

#include "screen/palette.h"
#include "vt/decimal.h"

namespace tintrove {

namespace {

// The sequences for a colour change, made once: a change of both colours
// for each colour pair (Attribute::Colours), and of one colour for each
// console colour.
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
  // ESC [ then the codes, separated by ';', then m.
  void AppendSequence(std::initializer_list<int> codes) {
    Append('\x1b');
    Append('[');
    for (const int code : codes) {
      if (length > 2) Append(';');
      AppendCode(code);
    }
    Append('m');
  }
};

struct SgrTable {
  SgrEntry both[256];
  SgrEntry foreground[16];
  SgrEntry background[16];
  SgrEntry none;
  SgrTable() {
    for (int pair = 0; pair < 256; ++pair) {
      const Attribute attribute = Attribute::FromWord(static_cast<std::uint16_t>(pair));
      both[attribute.Colours()].AppendSequence(
          {SgrForegroundCode(attribute.Foreground()), SgrBackgroundCode(attribute.Background())});
    }
    for (int nibble = 0; nibble < 16; ++nibble) {
      const Colour colour = Colour::Console(nibble);
      foreground[colour.Nibble()].AppendSequence({SgrForegroundCode(colour)});
      background[colour.Nibble()].AppendSequence({SgrBackgroundCode(colour)});
    }
  }
};

// Made before main, so that no call pays for a first-use check.
const SgrTable table;

std::string_view ViewOf(const SgrEntry& entry) { return {entry.bytes, entry.length}; }

}  // namespace

int SgrForegroundCode(Colour colour) {
  const Colour shown = ConsoleColourOf(colour);
  return (shown.IsBright() ? 90 : 30) + shown.Dimmed().AnsiNumber();
}

int SgrBackgroundCode(Colour colour) {
  const Colour shown = ConsoleColourOf(colour);
  return (shown.IsBright() ? 100 : 40) + shown.Dimmed().AnsiNumber();
}

std::string FullSgr(Attribute attribute) {
  std::string sgr = "\x1b[0;";
  AppendDecimal(sgr, SgrForegroundCode(attribute.Foreground()));
  sgr += ';';
  AppendDecimal(sgr, SgrBackgroundCode(attribute.Background()));
  sgr += 'm';
  return sgr;
}

std::string_view SgrChange(Attribute from, Attribute to) {
  const bool foreground = from.Foreground() != to.Foreground();
  const bool background = from.Background() != to.Background();
  if (foreground && background) return ViewOf(table.both[to.Colours()]);
  if (foreground) return ViewOf(table.foreground[to.Foreground().Nibble()]);
  if (background) return ViewOf(table.background[to.Background().Nibble()]);
  return ViewOf(table.none);
}

}  // namespace tintrove
