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
// there is no length bound short of the input's end: the string is skipped
// as it streams (Renderer::SkipTerminalString).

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
bool TextGoesOutAsItIs(const RunSettings& settings, std::int32_t wrapWidth) {
  return !settings.listCodes && !settings.translateCodes && !settings.plainText &&
         FixTableForMode(settings.fixMode) == nullptr && wrapWidth <= 0 && settings.stripCrLf == 0;
}

// The forced width an input is drawn with. At or past the canvas's own
// width it does nothing: the canvas wraps there already, and a break of
// ours at the same place would add an empty line after every row. Output
// that shows no screen (a file, a pipe) has nothing that wraps, and keeps
// it.
std::int32_t WrapWidthOnCanvas(std::int32_t wrapWidth, Console& console) {
  if (wrapWidth <= 0 || !console.ShowsScreen()) return wrapWidth;
  return wrapWidth >= console.GetWindowWidth() ? 0 : wrapWidth;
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
  scanState = ScanState::Text;
  listingOpen = false;
  currentAttribute = Attribute::FromWord(console.GetTextAttribute());
  // Each input starts with no exact colours: none are kept from the last.
  exactForeground = exactBackground = Colour();
  exactColoursInUse = false;
  console.ForgetExactColours();
  intensityOn = currentAttribute.BrightForeground();
  blinkOn = options.iceColours && currentAttribute.BrightBackground();
  // The settings are read here, once for the input: most runs draw with
  // none of the diagnostic, pacing or text-changing modes on.
  wrapWidth = WrapWidthOnCanvas(settings.wrapWidth, console);
  directText = TextGoesOutAsItIs(settings, wrapWidth);
  quietSequences = SequencesOnlyCarriedOut(settings);
  codeSet = settings.processAnsi ? options.type : ArtType::Ansi;
}

std::size_t Renderer::RenderBlock(char* text, std::size_t length, bool last) {
  char* position = text;
  char* const end = text + length;
  moreFollows = !last;
  blockStart = text;
  textStop = nullptr;
  if (inputEnded) return length;
  // What the block before left open is gone on with first. A step leaves
  // something open only at the block's end, so the steps after this one
  // all start in text.
  if (scanState != ScanState::Text && position < end) {
    SetProgressMarker(kMarkerScanStep);
    const ScanState resumed = scanState;
    char* const next = ResumeSequence(position, end);
    if (next == nullptr) {
      // ANSI music that this block cannot yet tell from a command is read
      // again with the next block, from where this one started.
      if (cutOff) scanState = resumed;
      if (cutOff && resumed == ScanState::ControlSequence) csiReader.Start();
      return StopAt(text, position, length);
    }
    position = next;
  }
  while (position < end) {
    SetProgressMarker(kMarkerScanStep);
    char* const next =
        *position == kEscape ? HandleEscape(position, end) : HandleTextOrCode(position, end);
    if (next == nullptr) return StopAt(text, position, length);
    position = next;
  }
  if (last && scanState != ScanState::Text) EndOpenSequence(end);
  return static_cast<std::size_t>(position - text);
}

std::size_t Renderer::StopAt(char* text, char* step, std::size_t length) {
  // Cut off by the block: carried out when the next block brings the rest.
  // Otherwise the input ends here (ESC at a single-step wait, or a sequence
  // cut off by the input's end).
  if (cutOff) {
    cutOff = false;
    return static_cast<std::size_t>(step - text);
  }
  inputEnded = true;
  return length;
}

char* Renderer::CutOffOrEnd() {
  cutOff = moreFollows;
  return nullptr;
}

char* Renderer::HandleEscape(char* escape, char* end) {
  if (escape + 1 == end) {
    // The block ends after the ESC: what it starts, if anything, is told by
    // the next block's first byte. A lone ESC at the input's end shows
    // nothing.
    if (!moreFollows) return nullptr;
    scanState = ScanState::Escape;
    return end;
  }
  // Nearly every ESC of a picture starts a control sequence.
  if (escape[1] == '[') return HandleControlSequence(escape + 2, end);
  return HandleIntroducer(escape + 1, end);
}

char* Renderer::HandleIntroducer(char* introducer, char* end) {
  scanState = ScanState::Text;
  if (*introducer == '[') return HandleControlSequence(introducer + 1, end);
  if (StartsTerminalString(*introducer)) {
    scanState = ScanState::TerminalString;
    return SkipTerminalString(introducer + 1, end);
  }
  // An ESC that starts nothing we know is skipped on its own; the byte
  // after it is scanned normally.
  return introducer;
}

char* Renderer::SkipTerminalString(char* contents, char* end) {
  // Only whether the string is still open, and whether its last byte was an
  // ESC, is kept from one block to the next.
  char* const stop = FindEitherByte(contents, end, kEscape, kBell);
  if (stop == end) return end;
  scanState = ScanState::Text;
  if (*stop == kBell) return stop + 1;
  if (stop + 1 == end) {
    if (moreFollows) scanState = ScanState::StringEscape;
    return moreFollows ? end : stop;
  }
  return stop[1] == '\\' ? stop + 2 : stop;
}

