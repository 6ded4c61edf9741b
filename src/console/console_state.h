#pragma once
// The console layer's process-wide state: the cached output handle, whether
// the console was attached, and the message the break handler prints.
#include <cerrno>

#include "console/console.h"

namespace tintrove {

// Room for the break message: 256 characters plus the terminator.
inline constexpr int kBreakMessageLength = 256;

struct ConsoleState {
  ConsoleHandle outputHandle = nullptr;
  bool consoleAttached = false;
  char breakMessage[kBreakMessageLength + 1] = {};
  // The system error of the last failed console call, for ReportLastError.
  int lastError = 0;
};

ConsoleState& TheConsoleState();
void ResetConsoleState();

// The standard output handle: the console in use, or kInvalidHandle when the
// process has no standard output.
ConsoleHandle FetchStandardOutputHandle();
inline ConsoleHandle const kInvalidHandle = reinterpret_cast<ConsoleHandle>(-1);

}  // namespace tintrove
