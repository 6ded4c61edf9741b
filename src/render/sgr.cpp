// Select Graphic Rendition: the colour commands of the art. ANSI colour
// numbers are turned into console attribute bits and composed with the
// attribute the previous commands left.
#include "console/console.h"
#include "render/ansi_colour.h"
#include "render/renderer.h"

namespace tintrove {
namespace {

constexpr std::int32_t kResetAttribute = 7;
constexpr int kIntensity = 0x08;
// The masks keep the other nibble's colour without its intensity bit: a kept
// background loses its brightness, a kept foreground gets it only through
// the intensity of this command or of the current attribute.
constexpr int kBackgroundColourBits = 0x70;
constexpr int kForegroundColourBits = 0x07;

// What one command asks for, built up parameter by parameter.
struct SgrRequest {
  bool intensity = false;
  bool reverse = false;
  bool hasForeground = false;
  bool hasBackground = false;
  int foreground = 0;
  int background = 0;  // already in the high nibble
};

bool IsForegroundNumber(int p) { return (p >= 30 && p <= 37) || (p >= 90 && p <= 97); }
bool IsBackgroundNumber(int p) { return (p >= 40 && p <= 47) || (p >= 100 && p <= 107); }

}  // namespace

void Renderer::ExecuteSgr(const CsiCommand& command) {
  if (command.paramCount == 0) {
    currentAttribute = kResetAttribute;
    ResetAttribute();
    return;
  }

  SgrRequest request;
  const int count = command.paramCount < kMaxCsiParameters ? command.paramCount : kMaxCsiParameters;
  for (int i = 0; i < count; ++i) {
    const int p = command.params[i];
    if (p == 0) {
      // A reset acts at once; colours and reverse asked for before it stay.
      currentAttribute = kResetAttribute;
      ResetAttribute();
      request.intensity = false;
    } else if (p == 1) {
      request.intensity = true;
    } else if (p == 2) {
      request.intensity = false;
    } else if (p == 7) {
      request.reverse = true;
    } else if (IsForegroundNumber(p)) {
      request.foreground = AnsiToConsoleColour(p);
      request.hasForeground = true;
    } else if (IsBackgroundNumber(p)) {
      request.background = AnsiToConsoleColour(p) << 4;
      request.hasBackground = true;
    }
  }

  if (request.reverse) {
    // The old foreground, intensity included, becomes the background; the
    // foreground becomes black.
    currentAttribute = (currentAttribute & 0x0F) << 4;
    SetTextAttribute(static_cast<std::uint16_t>(currentAttribute));
  }

  const int m = currentAttribute;
  const int h = (request.intensity || (m & kIntensity)) ? kIntensity : 0;
  int attribute = 0;
  if (request.hasForeground && request.hasBackground) {
    attribute = request.background | request.foreground | h;
    SetTextAttribute(static_cast<std::uint16_t>(attribute));
  } else if (request.hasForeground) {
    attribute = (m & kBackgroundColourBits) | request.foreground | h;
    // Only the foreground nibble goes to the console; it keeps its own
    // background, bright or not.
    if (request.intensity) {
      SetForeground(request.foreground | kIntensity);
    } else {
      SetTextAttribute(static_cast<std::uint16_t>(attribute));
    }
  } else if (request.hasBackground) {
    attribute = (m & kForegroundColourBits) | request.background | h;
    if (request.intensity) {
      SetBackground(request.background | kIntensity);
    } else {
      SetTextAttribute(static_cast<std::uint16_t>(attribute));
    }
  } else if (request.intensity) {
    attribute = m | kIntensity;
    SetTextAttribute(static_cast<std::uint16_t>(attribute));
  } else {
    return;  // nothing to compose
  }
  currentAttribute = attribute;
}

}  // namespace tintrove