char* Renderer::ResumeSequence(char* position, char* end) {
  switch (scanState) {
    case ScanState::Escape:
      return HandleIntroducer(position, end);
    case ScanState::StringEscape:
      // The string's last byte was an ESC: with '\\' it was the string's
      // terminator; otherwise it ended the string and starts what follows.
      if (*position == '\\') {
        scanState = ScanState::Text;
        return position + 1;
      }
      return HandleIntroducer(position, end);
    case ScanState::TerminalString:
      return SkipTerminalString(position, end);
    case ScanState::ControlSequence:
      return ReadControlSequence(position, end);
    case ScanState::Text:
      break;
  }
  return position;
}

void Renderer::EndOpenSequence(char* end) {
  // The input ends inside a control sequence: its last byte serves as the
  // final byte. An ESC or ESC [ at the very end, or a string left open,
  // shows nothing.
  const bool bodyOpen = scanState == ScanState::ControlSequence && csiReader.Length() > 0;
  scanState = ScanState::Text;
  if (!bodyOpen) return;
  csiReader.EndWithoutFinalByte();
  // Any listing of the body went out as it came; only its end is left.
  if (FinishSequence(csiReader.Command(), end, end) == nullptr) inputEnded = true;
}

char* Renderer::HandleControlSequence(char* body, char* end) {
  if (body == end) {
    // ESC [ at the very end shows nothing; when more follows, the body does.
    if (!moreFollows) return nullptr;
    csiReader.Start();
    listingOpen = false;
    scanState = ScanState::ControlSequence;
    return end;
  }
  // Digits and ';' alone, as nearly every sequence of a picture is, are
  // read in one pass; anything else, or a body the block cuts off, is read
  // as it streams.
  const std::size_t length = ParseDigitsCsi(body, static_cast<std::size_t>(end - body), sequence);
  if (length == 0) {
    csiReader.Start();
    listingOpen = false;
    scanState = ScanState::ControlSequence;
    return ReadControlSequence(body, end);
  }
  char* const next = body + length;
  if (length == 1 && (sequence.finalByte == 'M' || sequence.finalByte == 'N')) {
    if (char* afterMusic = HandleMusic(next, end)) return afterMusic;
    if (cutOff) return nullptr;
  }
  if (quietSequences) {
    IncrementWrapping(instructionCount);
    CarryOut(sequence);
    return next;
  }
  return FinishSequence(sequence, body, next);
}

char* Renderer::HandleMusic(char* notes, char* end) {
  // ESC [ M or ESC [ N with nothing between is ANSI music: the notes up to
  // SO are for a speaker, not the screen.
  bool ranOut = false;
  if (char* afterMusic = SkipMusic(notes, end, ranOut)) return afterMusic;
  if (moreFollows && ranOut) return CutOffOrEnd();
  return nullptr;
}

char* Renderer::ReadControlSequence(char* position, char* end) {
  const std::size_t taken = csiReader.Read(position, static_cast<std::size_t>(end - position));
  char* const next = position + taken;
  if (!csiReader.FinalByteCame()) {
    // The rest of the block is body: listed as it comes, read on with the
    // next block, or ended by the input's end.
    if (settings.listCodes) ListPiece(position, taken, false);
    if (moreFollows) return end;
    scanState = ScanState::Text;
    csiReader.EndWithoutFinalByte();
    return FinishSequence(csiReader.Command(), end, end);
  }
  scanState = ScanState::Text;
  const CsiCommand& command = csiReader.Command();
  if (csiReader.Length() == 1 && (command.finalByte == 'M' || command.finalByte == 'N')) {
    if (char* afterMusic = HandleMusic(next, end)) return afterMusic;
    if (cutOff) return nullptr;
  }
  return FinishSequence(command, position, next);
}

char* Renderer::FinishSequence(const CsiCommand& command, const char* unlisted, char* next) {
  if (quietSequences) {
    IncrementWrapping(instructionCount);
    CarryOut(command);
    return next;
  }

  if (settings.listCodes) {
    ListPiece(unlisted, static_cast<std::size_t>(next - unlisted), true);
    if (!settings.plainText) return next;
  }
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
  if (settings.stepMode) return console.ReadKey() != keycode::kEscape;
  const int delay = PaceDelayMilliseconds(settings.pace);
  if (delay > 0) console.Sleep(delay);
  return true;
}

char* Renderer::HandleText(char* position, char* end) {
  if (directText) {
    // The run is the input's own bytes up to the next ESC and goes out in
    // one write, unless a bell in it has to be dropped. A run the block
    // cuts off waits for the rest (see HandleChangedText).
    char* const stop = FindEitherByte(position, end, kEscape, kBell);
    if (stop != end && *stop != kBell) {
      return WriteTextRunDirectly(position, static_cast<std::size_t>(stop - position));
    }
  }
  return HandleChangedText(position, end);
}

char* Renderer::HandleChangedText(char* position, char* end) {
  // A run the block cuts off waits for the rest, to go out in one piece;
  // one that starts the block is taken all the same (it is that long).
  const bool mayWait = moreFollows && position != blockStart;
  if (directText) {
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
