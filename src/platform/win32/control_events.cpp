// The console's control events through SetConsoleCtrlHandler. The system
// calls the routine on a thread of its own; an event the handler does not
// handle puts the console back as it was found before the system's default
// handling ends the process.
#include "platform/control_events.h"

#include <windows.h>

#include <atomic>

#include "platform/system_console.h"

namespace tintrove {

namespace {

std::atomic<ControlEventHandler> eventHandler{nullptr};

BOOL WINAPI OnControlEvent(DWORD event) {
  // Every event but Ctrl+C ends the process: the console is put back first,
  // so that a message the handler prints (Ctrl+Break's) shows in the
  // colours the console had before the program ran.
  if (event != CTRL_C_EVENT) RestoreSystemConsole();
  const ControlEventHandler handler = eventHandler.load();
  if (handler && handler(static_cast<int>(event))) return TRUE;
  RestoreSystemConsole();
  return FALSE;
}

LONG WINAPI OnCrash(EXCEPTION_POINTERS*) {
  RestoreSystemConsole();
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

bool InstallSignalHandlers(ControlEventHandler handler) {
  if (handler) eventHandler = handler;
  static bool registered = false;
  if (registered) return true;
  SetUnhandledExceptionFilter(OnCrash);
  registered = SetConsoleCtrlHandler(OnControlEvent, TRUE) != FALSE;
  return registered;
}

// The console tells of neither: a resized window is seen by the next
// screen-buffer query, and a console process is never suspended.
bool ConsumeResized() { return false; }
bool ConsumeResumed() { return false; }

}  // namespace tintrove
