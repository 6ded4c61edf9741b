// Chooses the console at start from what standard output is, and sets up
// leaving the terminal as it was found on every way out: return, exit(),
// an uncaught exception and the ending signals.
#include <cstdlib>
#include <exception>
#include <memory>

#include "console/break_handler.h"
#include "console/console.h"
#include "console/console_backend.h"
#include "console/console_state.h"
#include "console/redirected_console.h"
#include "console/terminal_console.h"
#include "platform/output_file.h"
#include "platform/terminal_session.h"
#include "vt/sequences.h"

namespace tintrove {

namespace {

// A terminal answers the cursor question at once; one that does not answer
// in this time never will.
constexpr int kCursorReportTimeout = 250;
// Used until the terminal tells its window size.
constexpr int kDefaultColumns = 80;
constexpr int kDefaultRows = 24;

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
      [&session](const char* data, std::size_t length) { session.Write(data, length); }, &session,
      kDefaultColumns, kDefaultRows);
  // The art is drawn where the shell left the cursor ("/NOCLS", echo mode),
  // so the model starts from the terminal's real cursor position.
  ScreenModel& model = console->Model();
  int column = 0;
  int row = 0;
  if (session.AskCursorPosition(kCursorReportTimeout, column, row) &&
      model.SetCursor(column - 1, row - 1)) {
    console->Painter().AssumeCursorAt(column - 1, row - 1);
  } else {
    // Unknown: start on a fresh last row so nothing on screen is overwritten.
    model.SetCursor(0, model.Rows() - 1);
    console->Painter().Append("\r\n");
  }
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
  SetBreakOutput(OutputFile::StandardOutput(), terminal ? vt::kBreakResetColour : "");
  // Never destroyed: the console stays in use until the process is gone,
  // for the exit handlers and for the signal that may end it at any time.
  ConsoleBackend* backend = nullptr;
  if (terminal) {
    backend = StartTerminalConsole(session).release();
  } else {
    backend = new RedirectedConsole(OutputFile::StandardOutput(), session.Keys());
  }
  new ScopedConsole(*backend);
  std::atexit(FlushAtExit);
  std::set_terminate(FlushAndAbort);
}

}  // namespace tintrove
