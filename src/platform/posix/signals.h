#pragma once
// The process's signals, mapped onto the console's control events:
// SIGINT is Ctrl+C, SIGQUIT (Ctrl+\) is Ctrl+Break, SIGHUP and SIGTERM are
// the close and shutdown events. When the event handler does not handle an
// event, the terminal is restored and the process ends at once with 128 +
// the signal number. SIGTSTP and SIGCONT restore the terminal around a
// suspend and re-enter the keyboard mode; SIGWINCH notes a resize. A crash
// (SIGSEGV, SIGABRT, ...) restores the terminal and then ends the process
// as it would have without us.
//
// Everything the handlers do is async-signal-safe: writes of bytes prepared
// beforehand (waiting kHandlerWriteMilliseconds at most for the output),
// tcsetattr, and _exit.
#include <termios.h>

#include <cstddef>

#include "platform/control_events.h"

namespace tintrove {

// The most a handler waits for the output to take its bytes, so that the
// process still ends at once when the terminal is stopped.
inline constexpr int kHandlerWriteMilliseconds = 200;

// Room for a prepared escape sequence.
inline constexpr std::size_t kPreparedBytes = 64;

struct PreparedBytes {
  char bytes[kPreparedBytes] = {};
  std::size_t length = 0;
  void Set(const char* text);
};

// What it takes to leave the terminal as it was found, and to come back.
struct TerminalRestoration {
  int outputFd = 1;
  // The same output opened a second time, non-blocking, for the handlers'
  // writes (-1: none; they then write only what the output takes at once).
  // Its own open file: the flag never reaches the descriptor the program
  // and the shell share.
  int handlerOutputFd = -1;
  PreparedBytes leaveSequence;    // written on the way out
  PreparedBytes suspendSequence;  // written before a suspend
  int keyboardFd = -1;            // -1: no keyboard mode to restore
  termios originalModes{};
  termios keyModes{};
};

// Sets what the handlers restore. Signals are held off while it changes.
void SetTerminalRestoration(const TerminalRestoration& restoration);
// Changes only the bytes written on the way out and before a suspend.
// Signals are held off while they change.
void SetWayOutSequences(const char* leave, const char* suspend);
// Restores the terminal (modes, then the leave sequence) the first time it
// is called; later calls do nothing. For the way out of a normal exit: the
// leave sequence is written whole.
void RestoreTerminalNow();
// The descriptor a handler writes to for `fd`: the non-blocking twin of
// the output, when there is one. Async-signal-safe.
int HandlerDescriptorFor(int fd);

}  // namespace tintrove
