// The start-up on Windows, in place of the terminal's: the console is the
// system's own when standard output is a console, the redirected one
// otherwise. The console's modes, title and attribute are put back on
// every way out: return, exit(), an uncaught exception, a crash and the
// control events that end the process.
#include <cstdlib>
#include <exception>

#include "console/break_handler.h"
#include "console/console.h"
#include "console/console_backend.h"
#include "console/console_state.h"
#include "console/win32/redirected_windows_output.h"
#include "console/win32/windows_console.h"
#include "platform/control_events.h"
#include "platform/output_file.h"
#include "platform/system_console.h"

namespace tintrove {

namespace {

// What the console holds goes out first, then its looks go back.
void RestoreAtExit() {
  StdoutFlush();
  RestoreSystemConsole();
}

[[noreturn]] void RestoreAndAbort() {
  RestoreAtExit();
  std::abort();
}

}  // namespace

void ConsoleStartup() {
  static bool started = false;
  if (started) return;
  started = true;
  SystemConsole* system = SystemConsole::OpenStandardOutput();
  // The console's colours are its attribute, not bytes in the output:
  // nothing is written to reset them; the control routine puts the
  // console back itself before the process ends.
  SetBreakOutput(OutputFile::StandardOutput(), "");
  InstallSignalHandlers(nullptr);
  // Never destroyed: the exit handlers and the control routine may use it
  // until the process is gone.
  ConsoleBackend* backend = nullptr;
  if (system) {
    backend = new WindowsConsole(*system, system->Keys());
  } else {
    // Into a file or a pipe the art's bytes go unchanged: they are written
    // to the handle itself (OutputFile), never through the runtime's text
    // stream, whose LF to CR LF translation would make its CR LF CR CR LF.
    backend = new RedirectedWindowsOutput(OutputFile::StandardOutput(), SystemConsoleKeys());
  }
  new ScopedConsole(*backend);
  std::atexit(RestoreAtExit);
  std::set_terminate(RestoreAndAbort);
}

// The console's own cursor is where the shell left it, and every query
// reads it: there is nothing to ask.
void StartAtShellCursor() {}

// The console's legacy attributes hold sixteen colours and no more.
void SetTerminalColours(ColourDepth /*depth*/, bool /*vgaColours*/) {}

}  // namespace tintrove
