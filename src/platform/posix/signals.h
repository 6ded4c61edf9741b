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
// beforehand, tcsetattr, and _exit.
#include <termios.h>

#include <cstddef>

namespace tintrove {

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
  PreparedBytes leaveSequence;    // written on the way out
  PreparedBytes suspendSequence;  // written before a suspend
  int keyboardFd = -1;            // -1: no keyboard mode to restore
  termios originalModes{};
  termios keyModes{};
};

// Console control events, numbered as the console numbers them.
inline constexpr int kCtrlCEvent = 0;
inline constexpr int kCtrlBreakEvent = 1;
inline constexpr int kCtrlCloseEvent = 2;
inline constexpr int kCtrlLogoffEvent = 5;
inline constexpr int kCtrlShutdownEvent = 6;

// Called from a signal handler: true when the event was handled and the
// process goes on. It may only do async-signal-safe work.
using ControlEventHandler = bool (*)(int event);

// Sets what the handlers restore. Signals are held off while it changes.
void SetTerminalRestoration(const TerminalRestoration& restoration);
// Registers the handlers; false when the system refused one. A null
// handler keeps the event handler already registered (none at first: every
// control signal then restores and ends the process).
bool InstallSignalHandlers(ControlEventHandler handler);
// Restores the terminal (modes, then the leave sequence) the first time it
// is called; later calls do nothing. Async-signal-safe.
void RestoreTerminalNow();
// Whether the terminal was resized / the process resumed since the last
// call; each resets its flag.
bool ConsumeResized();
bool ConsumeResumed();

}  // namespace tintrove
