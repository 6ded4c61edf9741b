// The extended colours of SGR: 38 and 48 with a 256-colour index or an RGB
// colour, in the ';' form (38;5;n, 38;2;r;g;b) and the ':' form (38:5:n,
// 38:2:[cs]:r:g:b), read as the colours they name: the attribute takes
// the console colour nearest to them, and the colour itself is kept beside
// it for the consoles that show more than sixteen.
#include <optional>

#include "render/sgr_codes.h"
#include "screen/palette.h"

namespace tintrove::sgr {
namespace {

// The selector after 38 or 48, and how many numbers follow it.
constexpr int kSelectRgb = 2;
constexpr int kSelectIndexed = 5;
constexpr int kRgbFields = 3;
constexpr int kIndexedFields = 1;
// In the ':' form an RGB group may carry a colour-space number in front of
// the three components (38:2:cs:r:g:b, often empty as 38:2::r:g:b); a group
// of this many numbers after the selector has one, and it is skipped.
constexpr int kRgbFieldsWithColourSpace = 4;

// A field of a colour that ends before `end`; a missing one reads as 0.
int FieldBefore(const CsiCommand& command, int field, int end) {
  return field < end ? command.params[field] : 0;
}

int Earlier(int a, int b) { return a < b ? a : b; }

struct ExtendedColour {
  std::optional<Colour> colour;  // none when none is named
  int next = 0;                  // the first field after the colour's
};

std::optional<Colour> ColourFromIndex(const CsiCommand& command, int first, int end) {
  return Colour::FromIndex(FieldBefore(command, first, end));
}

std::optional<Colour> ColourFromRgb(const CsiCommand& command, int first, int end) {
  return Colour::FromRgb(FieldBefore(command, first, end), FieldBefore(command, first + 1, end),
                         FieldBefore(command, first + 2, end));
}

// 38:5:n or 38:2:[cs:]r:g:b: the colour is the ':' group after the 38, and
// the whole group is taken whatever its selector.
ExtendedColour ReadColonColour(const CsiCommand& command, int code) {
  const int selector = code + 1;
  const int end = SkipSubParameters(command, selector);
  ExtendedColour read{std::nullopt, end};
  if (command.params[selector] == kSelectIndexed) {
    read.colour = ColourFromIndex(command, selector + 1, end);
  } else if (command.params[selector] == kSelectRgb) {
    const bool hasColourSpace = end - (selector + 1) >= kRgbFieldsWithColourSpace;
    read.colour = ColourFromRgb(command, selector + 1 + (hasColourSpace ? 1 : 0), end);
  }
  return read;
}

// 38;5;n or 38;2;r;g;b: the selector decides how many of the next fields
// belong to the colour. With an unknown selector only the 38 is taken, and
// the selector is read as a code of its own.
ExtendedColour ReadSemicolonColour(const CsiCommand& command, int code) {
  const int selector = code + 1;
  const int end = command.paramCount;
  switch (FieldBefore(command, selector, end)) {
    case kSelectIndexed:
      return {ColourFromIndex(command, selector + 1, end),
              Earlier(selector + 1 + kIndexedFields, end)};
    case kSelectRgb:
      return {ColourFromRgb(command, selector + 1, end), Earlier(selector + 1 + kRgbFields, end)};
    default:
      return {std::nullopt, selector};
  }
}

}  // namespace

int TakeExtendedColour(const CsiCommand& command, int code, SgrRequest& request) {
  const ExtendedColour read = IsSubParameter(command, code + 1)
                                  ? ReadColonColour(command, code)
                                  : ReadSemicolonColour(command, code);
  const bool foreground = command.params[code] == kSgrExtendedForeground;
  // The console's attribute holds only its sixteen colours; the first
  // sixteen indexes are those colours themselves, and need nothing more.
  if (read.colour) {
    (foreground ? RequestForeground : RequestBackground)(request, ConsoleColourOf(*read.colour));
    const bool beyondSixteen =
        read.colour->GetKind() == Colour::Kind::Rgb ||
        (read.colour->GetKind() == Colour::Kind::Indexed && read.colour->Index() >= 16);
    if (beyondSixteen) {
      (foreground ? request.exactForeground : request.exactBackground) = *read.colour;
      request.exactNamed = true;
    }
  }
  return SkipSubParameters(command, read.next);
}

}  // namespace tintrove::sgr
