// Select Graphic Rendition: the colour commands of the art. ANSI colour
// numbers, 256-colour indexes and RGB colours are turned into console
// attribute bits and composed with the attribute the previous commands left.
//
// A colour names one thing and changes that: a foreground keeps the whole
// background, a background the whole foreground. Intensity (1) and, with
// iCE colours, blink (5) are states of their own that outlast a colour:
// intensity brightens every later foreground until 0 or 22, blink every
// later background until 0 or 25. A bright colour asked for by number
// (90-97, 100-107, or an extended colour that comes out bright) is bright
// once and sets neither state.
#include "console/console.h"
#include "render/ansi_colour.h"
#include "render/renderer.h"
#include "render/sgr_codes.h"
#include "screen/attribute.h"

namespace tintrove {
namespace {

using namespace sgr;

constexpr std::int32_t kResetAttribute = Attribute::kResetWord;
constexpr int kIntensity = Attribute::kForegroundIntensity;
constexpr int kBrightBackground = Attribute::kBackgroundIntensity;
constexpr int kForegroundBits = Attribute::kForegroundBits;
constexpr int kBackgroundBits = Attribute::kBackgroundBits;
constexpr int kBackgroundShift = 4;

// The selector after 38 or 48, and how many numbers follow it.
constexpr int kSelectRgb = 2;
constexpr int kSelectIndexed = 5;
constexpr int kRgbFields = 3;
constexpr int kIndexedFields = 1;
// In the ':' form an RGB group may carry a colour-space number in front of
// the three components (38:2:cs:r:g:b, often empty as 38:2::r:g:b); a group
// of this many numbers after the selector has one, and it is skipped.
constexpr int kRgbFieldsWithColourSpace = 4;

// What one command asks for, built up parameter by parameter.
struct SgrRequest {
  bool intensity = false;  // a 1 of this command, not cancelled since
  bool reverse = false;
  bool hasForeground = false;
  bool hasBackground = false;
  int foreground = 0;  // a colour nibble, bright bit included
  int background = 0;  // the same, already in the high nibble
};

bool IsExtendedColourNumber(int p) {
  return p == kSgrExtendedForeground || p == kSgrExtendedBackground;
}

void RequestForeground(SgrRequest& request, int colour) {
  request.foreground = colour;
  request.hasForeground = true;
}

void RequestBackground(SgrRequest& request, int colour) {
  request.background = colour << kBackgroundShift;
  request.hasBackground = true;
}

bool IsSubParameter(const CsiCommand& command, int field) {
  return field < command.paramCount && ((command.subParameters >> field) & 1u) != 0;
}

// The first field from `field` on that is not a sub-parameter: the ':'
// fields after a code belong to it and are never codes of their own.
int SkipSubParameters(const CsiCommand& command, int field) {
  while (IsSubParameter(command, field)) ++field;
  return field;
}

// A field of a colour that ends before `end`; a missing one reads as 0.
int FieldBefore(const CsiCommand& command, int field, int end) {
  return field < end ? command.params[field] : 0;
}

int Earlier(int a, int b) { return a < b ? a : b; }

struct ExtendedColour {
  int colour = kNoConsoleColour;  // a console nibble, or none named
  int next = 0;                   // the first field after the colour's
};

int ColourFromIndex(const CsiCommand& command, int first, int end) {
  return IndexedConsoleColour(FieldBefore(command, first, end));
}

int ColourFromRgb(const CsiCommand& command, int first, int end) {
  return NearestConsoleColour({FieldBefore(command, first, end),
                               FieldBefore(command, first + 1, end),
                               FieldBefore(command, first + 2, end)});
}

// 38:5:n or 38:2:[cs:]r:g:b: the colour is the ':' group after the 38, and
// the whole group is taken whatever its selector.
ExtendedColour ReadColonColour(const CsiCommand& command, int code) {
  const int selector = code + 1;
  const int end = SkipSubParameters(command, selector);
  ExtendedColour read{kNoConsoleColour, end};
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
      return {kNoConsoleColour, selector};
  }
}

// Reads the extended colour at field `code` into the request and returns
// the field after it, and after any ':' fields hung on its last number. A
// colour out of range (an index or a component past 255) is taken but
// changes nothing.
int TakeExtendedColour(const CsiCommand& command, int code, SgrRequest& request) {
  const ExtendedColour read = IsSubParameter(command, code + 1)
                                  ? ReadColonColour(command, code)
                                  : ReadSemicolonColour(command, code);
  const bool foreground = command.params[code] == kSgrExtendedForeground;
  if (read.colour != kNoConsoleColour) {
    (foreground ? RequestForeground : RequestBackground)(request, read.colour);
  }
  return SkipSubParameters(command, read.next);
}

int SetWholeAttribute(int attribute) {
  return SetTextAttribute(static_cast<std::uint16_t>(attribute));
}

void ResetColours(Renderer& renderer) {
  renderer.currentAttribute = kResetAttribute;
  ResetAttribute();
  renderer.intensityOn = false;
  renderer.blinkOn = false;
}

// Sets or clears one attribute bit now, in currentAttribute and on the
// console alike; the console is only called when its word changes.
void ChangeAttributeBit(Renderer& renderer, int bit, bool on) {
  renderer.currentAttribute =
      on ? (renderer.currentAttribute | bit) : (renderer.currentAttribute & ~bit);
  const int console = GetTextAttribute();
  const int changed = on ? (console | bit) : (console & ~bit);
  if (changed != console) SetWholeAttribute(changed);
}

void TurnIntensityOff(Renderer& renderer, SgrRequest& request) {
  request.intensity = false;
  renderer.intensityOn = false;
  ChangeAttributeBit(renderer, kIntensity, false);
}

// With iCE colours blink is the bright background; without them the console
// has no blink, and 5 and 25 do nothing.
void SetBlink(Renderer& renderer, bool on) {
  if (!renderer.inputOptions.iceColours) return;
  renderer.blinkOn = on;
  ChangeAttributeBit(renderer, kBrightBackground, on);
}

// Carries out one code that is not an extended colour and returns the field
// after it and its sub-parameters.
int TakeCode(Renderer& renderer, const CsiCommand& command, int field, SgrRequest& request) {
  const SgrMeaning meaning = MeaningOf(command.params[field]);
  switch (meaning.kind) {
    case SgrKind::Foreground:
      RequestForeground(request, meaning.colour);
      break;
    case SgrKind::Background:
      RequestBackground(request, meaning.colour);
      break;
    case SgrKind::Reset:
      // A reset acts at once; colours and reverse asked for before it stay.
      ResetColours(renderer);
      request.intensity = false;
      break;
    case SgrKind::Bold:
      request.intensity = true;
      break;
    case SgrKind::Faint:
      request.intensity = false;  // cancels a 1 of this command only
      break;
    case SgrKind::Blink:
      SetBlink(renderer, true);
      break;
    case SgrKind::Reverse:
      request.reverse = true;
      break;
    case SgrKind::NormalIntensity:
      TurnIntensityOff(renderer, request);
      break;
    case SgrKind::BlinkOff:
      SetBlink(renderer, false);
      break;
    case SgrKind::Ignored:
      break;
  }
  // The ':' fields after a code belong to it; with none, the next field
  // is the next code.
  if (command.subParameters == 0) return field + 1;
  return SkipSubParameters(command, field + 1);
}

// The old foreground, intensity included, becomes the background and the
// foreground black. The states are then read from the new attribute, as at
// the start of an input: intensity off, blink as the new background's
// bright bit under iCE colours.
void Reverse(Renderer& renderer) {
  renderer.currentAttribute = (renderer.currentAttribute & kForegroundBits) << kBackgroundShift;
  SetWholeAttribute(renderer.currentAttribute);
  renderer.intensityOn = false;
  renderer.blinkOn =
      renderer.inputOptions.iceColours && (renderer.currentAttribute & kBrightBackground) != 0;
}

// Sets the attribute the request asks for. A foreground alone keeps the
// whole background; with a 1 in the command only the foreground nibble goes
// to the console, which keeps its own background. A background alone keeps
// the whole foreground, likewise.
void Compose(Renderer& renderer, const SgrRequest& request) {
  const int m = renderer.currentAttribute;
  const int h = (request.intensity || renderer.intensityOn) ? kIntensity : 0;
  const int background = request.background | (renderer.blinkOn ? kBrightBackground : 0);
  int attribute = 0;
  if (request.hasForeground && request.hasBackground) {
    attribute = background | request.foreground | h;
    SetWholeAttribute(attribute);
  } else if (request.hasForeground) {
    attribute = (m & kBackgroundBits) | request.foreground | h;
    request.intensity ? SetForeground(request.foreground | kIntensity)
                      : SetWholeAttribute(attribute);
  } else if (request.hasBackground) {
    attribute = (m & kForegroundBits) | background | h;
    request.intensity ? SetBackground(background | kIntensity) : SetWholeAttribute(attribute);
  } else if (request.intensity) {
    attribute = m | kIntensity;
    SetWholeAttribute(attribute);
  } else {
    return;  // nothing to compose
  }
  renderer.currentAttribute = attribute;
}

}  // namespace

void Renderer::ExecuteSgr(const CsiCommand& command) {
  if (command.paramCount == 0) {
    ResetColours(*this);
    return;
  }

  SgrRequest request;
  for (int field = 0; field < command.paramCount;) {
    field = IsExtendedColourNumber(command.params[field])
                ? TakeExtendedColour(command, field, request)
                : TakeCode(*this, command, field, request);
  }

  if (request.reverse) Reverse(*this);
  Compose(*this, request);
  // A 1 stays until 0 or 22.
  intensityOn = intensityOn || request.intensity;
}

}  // namespace tintrove
