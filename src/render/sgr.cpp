// Select Graphic Rendition: the colour commands of the art. ANSI colour
// numbers, 256-colour indexes and RGB colours are turned into console
// colours and composed with the attribute the previous commands left.
//
// A colour names one thing and changes that: a foreground keeps the whole
// background, a background the whole foreground. Intensity (1) and, with
// iCE colours, blink (5) are states of their own that outlast a colour:
// intensity brightens every later foreground until 0 or 22, blink every
// later background until 0 or 25. A bright colour asked for by number
// (90-97, 100-107, or an extended colour that comes out bright) is bright
// once and sets neither state.
#include <utility>

#include "console/console.h"
#include "render/renderer.h"
#include "render/sgr_codes.h"
#include "screen/attribute.h"

namespace tintrove {
namespace {

using namespace sgr;

bool IsExtendedColourNumber(int p) {
  return p == kSgrExtendedForeground || p == kSgrExtendedBackground;
}

void ResetRendererColours(Renderer& renderer) {
  renderer.currentAttribute = Attribute::Reset();
  renderer.intensityOn = false;
  renderer.blinkOn = false;
  renderer.exactForeground = renderer.exactBackground = Colour();
}

// Tells the console of the exact colours now in force, when the command
// named one or some were in force until now.
void TellExactColours(Renderer& renderer) {
  const ColourPair exact{renderer.exactForeground, renderer.exactBackground};
  renderer.console.SetExactColours(exact);
  renderer.exactColoursInUse = exact.Extended();
}

// Tells the console of a reset it has not heard of: before it is asked for
// its attribute, or when nothing later in the command replaced it.
void SendPendingReset(Console& console, SgrRequest& request) {
  if (!request.resetPending) return;
  request.resetPending = false;
  console.ResetAttribute();
}

Attribute ShownAttribute(Console& console) {
  return Attribute::FromWord(console.GetTextAttribute());
}

// A whole attribute replaces whatever a reset would have set.
void SetWholeAttribute(Console& console, SgrRequest& request, Attribute attribute) {
  request.resetPending = false;
  console.SetTextAttribute(attribute.Word());
}

// A colour with a 1 in the same command: only that colour changes on the
// console, which keeps the other as it shows it, so it needs to know of a
// reset first. Intensity comes on with the colour.
void SetForegroundWithIntensity(Console& console, SgrRequest& request, Colour colour) {
  SendPendingReset(console, request);
  SetWholeAttribute(console, request, ShownAttribute(console).WithForeground(colour.Brightened()));
}
void SetBackgroundWithIntensity(Console& console, SgrRequest& request, Colour colour) {
  SendPendingReset(console, request);
  SetWholeAttribute(console, request,
                    ShownAttribute(console).WithBackground(colour).WithIntensity(true));
}

// Turns one state of the attribute (Attribute::WithIntensity or
// WithBrightBackground) on or off now, in currentAttribute and on the
// console alike; the console is only called when its attribute changes.
using StateChange = Attribute (Attribute::*)(bool) const;

void ChangeAttributeState(Renderer& renderer, SgrRequest& request, StateChange change, bool on) {
  SendPendingReset(renderer.console, request);
  renderer.currentAttribute = (renderer.currentAttribute.*change)(on);
  const Attribute shown = ShownAttribute(renderer.console);
  const Attribute changed = (shown.*change)(on);
  if (changed != shown) SetWholeAttribute(renderer.console, request, changed);
}

void TurnIntensityOff(Renderer& renderer, SgrRequest& request) {
  request.intensity = false;
  renderer.intensityOn = false;
  ChangeAttributeState(renderer, request, &Attribute::WithIntensity, false);
}

// With iCE colours blink is the bright background; without them the console
// has no blink, and 5 and 25 do nothing.
void SetBlink(Renderer& renderer, SgrRequest& request, bool on) {
  if (!renderer.inputOptions.iceColours) return;
  renderer.blinkOn = on;
  ChangeAttributeState(renderer, request, &Attribute::WithBrightBackground, on);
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
  renderer.currentAttribute = renderer.currentAttribute.Reversed();
  renderer.exactBackground = renderer.exactForeground;
  renderer.exactForeground = Colour();
  SetWholeAttribute(renderer.console, request, renderer.currentAttribute);
  renderer.intensityOn = false;
  renderer.blinkOn =
      renderer.inputOptions.iceColours && renderer.currentAttribute.BrightBackground();
}

// Sets the attribute the request asks for. A foreground alone keeps the
// whole background; with a 1 in the command only the foreground goes to the
// console, which keeps its own background. A background alone keeps the
// whole foreground, likewise. Intensity (a 1 now or before) brightens the
// foreground, blink the background.
void Compose(Renderer& renderer, SgrRequest& request) {
  Console& console = renderer.console;
  const Attribute current = renderer.currentAttribute;
  const bool intensity = request.intensity || renderer.intensityOn;
  const Colour foreground = intensity ? request.foreground.Brightened() : request.foreground;
  const Colour background = renderer.blinkOn ? request.background.Brightened() : request.background;
  Attribute attribute;
  if (request.hasForeground && request.hasBackground) {
    attribute = Attribute::Of(foreground, background);
    SetWholeAttribute(console, request, attribute);
  } else if (request.hasForeground) {
    attribute = current.WithForeground(foreground);
    request.intensity ? SetForegroundWithIntensity(console, request, request.foreground)
                      : SetWholeAttribute(console, request, attribute);
  } else if (request.hasBackground) {
    attribute = current.WithBackground(background);
    if (intensity) attribute = attribute.WithIntensity(true);
    request.intensity ? SetBackgroundWithIntensity(console, request, background)
                      : SetWholeAttribute(console, request, attribute);
  } else if (request.intensity) {
    attribute = current.WithIntensity(true);
    SetWholeAttribute(console, request, attribute);
  } else {
    return;  // nothing to compose
  }
  renderer.currentAttribute = attribute;
  // Art of the sixteen alone never names an exact colour.
  if (!request.exactNamed && !renderer.exactColoursInUse) return;
  if (request.hasForeground) renderer.exactForeground = request.exactForeground;
  if (request.hasBackground) renderer.exactBackground = request.exactBackground;
}

// A colour alone, as Compose sets it for a command that asks for nothing
// else: the other colour stays whole, intensity brightens a foreground,
// blink a background.
// Inline: it is the usual command's whole work, and a call would cost more.
[[gnu::always_inline]] inline Attribute WithLoneColour(const Renderer& renderer,
                                                       SgrMeaning meaning) {
  if (meaning.kind == SgrKind::Foreground) {
    return renderer.currentAttribute.WithForeground(
        renderer.intensityOn ? meaning.colour.Brightened() : meaning.colour);
  }
  const Attribute attribute = renderer.currentAttribute.WithBackground(
      renderer.blinkOn ? meaning.colour.Brightened() : meaning.colour);
  return renderer.intensityOn ? attribute.WithIntensity(true) : attribute;
}

bool IsColour(SgrMeaning meaning) {
  return meaning.kind == SgrKind::Foreground || meaning.kind == SgrKind::Background;
}

// One code alone: a colour, a reset or a 1. False for any other.
bool TakeLoneCode(Renderer& renderer, SgrMeaning meaning) {
  if (IsColour(meaning)) {
    renderer.currentAttribute = WithLoneColour(renderer, meaning);
    return true;
  }
  if (meaning.kind == SgrKind::Reset) {
    ResetRendererColours(renderer);
    return true;
  }
  if (meaning.kind != SgrKind::Bold) return false;
  renderer.currentAttribute = renderer.currentAttribute.WithIntensity(true);
  renderer.intensityOn = true;
  return true;
}

// Nearly every SGR of a picture is one of a few forms: a colour, a reset
// or a 1 alone (40, 0, 1), a reset then a colour (0;31), and a
// foreground and a background after nothing, a reset or a 1 (0;31;40).
// Each sets one whole attribute on the console: here the renderer's state
// takes it in one step, with the outcome of the general reading below,
// and the caller sets it. False, with nothing done, for any other command.
bool TakeUsualSgr(Renderer& renderer, const CsiCommand& command) {
  const int count = command.paramCount;
  if (command.subParameters != 0 || count > 3) return false;
  if (count == 1) return TakeLoneCode(renderer, MeaningOf(command.params[0]));
  // A reset or a 1 ahead of the colours.
  const int first = command.params[0];
  const bool lead = count == 3 || first == kSgrReset || first == kSgrBold;
  if (lead && first != kSgrReset && first != kSgrBold) return false;
  if (count == 2 && lead) {
    // A 1 then a colour keeps the console's other colour: the general
    // reading's.
    const SgrMeaning meaning = MeaningOf(command.params[1]);
    if (first != kSgrReset || !IsColour(meaning)) return false;
    // The console never hears of the reset: the colour's whole attribute
    // replaces it.
    ResetRendererColours(renderer);
    renderer.currentAttribute = WithLoneColour(renderer, meaning);
    return true;
  }
  SgrMeaning foreground = MeaningOf(command.params[count - 2]);
  SgrMeaning background = MeaningOf(command.params[count - 1]);
  if (foreground.kind == SgrKind::Background) std::swap(foreground, background);
  if (foreground.kind != SgrKind::Foreground || background.kind != SgrKind::Background) {
    return false;
  }
  if (lead && first == kSgrReset) ResetRendererColours(renderer);
  // Both colours at once: intensity (a 1 now or before) brightens the
  // foreground, blink the background.
  const bool bold = lead && first == kSgrBold;
  const bool intensity = bold || renderer.intensityOn;
  renderer.currentAttribute =
      Attribute::Of(intensity ? foreground.colour.Brightened() : foreground.colour,
                    renderer.blinkOn ? background.colour.Brightened() : background.colour);
  if (bold) renderer.intensityOn = true;
  return true;
}

// Every other command, field by field.
[[gnu::noinline]] void ExecuteGeneralSgr(Renderer& renderer, const CsiCommand& command) {
  SgrRequest request;
  for (int field = 0; field < command.paramCount;) {
    field = IsExtendedColourNumber(command.params[field])
                ? TakeExtendedColour(command, field, request)
                : TakeCode(renderer, command, field, request);
  }

  if (request.reverse) Reverse(renderer, request);
  Compose(renderer, request);
  SendPendingReset(renderer.console, request);
  // A 1 stays until 0 or 22.
  renderer.intensityOn = renderer.intensityOn || request.intensity;
  if (request.exactNamed || renderer.exactColoursInUse) TellExactColours(renderer);
}

// While exact colours are in force, every command takes the general
// reading, which keeps or ends them; no parameters is a reset.
[[gnu::noinline]] void ExecuteSgrWithExactColours(Renderer& renderer, const CsiCommand& command) {
  if (command.paramCount != 0) {
    ExecuteGeneralSgr(renderer, command);
    return;
  }
  ResetRendererColours(renderer);
  renderer.console.SetTextAttribute(renderer.currentAttribute.Word());
  TellExactColours(renderer);
}

}  // namespace

void Renderer::ExecuteSgr(const CsiCommand& command) {
  if (exactColoursInUse) {
    ExecuteSgrWithExactColours(*this, command);
    return;
  }
  // With no parameters, a reset. The usual forms leave their whole
  // attribute in currentAttribute, for the console to take as the last
  // step.
  if (command.paramCount == 0) {
    ResetRendererColours(*this);
  } else if (!TakeUsualSgr(*this, command)) {
    ExecuteGeneralSgr(*this, command);
    return;
  }
  console.SetTextAttribute(currentAttribute.Word());
}

}  // namespace tintrove
