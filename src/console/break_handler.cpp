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
constexpr char kCtrlBreakText[] = "Ctrl+Break\n";

void WriteRaw(const char* data, std::size_t length) { breakOutput.WriteFromHandler(data, length); }

// The message is printed literally, never taken as a format.
void WriteBreakMessage() {
  const char* message = BreakMessageField();
  WriteRaw(message, strnlen(message, kBreakMessageLength));
}

}  // namespace

void SetBreakOutput(OutputFile output, const char* resetColourBytes) {
  breakOutput = output;
  resetColourLength = std::min(std::strlen(resetColourBytes), sizeof resetColour);
  std::memcpy(resetColour, resetColourBytes, resetColourLength);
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
        WriteRaw(kCtrlBreakText, sizeof kCtrlBreakText - 1);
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
