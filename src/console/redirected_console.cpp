#include "console/redirected_console.h"

#include "platform/key_codes.h"

namespace tintrove {

namespace {

// Standard output is collected up to this size before it is written, as a
// runtime's buffered stream would.
constexpr std::size_t kStdoutBufferSize = 64 * 1024;
using keycode::kEnter;

}  // namespace

RedirectedConsole::RedirectedConsole(OutputFile output, KeySource* keyboard)
    : output(output), keyboard(keyboard) {}

RedirectedConsole::~RedirectedConsole() { FlushStdout(); }

bool RedirectedConsole::OutputValid() { return output.Valid(); }

bool RedirectedConsole::QueryScreen(ScreenInfo&) { return false; }
bool RedirectedConsole::SetAttribute(std::uint16_t) { return false; }
bool RedirectedConsole::SetCursorPosition(int, int) { return false; }
bool RedirectedConsole::FillCharacters(std::uint8_t, long, int, int) { return false; }
bool RedirectedConsole::FillAttributes(std::uint16_t, long, int, int) { return false; }

bool RedirectedConsole::WriteHandle(const char* data, std::size_t length) {
  FlushStdout();
  ++handleWrites;
  return output.WriteAll(data, length);
}

void RedirectedConsole::WriteStdout(const char* data, std::size_t length) {
  // A text as long as the buffer goes out from where it is: a picture's
  // text run can be as large as the file, and a copy would double the
  // memory the program needs.
  if (length >= kStdoutBufferSize) {
    FlushStdout();
    output.WriteAll(data, length);
    return;
  }
  pending.append(data, length);
  if (pending.size() >= kStdoutBufferSize) FlushStdout();
}

void RedirectedConsole::FlushStdout() {
  if (pending.empty()) return;
  output.WriteAll(pending.data(), pending.size());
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
void RedirectedConsole::SetCodePage(OutputCodePage) {}

}  // namespace tintrove
