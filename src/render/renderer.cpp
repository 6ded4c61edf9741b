#include "render/renderer.h"

#include <cstring>
#include <string_view>

#include "console/console.h"
#include "render/wrapping_count.h"
#include "screen/attribute.h"
#include "text/progress_marker.h"

namespace tintrove {
namespace {

constexpr char kEscape = 0x1B;
constexpr char kBell = 0x07;

// ESC ] (OSC), ESC P (DCS), ESC X (SOS), ESC ^ (PM) and ESC _ (APC) open
// a string for the terminal (a hyperlink, a palette, a sixel image) that is
// no part of the picture.
bool StartsTerminalString(char introducer) {
  return introducer == ']' || introducer == 'P' || introducer == 'X' || introducer == '^' ||
         introducer == '_';
}

// A string ends at BEL or at ST (ESC \); any other ESC ends it too and
// starts the next sequence, so a string left open never swallows the rest
// of a picture. Real palette and sixel strings run to tens of kilobytes, so
// there is no length bound short of the input's end.
char* SkipTerminalString(char* contents, char* end) {
  for (char* at = contents; at < end; ++at) {
    if (*at == kBell) return at + 1;
    if (*at == kEscape) return (at + 1 < end && at[1] == '\\') ? at + 2 : at;
  }
  return end;
}

// ANSI music runs from ESC [ M (or N) to the byte SO. Real tunes are a few
// hundred bytes; looking further than this would take a delete-lines
// command followed by art for music.
constexpr std::size_t kMusicLimit = 4096;
constexpr char kShiftOut = 0x0E;

// The position after the tune's SO, or null when none comes within the
// limit and before the next ESC (then it was an ordinary command).
char* SkipMusic(char* notes, char* end) {
  const std::size_t available = static_cast<std::size_t>(end - notes);
  const std::size_t limit = available < kMusicLimit ? available : kMusicLimit;
  for (std::size_t i = 0; i < limit; ++i) {
    if (notes[i] == kShiftOut) return notes + i + 1;
    if (notes[i] == kEscape) return nullptr;
  }
  return nullptr;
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
  RenderInput(text, text ? std::strlen(text) : 0, InputOptions{});
}

void Renderer::RenderInput(char* text, std::size_t length, const InputOptions& options) {
  inputOptions = options;
  currentAttribute = GetTextAttribute();
  const Attribute start(static_cast<std::uint16_t>(currentAttribute));
  intensityOn = start.BrightForeground();
  blinkOn = options.iceColours && start.BrightBackground();
  if (text == nullptr) return;
  char* position = text;
  char* const end = text + length;
  while (position != nullptr && position < end) {
    SetProgressMarker(kMarkerScanStep);
    position = *position == kEscape ? HandleEscape(position, end) : HandleText(position, end);
  }
}

char* Renderer::HandleEscape(char* escape, char* end) {
  if (end - escape < 2) return nullptr;  // a lone ESC at the very end shows nothing
  const char introducer = escape[1];
  if (introducer == '[') return HandleControlSequence(escape + 2, end);
  if (StartsTerminalString(introducer)) return SkipTerminalString(escape + 2, end);
  // An ESC that starts nothing we know is skipped on its own; the byte
  // after it is scanned normally.
  return escape + 1;
}

char* Renderer::HandleControlSequence(char* body, char* end) {
  if (body == end) return nullptr;  // ESC [ at the very end shows nothing
  const std::size_t length = ScanCsiLength(body, static_cast<std::size_t>(end - body));
  char* const next = body + length;
  const char finalByte = body[length - 1];

  if (length == 1 && (finalByte == 'M' || finalByte == 'N')) {
    // ESC [ M or ESC [ N with nothing between is ANSI music: the notes up to
    // SO are for a speaker, not the screen.
    if (char* afterMusic = SkipMusic(next, end)) return afterMusic;
  }

  if (settings.listCodes) {
    ListSequence(body, length);
    if (!settings.plainText) return next;
  }

  CsiCommand command;
  command.finalByte = finalByte;
  ParseCsiParameters(std::string_view(body, length - 1), command,
                     finalByte == 'm' ? kMaxSgrParameters : kMaxCsiParameters);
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

char* Renderer::HandleText(char* position, char* end) {
  // Listing with translation and no plain text: only the listing lines
  // reach the console.
  if (settings.translateCodes && settings.listCodes && !settings.plainText) return position + 1;
  if (settings.plainText) {
    WritePlainByte(static_cast<unsigned char>(*position));
    return position + 1;
  }
  return WriteTextRun(position, end);
}

void Renderer::WritePlainByte(unsigned char byte) {
  if (!IsDroppedFromPlainText(byte)) StdoutPutChar(byte);
}

}  // namespace tintrove
