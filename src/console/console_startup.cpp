// Chooses the console at start from what standard output is, and sets up
// leaving the terminal as it was found on every way out: return, exit(),
// an uncaught exception and the ending signals.
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <memory>

#include "console/break_handler.h"
#include "console/console.h"
#include "console/console_backend.h"
#include "console/console_state.h"
#include "console/output_failure.h"
#include "console/redirected_console.h"
#include "console/terminal_console.h"
#include "platform/output_file.h"
#include "platform/terminal_session.h"
#include "vt/sequences.h"

namespace tintrove {

namespace {

// A terminal answers the cursor question within a few milliseconds, even
// over a network; one that does not answer in this time is taken for a
// silent one and not asked again (a late answer is dropped when it comes).
constexpr int kCursorReportTimeout = 100;
// Used until the terminal tells its window size.
constexpr int kDefaultColumns = 80;
constexpr int kDefaultRows = 24;

// The terminal console in use, when standard output is a terminal.
TerminalConsole* terminalConsole = nullptr;

// Whatever console is in use, what it holds goes out before the process
// ends (the session then puts the terminal's modes and looks back).
void FlushAtExit() { StdoutFlush(); }

[[noreturn]] void FlushAndAbort() {
  StdoutFlush();
  // abort() raises SIGABRT, whose handler restores the terminal.
  std::abort();
}

std::unique_ptr<TerminalConsole> StartTerminalConsole(TerminalSession& session) {
  auto console = std::make_unique<TerminalConsole>(
      [&session](const char* data, std::size_t length) {
        if (OutputHasFailed()) return;
        if (!session.Write(data, length)) EndRunForFailedOutput(errno);
      },
      &session, kDefaultColumns, kDefaultRows);
  // Where the shell left the cursor is asked only by the runs that draw
  // there (StartAtShellCursor); the others start on a fresh last row or
  // clear the screen. The stage and the title push go out with the first
  // bytes.
  console->BeginAtUnknownCursor();
  console->Painter().Append(vt::kCleanStage);
  console->Painter().Append(vt::kPushTitle);
  return console;
}

}  // namespace

void ConsoleStartup() {
  static bool started = false;
  if (started) return;
  started = true;
  TerminalSequences sequences;
  sequences.leave = vt::kLeaveSequence;
  sequences.suspend = vt::kSuspendSequence;
  TerminalSession& session = TerminalSession::Begin(sequences);
  const bool terminal = session.OutputIsTerminal();
  SetBreakOutput(OutputFile::StandardOutput(), terminal ? vt::kBreakResetColour : "",
                 session.OutputLineEnd());
  SetErrorLineEnd(session.ErrorLineEnd());
  // Never destroyed: the console stays in use until the process is gone,
  // for the exit handlers and for the signal that may end it at any time.
  ConsoleBackend* backend = nullptr;
  if (terminal) {
    terminalConsole = StartTerminalConsole(session).release();
    backend = terminalConsole;
  } else {
    // A terminal that takes no control sequences still shows text: it is
    // translated for it as for any terminal.
    backend = new RedirectedConsole(OutputFile::StandardOutput(), session.Keys(),
                                    session.OutputIsTextTerminal());
  }
  new ScopedConsole(*backend);
  std::atexit(FlushAtExit);
  // Registered after the flush, so it runs before it: a write that fails
  // from here on is reported without a second exit.
  std::atexit(NoteProcessExiting);
  std::set_terminate(FlushAndAbort);
}

void StartAtShellCursor() {
  if (terminalConsole) terminalConsole->StartAtShellCursor(kCursorReportTimeout);
}

void SetTerminalColours(ColourDepth depth, bool vgaColours) {
  if (terminalConsole) terminalConsole->SetColourDepth(depth, vgaColours);
}

}  // namespace tintrove
