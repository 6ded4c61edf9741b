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
constexpr int kBackgroundShift = kSgrBackgroundShift;

bool IsExtendedColourNumber(int p) {
  return p == kSgrExtendedForeground || p == kSgrExtendedBackground;
}

void ResetRendererColours(Renderer& renderer) {
  renderer.currentAttribute = kResetAttribute;
  renderer.intensityOn = false;
  renderer.blinkOn = false;
}

void ResetColours(Renderer& renderer) {
  ResetRendererColours(renderer);
  renderer.console.ResetAttribute();
}

// Tells the console of a reset it has not heard of: before it is asked for
// its attribute, or when nothing later in the command replaced it.
void SendPendingReset(Console& console, SgrRequest& request) {
  if (!request.resetPending) return;
  request.resetPending = false;
  console.ResetAttribute();
}

// A whole attribute replaces whatever a reset would have set.
void SetWholeAttribute(Console& console, SgrRequest& request, int attribute) {
  request.resetPending = false;
  console.SetTextAttribute(static_cast<std::uint16_t>(attribute));
}

// Only one nibble goes to the console, which keeps the other: it needs to
// know of a reset first.
void SetForeground(Console& console, SgrRequest& request, int colour) {
  SendPendingReset(console, request);
  console.SetForeground(colour);
}
void SetBackground(Console& console, SgrRequest& request, int colour) {
  SendPendingReset(console, request);
  console.SetBackground(colour);
}

// Sets or clears one attribute bit now, in currentAttribute and on the
// console alike; the console is only called when its word changes.
void ChangeAttributeBit(Renderer& renderer, SgrRequest& request, int bit, bool on) {
  SendPendingReset(renderer.console, request);
  renderer.currentAttribute =
      on ? (renderer.currentAttribute | bit) : (renderer.currentAttribute & ~bit);
  const int shown = renderer.console.GetTextAttribute();
  const int changed = on ? (shown | bit) : (shown & ~bit);
  if (changed != shown) SetWholeAttribute(renderer.console, request, changed);
}

void TurnIntensityOff(Renderer& renderer, SgrRequest& request) {
  request.intensity = false;
  renderer.intensityOn = false;
  ChangeAttributeBit(renderer, request, kIntensity, false);
}

// With iCE colours blink is the bright background; without them the console
// has no blink, and 5 and 25 do nothing.
void SetBlink(Renderer& renderer, SgrRequest& request, bool on) {
  if (!renderer.inputOptions.iceColours) return;
  renderer.blinkOn = on;
  ChangeAttributeBit(renderer, request, kBrightBackground, on);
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
      // The console hears of it when it is next asked, or at the end,
      // unless a whole attribute set later in the command makes it moot.
      ResetRendererColours(renderer);
      request.resetPending = true;
      request.intensity = false;
      break;
    case SgrKind::Bold:
      request.intensity = true;
      break;
    case SgrKind::Faint:
      request.intensity = false;  // cancels a 1 of this command only
      break;
    case SgrKind::Blink:
      SetBlink(renderer, request, true);
      break;
    case SgrKind::Reverse:
      request.reverse = true;
      break;
    case SgrKind::NormalIntensity:
      TurnIntensityOff(renderer, request);
      break;
    case SgrKind::BlinkOff:
      SetBlink(renderer, request, false);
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
void Reverse(Renderer& renderer, SgrRequest& request) {
  renderer.currentAttribute = (renderer.currentAttribute & kForegroundBits) << kBackgroundShift;
  SetWholeAttribute(renderer.console, request, renderer.currentAttribute);
  renderer.intensityOn = false;
  renderer.blinkOn =
      renderer.inputOptions.iceColours && (renderer.currentAttribute & kBrightBackground) != 0;
}

// Sets the attribute the request asks for. A foreground alone keeps the
// whole background; with a 1 in the command only the foreground nibble goes
// to the console, which keeps its own background. A background alone keeps
// the whole foreground, likewise.
void Compose(Renderer& renderer, SgrRequest& request) {
  Console& console = renderer.console;
  const int m = renderer.currentAttribute;
  const int h = (request.intensity || renderer.intensityOn) ? kIntensity : 0;
  const int background = request.background | (renderer.blinkOn ? kBrightBackground : 0);
  int attribute = 0;
  if (request.hasForeground && request.hasBackground) {
    attribute = background | request.foreground | h;
    SetWholeAttribute(console, request, attribute);
  } else if (request.hasForeground) {
    attribute = (m & kBackgroundBits) | request.foreground | h;
    request.intensity ? SetForeground(console, request, request.foreground | kIntensity)
                      : SetWholeAttribute(console, request, attribute);
  } else if (request.hasBackground) {
    attribute = (m & kForegroundBits) | background | h;
    request.intensity ? SetBackground(console, request, background | kIntensity)
                      : SetWholeAttribute(console, request, attribute);
  } else if (request.intensity) {
    attribute = m | kIntensity;
    SetWholeAttribute(console, request, attribute);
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

  if (request.reverse) Reverse(*this, request);
  Compose(*this, request);
  SendPendingReset(console, request);
  // A 1 stays until 0 or 22.
  intensityOn = intensityOn || request.intensity;
}

}  // namespace tintrove
