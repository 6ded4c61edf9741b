#include "console/break_handler.h"

#include <algorithm>
#include <cstring>

#include "console/console.h"
#include "console/console_state.h"
#include "platform/control_events.h"

namespace tintrove {

namespace {

OutputFile breakOutput = OutputFile::StandardOutput();
// Prepared before any signal can come: the handler only writes it.
char resetColour[64] = {};
std::size_t resetColourLength = 0;
// "\n" or "\r\n" (see SetBreakOutput).
char lineEnd[3] = "\n";
std::size_t lineEndLength = 1;
constexpr char kCtrlBreakText[] = "Ctrl+Break";

void WriteRaw(const char* data, std::size_t length) { breakOutput.WriteFromHandler(data, length); }

// Writes the text with each LF as the output's line end.
void WriteLines(const char* text, std::size_t length) {
  const char* const end = text + length;
  while (text < end) {
    const char* const feed = static_cast<const char*>(std::memchr(text, '\n', end - text));
    const char* const stop = feed ? feed : end;
    WriteRaw(text, static_cast<std::size_t>(stop - text));
    if (!feed) return;
    WriteRaw(lineEnd, lineEndLength);
    text = feed + 1;
  }
}

// The message is printed literally, never taken as a format.
void WriteBreakMessage() {
  const char* message = BreakMessageField();
  WriteLines(message, strnlen(message, kBreakMessageLength));
}

}  // namespace

void SetBreakOutput(OutputFile output, const char* resetColourBytes, const char* lineEndBytes) {
  breakOutput = output;
  lineEndLength = std::min(std::strlen(lineEndBytes), sizeof lineEnd - 1);
  std::memcpy(lineEnd, lineEndBytes, lineEndLength);
  resetColourLength = std::min(std::strlen(resetColourBytes), sizeof resetColour);
  std::memcpy(resetColour, resetColourBytes, resetColourLength);
}

void SetBreakResetColour(const char* resetColourBytes) {
  if (resetColourLength == 0) return;
  // Written from a handler at any moment: the new bytes are put in place
  // before the length says how many there are, and a shorter length is
  // set first.
  const std::size_t length = std::min(std::strlen(resetColourBytes), sizeof resetColour);
  resetColourLength = std::min(resetColourLength, length);
  std::memcpy(resetColour, resetColourBytes, length);
  resetColourLength = length;
}

bool BreakHandler(int event) {
  const bool haveMessage = BreakMessageField()[0] != '\0';
  switch (event) {
    case kCtrlCEvent:
      if (haveMessage) WriteBreakMessage();
      return true;
    case kCtrlBreakEvent:
      WriteRaw(resetColour, resetColourLength);
      if (haveMessage) {
        WriteBreakMessage();
      } else {
        // On a terminal the line starts a line of its own, never after
        // the text the cursor stands in (a file gets no empty line).
        if (resetColourLength > 0) WriteRaw(lineEnd, lineEndLength);
        WriteRaw(kCtrlBreakText, sizeof kCtrlBreakText - 1);
        WriteRaw(lineEnd, lineEndLength);
      }
      return false;
    default:
      // Close, logoff and shutdown (SIGHUP, SIGTERM) end the process at
      // once: nothing waits for a window that is already going away.
      return false;
  }
}

int InstallBreakHandler(const char* message) {
  char* field = BreakMessageField();
  std::memset(field, 0, kBreakMessageLength + 1);
  if (message && *message) std::strncpy(field, message, kBreakMessageLength);
  return InstallSignalHandlers(BreakHandler) ? -1 : 0;
}

}  // namespace tintrove
