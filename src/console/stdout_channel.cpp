// The standard-output channel: text runs, messages, prompts and the help.
// It goes to the console's backend, which keeps it in order with the
// console operations.
#include <cstdarg>
#include <cstdio>
#include <string>

#include "console/console.h"
#include "console/console_backend.h"
#include "console/console_state.h"

namespace tintrove {

namespace {

// Most formatted messages fit here; longer ones are formatted again into a
// heap string of the right size.
constexpr std::size_t kFormatBuffer = 1024;

void WriteFormatted(Console& console, const char* format, va_list arguments) {
  char buffer[kFormatBuffer];
  va_list again;
  va_copy(again, arguments);
  const int length = std::vsnprintf(buffer, sizeof buffer, format, arguments);
  if (length < 0) {
    va_end(again);
    return;
  }
  if (static_cast<std::size_t>(length) < sizeof buffer) {
    va_end(again);
    console.Write(buffer, static_cast<std::size_t>(length));
    return;
  }
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), format, again);
  va_end(again);
  console.Write(text.data(), static_cast<std::size_t>(length));
}

}  // namespace

void Console::Write(const char* data, std::size_t length) {
  if (data && length > 0) ChangingBackend().WriteStdout(data, length);
}

void Console::Printf(const char* format, ...) {
  if (!format) return;
  va_list arguments;
  va_start(arguments, format);
  WriteFormatted(*this, format, arguments);
  va_end(arguments);
}

void Console::PutChar(int c) {
  const char byte = static_cast<char>(c);
  Write(&byte, 1);
}

void Console::Flush() { ChangingBackend().FlushStdout(); }

void StdoutPrintf(const char* format, ...) {
  if (!format) return;
  va_list arguments;
  va_start(arguments, format);
  WriteFormatted(CurrentConsoleInline(), format, arguments);
  va_end(arguments);
}

void StdoutFlush() { CurrentConsoleInline().Flush(); }

}  // namespace tintrove
