// Chooses the console at start from what standard output is, enters the
// keyboard mode, and sets up leaving the terminal as it was found on every
// way out: return, exit(), an uncaught exception and the ending signals.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>

#include "console/break_handler.h"
#include "console/console.h"
#include "console/console_backend.h"
#include "console/redirected_console.h"
#include "console/terminal_console.h"
#include "platform/cursor_report.h"
#include "platform/fd_io.h"
#include "platform/keyboard.h"
#include "platform/signals.h"
#include "platform/terminal_mode.h"

namespace tintrove {

namespace {

// A terminal answers the cursor question at once; one that does not answer
// in this time never will.
constexpr int kCursorReportTimeout = 250;
// Used until the terminal tells its window size.
constexpr int kDefaultColumns = 80;
constexpr int kDefaultRows = 24;

constexpr char kPushTitle[] = "\x1b[22;0t";
// Colours back to the terminal's own, cursor visible, the user's title back.
// CAN first: a signal can cut a write of ours in the middle of an escape
// sequence, a title string or a UTF-8 character, and CAN ends it so that
// the terminal takes what follows as meant.
constexpr char kLeaveSequence[] = "\x18\x1b[0m\x1b[?25h\x1b[23;0t";
constexpr char kSuspendSequence[] = "\x18\x1b[0m\x1b[?25h";
// CAN first: a signal can arrive in the middle of an escape sequence of
// ours, and CAN ends it so that what follows is shown as meant.
constexpr char kBreakResetColour[] = "\x18\x1b[0;37;40m";

std::unique_ptr<Keyboard> keyboard;
std::unique_ptr<TerminalMode> terminalMode;

bool OutputIsTerminal() {
  if (!isatty(STDOUT_FILENO)) return false;
  const char* term = std::getenv("TERM");
  return !(term && std::strcmp(term, "dumb") == 0);
}

// Whatever console is in use, the terminal's modes and looks go back.
void RestoreAtExit() {
  ActiveConsole().FlushStdout();
  RestoreTerminalNow();
}

[[noreturn]] void RestoreOnTerminate() {
  RestoreAtExit();
  std::abort();
}

void PrepareRestoration(bool terminal) {
  TerminalRestoration restoration;
  restoration.outputFd = STDOUT_FILENO;
  if (terminal) {
    restoration.leaveSequence.Set(kLeaveSequence);
    restoration.suspendSequence.Set(kSuspendSequence);
  }
  if (terminalMode && terminalMode->Saved()) {
    restoration.keyboardFd = keyboard->Fd();
    restoration.originalModes = terminalMode->Original();
    restoration.keyModes = KeyModeOf(terminalMode->Original());
  }
  SetTerminalRestoration(restoration);
  SetBreakOutput(STDOUT_FILENO, terminal ? kBreakResetColour : "");
}

void WriteToTerminal(const char* data, std::size_t length) {
  WriteAll(STDOUT_FILENO, data, length);
}

std::unique_ptr<TerminalConsole> StartTerminalConsole() {
  auto console = std::make_unique<TerminalConsole>(WriteToTerminal, STDOUT_FILENO, kDefaultColumns,
                                                   kDefaultRows, keyboard.get());
  // The art is drawn where the shell left the cursor ("/NOCLS", echo mode),
  // so the model starts from the terminal's real cursor position.
  ScreenModel& model = console->Model();
  CursorReport report;
  if (keyboard) report = AskCursorPosition(STDOUT_FILENO, keyboard->Fd(), kCursorReportTimeout);
  if (keyboard && !report.otherBytes.empty()) keyboard->Unread(report.otherBytes);
  if (report.found && model.SetCursor(report.column - 1, report.row - 1)) {
    console->Painter().AssumeCursorAt(report.column - 1, report.row - 1);
  } else {
    // Unknown: start on a fresh last row so nothing on screen is overwritten.
    model.SetCursor(0, model.Rows() - 1);
    console->Painter().Append("\r\n");
  }
  console->Painter().Append(kPushTitle);
  return console;
}

}  // namespace

void ConsoleStartup() {
  static bool started = false;
  if (started) return;
  started = true;
  keyboard = Keyboard::OpenTerminal();
  if (keyboard) terminalMode = std::make_unique<TerminalMode>(keyboard->Fd());
  const bool terminal = OutputIsTerminal();
  PrepareRestoration(terminal);
  // The handlers come before the keyboard mode: from the moment the modes
  // change, a signal (one in the wait for the cursor report, say) has to
  // put them back.
  InstallSignalHandlers(nullptr);
  if (terminalMode) terminalMode->EnterKeyMode();
  if (terminal) {
    InstallConsole(StartTerminalConsole());
  } else {
    InstallConsole(std::make_unique<RedirectedConsole>(STDOUT_FILENO, keyboard.get()));
  }
  std::atexit(RestoreAtExit);
  std::set_terminate(RestoreOnTerminate);
}

}  // namespace tintrove
