#include "render/renderer.h"

#include <cstring>
#include <string_view>

#include "console/console.h"
#include "render/fix_tables.h"
#include "render/wrapping_count.h"
#include "screen/attribute.h"
#include "text/byte_scan.h"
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
// limit and before the next ESC (then it was an ordinary command). When
// the bytes end first, `ranOut` is set: more input could still hold the SO.
char* SkipMusic(char* notes, char* end, bool& ranOut) {
  const std::size_t available = static_cast<std::size_t>(end - notes);
  const std::size_t limit = available < kMusicLimit ? available : kMusicLimit;
  ranOut = false;
  for (std::size_t i = 0; i < limit; ++i) {
    if (notes[i] == kShiftOut) return notes + i + 1;
    if (notes[i] == kEscape) return nullptr;
  }
  ranOut = limit < kMusicLimit;
  return nullptr;
}

// In plain-text mode the bytes that would move the cursor back or down are
// left out, so the text of a picture reads as one stream.
bool IsDroppedFromPlainText(unsigned char byte) {
  return byte == '\r' || byte == '\n' || byte == '\v' || byte == '\b';
}

// Text is written as it is when nothing is listed, translated, substituted,
// wrapped or stripped.
bool TextGoesOutAsItIs(const RunSettings& settings) {
  return !settings.listCodes && !settings.translateCodes && !settings.plainText &&
         FixTableForMode(settings.fixMode) == nullptr && settings.wrapWidth <= 0 &&
         settings.stripCrLf == 0;
}

// Sequences are only carried out, with no listing, trace, translation,
// single-step wait or pace delay around them.
bool SequencesOnlyCarriedOut(const RunSettings& settings) {
  return !settings.listCodes && !settings.traceTitle && !settings.translateCodes &&
         settings.processAnsi && !settings.stepMode && settings.pace == Pace::Full;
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

Renderer::Renderer(Console& drawnOn, const RunSettings& runSettings)
    : console(drawnOn), consoleHandle(console.Attach()), cursor(console), settings(runSettings) {}

void Renderer::RenderInput(char* text) {
  RenderInput(text, text ? std::strlen(text) : 0, InputOptions{});
}

void Renderer::RenderInput(char* text, std::size_t length, const InputOptions& options) {
  BeginInput(options);
  if (text != nullptr) RenderBlock(text, length, true);
}

void Renderer::BeginInput(const InputOptions& options) {
  inputOptions = options;
  inputEnded = false;
  currentAttribute = Attribute::FromWord(console.GetTextAttribute());
  intensityOn = currentAttribute.BrightForeground();
  blinkOn = options.iceColours && currentAttribute.BrightBackground();
  // The settings are read here, once for the input: most runs draw with
  // none of the diagnostic, pacing or text-changing modes on.
  directText = TextGoesOutAsItIs(settings);
  quietSequences = SequencesOnlyCarriedOut(settings);
}

std::size_t Renderer::RenderBlock(char* text, std::size_t length, bool last) {
  char* position = text;
  char* const end = text + length;
  moreFollows = !last;
  blockStart = text;
  if (inputEnded) return length;
  while (position < end) {
    SetProgressMarker(kMarkerScanStep);
    char* const next =
        *position == kEscape ? HandleEscape(position, end) : HandleText(position, end);
    if (next == nullptr) {
      // Cut off by the block: carried out when the next block brings the
      // rest. Otherwise the input ends here (ESC at a single-step wait, or
      // a sequence cut off by the input's end).
      if (cutOff) {
        cutOff = false;
        break;
      }
      inputEnded = true;
      return length;
    }
    position = next;
  }
  return static_cast<std::size_t>(position - text);
}

char* Renderer::CutOffOrEnd() {
  cutOff = moreFollows;
  return nullptr;
}

char* Renderer::HandleEscape(char* escape, char* end) {
  if (end - escape < 2) return CutOffOrEnd();  // a lone ESC at the very end shows nothing
  const char introducer = escape[1];
  if (introducer == '[') return HandleControlSequence(escape + 2, end);
  if (StartsTerminalString(introducer)) {
    char* const after = SkipTerminalString(escape + 2, end);
    // Unended, or ended by an ESC whose next byte (ST's '\\' or not) is
    // still to come.
    const bool open = after == end || (after + 1 == end && *after == kEscape);
    return moreFollows && open ? CutOffOrEnd() : after;
  }
  // An ESC that starts nothing we know is skipped on its own; the byte
  // after it is scanned normally.
  return escape + 1;
}

char* Renderer::HandleControlSequence(char* body, char* end) {
  if (body == end) return CutOffOrEnd();  // ESC [ at the very end shows nothing
  const auto available = static_cast<std::size_t>(end - body);
  // Digits and ';' alone, as nearly every sequence of a picture is, are
  // read in one pass; anything else takes the general steps.
  std::size_t length = ParseDigitsCsi(body, available, sequence);
  const bool parsed = length != 0;
  if (!parsed) {
    length = ScanCsiLength(body, available);
    const auto last = static_cast<unsigned char>(body[length - 1]);
    if (moreFollows && length == available && (last < 0x40 || last > 0x7E)) return CutOffOrEnd();
  }
  char* const next = body + length;
  const char finalByte = body[length - 1];

  if (length == 1 && (finalByte == 'M' || finalByte == 'N')) {
    // ESC [ M or ESC [ N with nothing between is ANSI music: the notes up to
    // SO are for a speaker, not the screen.
    bool ranOut = false;
    if (char* afterMusic = SkipMusic(next, end, ranOut)) return afterMusic;
    if (moreFollows && ranOut) return CutOffOrEnd();
  }

  if (!parsed) {
    sequence.finalByte = finalByte;
    ParseCsiParameters(std::string_view(body, length - 1), sequence,
                       finalByte == 'm' ? kMaxSgrParameters : kMaxCsiParameters);
  }
  if (quietSequences) {
    IncrementWrapping(instructionCount);
    CarryOut(sequence);
    return next;
  }

  if (settings.listCodes) {
    ListSequence(body, length);
    if (!settings.plainText) return next;
  }
  IncrementWrapping(instructionCount);

  if (settings.traceTitle) TraceSequence(sequence);
  if (settings.translateCodes) TranslateSequence(sequence);
  if (!settings.processAnsi) return next;

  CarryOut(sequence);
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
  if (settings.stepMode) return console.ReadKey() != keycode::kEscape;
  const int delay = PaceDelayMilliseconds(settings.pace);
  if (delay > 0) console.Sleep(delay);
  return true;
}

char* Renderer::HandleText(char* position, char* end) {
  // A run the block cuts off waits for the rest, to go out in one piece;
  // one that starts the block is taken all the same (it is that long).
  const bool mayWait = moreFollows && position != blockStart;
  if (directText) {
    // The run is the input's own bytes up to the next ESC and goes out in
    // one write, unless a bell in it has to be dropped.
    char* const stop = FindEitherByte(position, end, kEscape, kBell);
    if (stop == end && mayWait) return CutOffOrEnd();
    if (stop == end || *stop != kBell) {
      return WriteTextRunDirectly(position, static_cast<std::size_t>(stop - position));
    }
  }
  const bool runByRun = !settings.plainText && !(settings.translateCodes && settings.listCodes);
  if (runByRun && mayWait &&
      std::memchr(position, kEscape, static_cast<std::size_t>(end - position)) == nullptr) {
    return CutOffOrEnd();
  }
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
  if (!IsDroppedFromPlainText(byte)) console.PutChar(byte);
}

}  // namespace tintrove
