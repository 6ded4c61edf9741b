#include "console/redirected_console.h"

#include <cerrno>

#include "console/output_failure.h"
#include "platform/key_codes.h"

namespace tintrove {

namespace {

// Standard output is collected up to this size before it is written, as a
// runtime's buffered stream would.
constexpr std::size_t kStdoutBufferSize = 64 * 1024;
using keycode::kEnter;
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
    std::string shown;
    text.Translate(data, length, shown);
    return Deliver(shown.data(), shown.size());
  }
  return Deliver(data, length);
}

void RedirectedConsole::WriteStdout(const char* data, std::size_t length) {
  if (translateText) {
    std::string shown;
    text.Translate(data, length, shown);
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
  // A character left unfinished by the old code page shows as its bytes.
  std::string shown;
  text.SetCodePage(page, shown);
  if (translateText) Queue(shown.data(), shown.size());
}

}  // namespace tintrove
