#include "console/redirected_console.h"

#include <cerrno>

#include "console/output_failure.h"
#include "platform/key_codes.h"
#include "text/cp437.h"

namespace tintrove {

namespace {

// Standard output is collected up to this size before it is written, as a
// runtime's buffered stream would.
constexpr std::size_t kStdoutBufferSize = 64 * 1024;
using keycode::kEnter;
// Shown for a valid UTF-8 character that would not take exactly one cell.
constexpr char32_t kReplacementCharacter = U'\uFFFD';

void AppendGlyph(std::string& out, char32_t glyph) {
  char bytes[4];
  out.append(bytes, EncodeUtf8(glyph, bytes));
}

// The line and position controls a terminal carries out as the console
// does (BEL, BS, TAB, LF, CR) pass; every other byte shows as its glyph.
void AppendByteGlyph(std::string& out, std::uint8_t byte) {
  switch (byte) {
    case 0x07:
    case 0x08:
    case 0x09:
    case 0x0A:
    case 0x0D:
      out += static_cast<char>(byte);
      return;
    default:
      AppendGlyph(out, Cp437Glyph(byte));
  }
}

}  // namespace

RedirectedConsole::RedirectedConsole(OutputFile output, KeySource* keyboard, bool translateText)
    : output(output), keyboard(keyboard), translateText(translateText) {}

RedirectedConsole::~RedirectedConsole() { FlushStdout(); }

bool RedirectedConsole::OutputValid() { return output.Valid(); }

bool RedirectedConsole::QueryScreen(ScreenInfo&) { return false; }
bool RedirectedConsole::SetAttribute(std::uint16_t) { return false; }
bool RedirectedConsole::SetCursorPosition(int, int) { return false; }
bool RedirectedConsole::FillCharacters(std::uint8_t, long, int, int) { return false; }
bool RedirectedConsole::FillAttributes(std::uint16_t, long, int, int) { return false; }

bool RedirectedConsole::Deliver(const char* data, std::size_t length) {
  if (OutputHasFailed()) return false;
  if (output.WriteAll(data, length)) return true;
  EndRunForFailedOutput(errno);
  return false;
}

bool RedirectedConsole::WriteHandle(const char* data, std::size_t length) {
  FlushStdout();
  ++handleWrites;
  if (translateText) {
    const std::string shown = Translate(data, length);
    return Deliver(shown.data(), shown.size());
  }
  return Deliver(data, length);
}

void RedirectedConsole::WriteStdout(const char* data, std::size_t length) {
  if (translateText) {
    const std::string shown = Translate(data, length);
    Queue(shown.data(), shown.size());
    return;
  }
  Queue(data, length);
}

void RedirectedConsole::Queue(const char* data, std::size_t length) {
  // A text as long as the buffer goes out from where it is: a picture's
  // text run can be as large as the file, and a copy would double the
  // memory the program needs.
  if (length >= kStdoutBufferSize) {
    FlushStdout();
    Deliver(data, length);
    return;
  }
  pending.append(data, length);
  if (pending.size() >= kStdoutBufferSize) FlushStdout();
}

void RedirectedConsole::FlushStdout() {
  if (pending.empty()) return;
  Deliver(pending.data(), pending.size());
  pending.clear();
}

bool RedirectedConsole::KeyPending() { return keyboard && keyboard->KeyPending(); }

int RedirectedConsole::ReadKey() {
  FlushStdout();
  return keyboard ? keyboard->ReadKey() : kEnter;
}

void RedirectedConsole::Sleep(int milliseconds) {
  FlushStdout();
  SleepFor(milliseconds);
}

void RedirectedConsole::SetTitle(std::string_view) {}

void RedirectedConsole::SetCodePage(OutputCodePage page) {
  if (page == codePage) return;
  // A character left unfinished by the old code page shows as its bytes.
  if (translateText && decoder.Pending()) {
    const Utf8Decoder::Result rest = decoder.Flush();
    std::string shown;
    for (int i = 0; i < rest.loneCount; ++i) AppendGlyph(shown, Cp437Glyph(rest.loneBytes[i]));
    Queue(shown.data(), shown.size());
  }
  codePage = page;
}

std::string RedirectedConsole::Translate(const char* data, std::size_t length) {
  std::string shown;
  shown.reserve(length);
  for (std::size_t i = 0; i < length; ++i) {
    const auto byte = static_cast<std::uint8_t>(data[i]);
    if (codePage == OutputCodePage::Cp437) {
      AppendByteGlyph(shown, byte);
      continue;
    }
    const Utf8Decoder::Result result = decoder.Push(byte);
    for (int lone = 0; lone < result.loneCount; ++lone) {
      AppendGlyph(shown, Cp437Glyph(result.loneBytes[lone]));
    }
    if (!result.hasCharacter) continue;
    if (result.character < 0x80) {
      AppendByteGlyph(shown, static_cast<std::uint8_t>(result.character));
    } else {
      AppendGlyph(shown, IsSingleCellCharacter(result.character) ? result.character
                                                                 : kReplacementCharacter);
    }
  }
  return shown;
}

}  // namespace tintrove
