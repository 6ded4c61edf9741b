#include "console/break_handler.h"

#include <unistd.h>

#include <cstring>

#include "console/console.h"
#include "console/console_state.h"
#include "platform/signals.h"

namespace tintrove {

namespace {

int breakFd = 1;
PreparedBytes resetColour;
constexpr char kCtrlBreakText[] = "Ctrl+Break\n";

void WriteRaw(const char* data, std::size_t length) {
  while (length > 0) {
    const ssize_t written = write(breakFd, data, length);
    if (written <= 0) return;
    data += written;
    length -= static_cast<std::size_t>(written);
  }
}

// The message is printed literally, never taken as a format.
void WriteBreakMessage() {
  const char* message = TheConsoleState().breakMessage;
  WriteRaw(message, strnlen(message, kBreakMessageLength));
}

}  // namespace

void SetBreakOutput(int fd, const char* resetColourBytes) {
  breakFd = fd;
  resetColour.Set(resetColourBytes);
}

bool BreakHandler(int event) {
  const bool haveMessage = TheConsoleState().breakMessage[0] != '\0';
  switch (event) {
    case kCtrlCEvent:
      if (haveMessage) WriteBreakMessage();
      return true;
    case kCtrlBreakEvent:
      WriteRaw(resetColour.bytes, resetColour.length);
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
  char* field = TheConsoleState().breakMessage;
  std::memset(field, 0, kBreakMessageLength + 1);
  if (message && *message) std::strncpy(field, message, kBreakMessageLength);
  return InstallSignalHandlers(BreakHandler) ? -1 : 0;
}

}  // namespace tintrove
