#include "render/renderer.h"

#include <string_view>

#include "console/console.h"
#include "render/wrapping_count.h"
#include "text/progress_marker.h"

namespace tintrove {
namespace {

constexpr char kEscape = 0x1B;

bool StartsControlSequence(const char* position) {
  return position[0] == kEscape && position[1] == '[';
}

// In plain-text mode the bytes that would move the cursor back or down are
// left out, so the text of a picture reads as one stream.
bool IsDroppedFromPlainText(unsigned char byte) {
  return byte == '\r' || byte == '\n' || byte == '\v' || byte == '\b';
}

int PaceDelayMilliseconds(Pace pace) {
  switch (pace) {
    case Pace::Tardy:
      return 1;
    case Pace::Slow:
      return 10;
    case Pace::VerySlow:
      return 200;
    case Pace::Full:
      break;
  }
  return 0;
}

}  // namespace

Renderer::Renderer(const RunSettings& runSettings)
    : consoleHandle(ConsoleAttach()), settings(runSettings) {}

void Renderer::RenderInput(char* text) {
  currentAttribute = GetTextAttribute();
  char* position = text;
  while (position != nullptr && *position != '\0') {
    SetProgressMarker(kMarkerScanStep);
    position = StartsControlSequence(position) ? HandleControlSequence(position + 2)
                                               : HandleText(position);
  }
}

char* Renderer::HandleControlSequence(char* body) {
  if (*body == '\0') return nullptr;  // ESC [ at the very end shows nothing
  const std::size_t length = ScanCsiLength(body);
  char* const next = body + length;

  if (settings.listCodes) {
    ListSequence(body, length);
    if (!settings.plainText) return next;
  }

  CsiCommand command;
  command.finalByte = body[length - 1];
  ParseCsiParameters(std::string_view(body, length - 1), command);
  IncrementWrapping(instructionCount);

  if (settings.traceTitle) TraceSequence(command);
  if (settings.translateCodes) TranslateSequence(command);
  if (!settings.processAnsi) return next;

  CarryOut(command);
  return WaitAfterSequence() ? next : nullptr;
}

void Renderer::CarryOut(const CsiCommand& command) {
  SetProgressMarker(kMarkerExecuteSequence);
  if (settings.colour && command.finalByte == 'm') {
    ExecuteSgr(command);
  } else {
    ExecuteCursorCommand(command);
  }
}

bool Renderer::WaitAfterSequence() {
  if (settings.stepMode) return ReadKey() != keycode::kEscape;
  const int delay = PaceDelayMilliseconds(settings.pace);
  if (delay > 0) SleepMilliseconds(delay);
  return true;
}

char* Renderer::HandleText(char* position) {
  // Listing with translation and no plain text: only the listing lines
  // reach the console.
  if (settings.translateCodes && settings.listCodes && !settings.plainText) return position + 1;
  if (*position == kEscape) {
    // An ESC that does not start a sequence is skipped on its own; the byte
    // after it is scanned normally.
    return position[1] == '\0' ? nullptr : position + 1;
  }
  if (settings.plainText) {
    WritePlainByte(static_cast<unsigned char>(*position));
    return position + 1;
  }
  return WriteTextRun(position);
}

void Renderer::WritePlainByte(unsigned char byte) {
  if (!IsDroppedFromPlainText(byte)) StdoutPutChar(byte);
}

}  // namespace tintrove
