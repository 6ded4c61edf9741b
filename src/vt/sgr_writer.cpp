/*
 * Turns console attributes and colours into SGR colour sequences. A table built before main holds,
 * for each of the 256 colour pairs, the sequence naming its foreground alone, its background
 * alone, and both; SgrChangeBetween picks the row by which halves of the pair differ. Where the
 * terminal's state is unknown or exact colours are wanted, FullSgr and BothColoursSgr build whole
 * sequences as strings, with AppendColourCodes choosing console codes, indexed codes or RGB by the
 * terminal's depth.
 */
#include "vt/sgr_writer.h"

#include <initializer_list>
#include <string>

#include "screen/palette.h"
#include "vt/decimal.h"

namespace tintrove {

namespace {

// The sequences for a colour change, made once: for each new colour pair
// (Attribute::Colours), the change of the foreground alone, of the
// background alone, and of both. One sequence in an entry of
// kSgrChangeRoom bytes.
void Append(SgrChangeEntry& entry, char c) { entry.bytes[entry.length++] = c; }

// ESC [ then the codes, separated by ';', then m.
void AppendSequence(SgrChangeEntry& entry, std::initializer_list<int> codes) {
  // The entry starts as ESC [, so a length above 2 means a code is already there; ';' then goes
  // only between codes, e.g. {fg, bg} gives ESC [ fg ; bg m.
  Append(entry, '\x1b');
  Append(entry, '[');
  for (const int code : codes) {
    if (entry.length > 2) Append(entry, ';');
    std::string digits;
    AppendDecimal(digits, code);
    for (const char digit : digits) Append(entry, digit);
  }
  Append(entry, 'm');
}

// Which colours a change names: the index of its row in the table.
constexpr int kNoColour = 0;
// The rows combine as bits, so foreground and background changing together OR to 3; row 0 is never
// filled, and its entries keep length 0.
constexpr int kForegroundOnly = 1;
constexpr int kBackgroundOnly = 2;
constexpr int kBothColours = 3;
// Within a colour pair the low four bits are taken as the foreground and the high four as the
// background.
constexpr int kForegroundBits = 0x0F;
constexpr int kBackgroundBits = 0xF0;

struct SgrTable {
  SgrChangeEntry changes[4][256];
  SgrTable() {
    // Each pair 0-255 is read as an attribute word to get its two colours.
    for (int pair = 0; pair < 256; ++pair) {
      const Attribute attribute = Attribute::FromWord(static_cast<std::uint16_t>(pair));
      const int foreground = SgrForegroundCode(attribute.Foreground());
      const int background = SgrBackgroundCode(attribute.Background());
      AppendSequence(changes[kForegroundOnly][pair], {foreground});
      AppendSequence(changes[kBackgroundOnly][pair], {background});
      AppendSequence(changes[kBothColours][pair], {foreground, background});
    }
  }
};

// Made before main, so that no call pays for a first-use check.
const SgrTable table;

}  // namespace

// A bright colour takes the 90 range instead of 30, added to the number of its dimmed form.
int SgrForegroundCode(Colour colour) {
  const Colour shown = ConsoleColourOf(colour);
  return (shown.IsBright() ? 90 : 30) + shown.Dimmed().AnsiNumber();
}

// The same for the background, in the 100 range instead of 40.
int SgrBackgroundCode(Colour colour) {
  const Colour shown = ConsoleColourOf(colour);
  return (shown.IsBright() ? 100 : 40) + shown.Dimmed().AnsiNumber();
}

namespace {

constexpr int kExtendedForeground = 38;
constexpr int kExtendedBackground = 48;
constexpr int kSelectIndexed = 5;
constexpr int kSelectRgb = 2;

void AppendCodes(std::string& out, std::initializer_list<int> codes) {
  bool first = true;
  for (const int code : codes) {
    if (!first) out += ';';
    first = false;
    AppendDecimal(out, code);
  }
}

void AppendRgbCodes(std::string& out, int lead, RgbColour rgb) {
  AppendCodes(out, {lead, kSelectRgb, rgb.red, rgb.green, rgb.blue});
}

}  // namespace

void AppendColourCodes(std::string& out, Colour colour, bool foreground, ExtendedColours colours) {
  const int lead = foreground ? kExtendedForeground : kExtendedBackground;
  const bool direct = colours.depth == ColourDepth::Direct;
  // At sixteen colours, or for a colour that is already a console one, only console codes go out,
  // except at direct depth under /VGA, where the console colour's VGA RGB is sent.
  if (colours.depth == ColourDepth::Sixteen || colour.IsConsole()) {
    const Colour shown = ConsoleColourOf(colour);
    if (direct && colours.vga) {
      AppendRgbCodes(out, lead, kVgaPalette[shown.Nibble()]);
    } else {
      AppendDecimal(out, foreground ? SgrForegroundCode(shown) : SgrBackgroundCode(shown));
    }
    return;
  }
  // An index goes out as 38;5;n (48 for a background); RGB goes out whole only at direct depth,
  // otherwise as the nearest cube or grey index.
  if (colour.GetKind() == Colour::Kind::Indexed) {
    AppendCodes(out, {lead, kSelectIndexed, colour.Index()});
  } else if (direct) {
    AppendRgbCodes(out, lead, RgbOf(colour));
  } else {
    AppendCodes(out, {lead, kSelectIndexed, NearestCubeOrGreyIndex(RgbOf(colour))});
  }
}

// Both colours are named with no reset, so whatever pair was in force before does not matter.
std::string BothColoursSgr(Colour foreground, Colour background, ExtendedColours colours) {
  std::string sgr = "\x1b[";
  AppendColourCodes(sgr, foreground, true, colours);
  sgr += ';';
  AppendColourCodes(sgr, background, false, colours);
  sgr += 'm';
  return sgr;
}

// The leading 0 resets first, so no earlier attribute stays in force beside the two colours.
std::string FullSgr(Attribute attribute) {
  std::string sgr = "\x1b[0;";
  AppendDecimal(sgr, SgrForegroundCode(attribute.Foreground()));
  sgr += ';';
  AppendDecimal(sgr, SgrBackgroundCode(attribute.Background()));
  sgr += 'm';
  return sgr;
}

const SgrChangeEntry& SgrChangeBetween(int fromColours, int toColours) {
  // XOR shows which halves differ: from 0x07 to 0x17, changed is 0x10, background only, so the
  // entry is changes[2][0x17]; an unchanged pair selects row 0, whose entries are empty.
  const int changed = fromColours ^ toColours;
  const int named = ((changed & kForegroundBits) != 0 ? kForegroundOnly : kNoColour) |
                    ((changed & kBackgroundBits) != 0 ? kBackgroundOnly : kNoColour);
  return table.changes[named][toColours & 0xFF];
}

std::string_view SgrChange(Attribute from, Attribute to) {
  // The view points into the static table, so it stays valid for the whole run.
  const SgrChangeEntry& entry = SgrChangeBetween(from.Colours(), to.Colours());
  return {entry.bytes, entry.length};
}

}  // namespace tintrove
