#pragma once
// The console's control events (Ctrl+C, Ctrl+Break, close, logoff,
// shutdown) as the system delivers them, and the notices of a resize and
// of a resume after a suspend. On POSIX signals deliver them: SIGINT is
// Ctrl+C, SIGQUIT (Ctrl+\) Ctrl+Break, SIGHUP and SIGTERM the close and
// shutdown events. An event the handler does not handle restores the
// terminal and ends the process at once.
#include <csignal>

namespace tintrove {

// Numbered as the console numbers them.
inline constexpr int kCtrlCEvent = 0;
inline constexpr int kCtrlBreakEvent = 1;
inline constexpr int kCtrlCloseEvent = 2;
inline constexpr int kCtrlLogoffEvent = 5;
inline constexpr int kCtrlShutdownEvent = 6;

// Called from a signal handler or the system's handler thread: true when
// the event was handled and the process goes on. It may only do
// async-signal-safe work.
using ControlEventHandler = bool (*)(int event);

// Registers the handlers; false when the system refused one. A null
// handler keeps the event handler already registered (none at first:
// every control event then restores and ends the process).
bool InstallSignalHandlers(ControlEventHandler handler);

// Whether the window was resized / the process resumed since the last
// call; each resets its flag.
bool ConsumeResized();
bool ConsumeResumed();

// Raised with either flag by the handlers, so that the console, which looks
// before every query and write, pays one load while nothing happened. It
// is cleared before the flags are consumed: a notice that comes meanwhile
// raises it again and is taken at the next look.
inline volatile std::sig_atomic_t controlNoticePending = 0;
inline bool TakeControlNotice() {
  if (!controlNoticePending) return false;
  controlNoticePending = 0;
  return true;
}

}  // namespace tintrove
