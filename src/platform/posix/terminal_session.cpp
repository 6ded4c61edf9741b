// The POSIX terminal session: standard output a terminal unless TERM says
// it takes no control sequences, keys from the terminal (standard input or
// /dev/tty), the keyboard mode entered at start, and the handlers that put
// the modes and looks back on every way out.
#include "platform/terminal_session.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/posix/cursor_report.h"
#include "platform/posix/fd_io.h"
#include "platform/posix/keyboard.h"
#include "platform/posix/signals.h"
#include "platform/posix/terminal_mode.h"

namespace tintrove {

namespace {

bool StandardOutputIsTerminal() {
  if (!isatty(STDOUT_FILENO)) return false;
  const char* term = std::getenv("TERM");
  return !(term && std::strcmp(term, "dumb") == 0);
}

class PosixTerminalSession : public TerminalSession {
 public:
  explicit PosixTerminalSession(const TerminalSequences& sequences)
      : terminal(StandardOutputIsTerminal()), keyboard(Keyboard::OpenTerminal()) {
    if (keyboard) mode = std::make_unique<TerminalMode>(keyboard->Fd());
    PrepareRestoration(sequences);
    // The handlers come before the keyboard mode: from the moment the
    // modes change, a signal (one in the wait for the cursor report, say)
    // has to put them back.
    InstallSignalHandlers(nullptr);
    if (mode) mode->EnterKeyMode();
    std::atexit(RestoreTerminalNow);
  }

  bool OutputIsTerminal() const override { return terminal; }
  KeySource* Keys() override { return keyboard.get(); }

  bool WindowSize(int& columns, int& rows) override {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
      return false;
    }
    columns = size.ws_col;
    rows = size.ws_row;
    return true;
  }

  bool AskCursorPosition(int timeoutMilliseconds, int& column, int& row) override {
    if (!keyboard) return false;
    const CursorReport report = tintrove::AskCursorPosition(STDOUT_FILENO, keyboard->Fd(),
                                                            timeoutMilliseconds);
    if (!report.otherBytes.empty()) keyboard->Unread(report.otherBytes);
    column = report.column;
    row = report.row;
    return report.found;
  }

  void Write(const char* data, std::size_t length) override {
    WriteAll(STDOUT_FILENO, data, length);
  }

 private:
  void PrepareRestoration(const TerminalSequences& sequences) {
    TerminalRestoration restoration;
    restoration.outputFd = STDOUT_FILENO;
    if (terminal) {
      restoration.leaveSequence.Set(sequences.leave);
      restoration.suspendSequence.Set(sequences.suspend);
    }
    if (mode && mode->Saved()) {
      restoration.keyboardFd = keyboard->Fd();
      restoration.originalModes = mode->Original();
      restoration.keyModes = KeyModeOf(mode->Original());
    }
    SetTerminalRestoration(restoration);
  }

  bool terminal;
  std::unique_ptr<Keyboard> keyboard;
  std::unique_ptr<TerminalMode> mode;
};

}  // namespace

TerminalSession& TerminalSession::Begin(const TerminalSequences& sequences) {
  // Never destroyed: the handlers and the exit-time restoration use it
  // until the process is gone.
  static TerminalSession* session = new PosixTerminalSession(sequences);
  return *session;
}

}  // namespace tintrove
