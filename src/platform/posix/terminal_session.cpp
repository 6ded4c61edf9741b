// The POSIX terminal session: standard output a terminal unless TERM says
// it takes no control sequences, keys from the terminal (standard input or
// /dev/tty) only when standard output is a terminal, the keyboard mode
// entered at start, and the handlers that put the modes and looks back on
// every way out.
#include "platform/terminal_session.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/posix/cursor_report.h"
#include "platform/posix/fd_io.h"
#include "platform/posix/keyboard.h"
#include "platform/posix/signals.h"
#include "platform/posix/terminal_mode.h"

namespace tintrove {

namespace {

// Whether a refused give-back of typed input is reported (the quiet switch
// turns it off).
bool reportLostTypeAhead = true;

// A terminal whose TERM says it takes no control sequences.
bool TermTakesSequences() {
  const char* term = std::getenv("TERM");
  return term != nullptr && term[0] != '\0' && std::strcmp(term, "dumb") != 0;
}

// A standard descriptor the process was started without (`>&-`) is given
// a stand-in opened for reading only: writes to it fail (EBADF) as they
// would have, and no file the program opens can take its number and
// receive its output.
void ReserveClosedStandardDescriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1) continue;
    const int standIn = open("/dev/null", O_RDONLY | O_NOCTTY);
    if (standIn >= 0 && standIn != fd) {
      dup2(standIn, fd);
      close(standIn);
    }
  }
}

// The output opened again, non-blocking, for the signal handlers' writes:
// for a terminal or a pipe, where a write can wait for a reader. A
// regular file never makes a write wait (and a second open of it would
// write at its own offset).
int OpenHandlerOutput(int fd) {
  struct stat status;
  if (fstat(fd, &status) != 0 || S_ISREG(status.st_mode)) return -1;
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  return open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

constexpr const char* kCrLf = "\r\n";

// Whether two descriptors are the same terminal, whose modes are one.
bool SameTerminal(int a, int b) {
  struct stat first;
  struct stat second;
  return isatty(a) && isatty(b) && fstat(a, &first) == 0 && fstat(b, &second) == 0 &&
         first.st_rdev == second.st_rdev;
}

// Bytes waiting in the terminal's input, not yet read.
int BytesWaiting(int fd) {
  int count = 0;
  return ioctl(fd, FIONREAD, &count) == 0 ? count : 0;
}

// TIOCSTI: bytes put into the terminal's input as if typed. Systems may
// refuse it (Linux with dev.tty.legacy_tiocsti=0, or a sandbox): the bytes
// are then lost, and the user is told how many (never what they were: a
// password typed ahead is no business of a message).
void GiveBackToTerminal(int fd, const std::string& bytes) {
  std::size_t given = 0;
  while (given < bytes.size() && ioctl(fd, TIOCSTI, &bytes[given]) == 0) ++given;
  if (given == bytes.size() || !reportLostTypeAhead) return;
  const std::string line = "tintrove: " + std::to_string(bytes.size() - given) +
                           " typed bytes could not be given back to the shell: this system "
                           "does not let a program put input back into its terminal\n";
  WriteAll(STDERR_FILENO, line.data(), line.size());
}

class PosixTerminalSession;
PosixTerminalSession* current = nullptr;

class PosixTerminalSession : public TerminalSession {
 public:
  explicit PosixTerminalSession(const TerminalSequences& sequences) {
    ReserveClosedStandardDescriptors();
    outputTty = isatty(STDOUT_FILENO) != 0;
    terminal = outputTty && TermTakesSequences();
    // The keyboard goes with the screen: with standard output a file or a
    // pipe, a pager or another program may own the terminal and its modes.
    if (outputTty) keyboard = Keyboard::OpenTerminal();
    if (keyboard) {
      mode = std::make_unique<TerminalMode>(keyboard->Fd());
      keyboard->SetMode(mode.get());
      // The painter sends every CR it needs: the terminal's output
      // processing only costs time (a pass over every byte in the kernel).
      // It goes with the keyboard mode, on the one terminal both are.
      if (terminal && SameTerminal(keyboard->Fd(), STDOUT_FILENO)) {
        mode->ClearOutputProcessing();
        outputLineEnd = kCrLf;
        if (SameTerminal(STDERR_FILENO, STDOUT_FILENO)) errorLineEnd = kCrLf;
      }
    }
    PrepareRestoration(sequences);
    // The handlers come before the keyboard mode: from the moment the
    // modes change, a signal (one in the wait for the cursor report, say)
    // has to put them back.
    InstallSignalHandlers(nullptr);
    if (mode) mode->EnterKeyMode();
    current = this;
    std::atexit(LeaveAtExit);
  }

  bool OutputIsTerminal() const override { return terminal; }
  bool OutputIsTextTerminal() const override { return outputTty && !terminal; }
  bool ScrollsInRegions() const override {
    const char* term = std::getenv("TERM");
    return term == nullptr || std::strncmp(term, "linux", 5) != 0;
  }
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
    // A terminal that left a question unanswered is not asked again, and
    // none is asked while typed input waits: the answer would come behind
    // it, and the keys are the user's.
    if (!keyboard || silent || BytesWaiting(keyboard->Fd()) > 0) return false;
    const CursorReport report =
        tintrove::AskCursorPosition(STDOUT_FILENO, keyboard->Fd(), timeoutMilliseconds);
    if (!report.otherBytes.empty()) keyboard->Unread(report.otherBytes);
    if (!report.found) {
      // A late answer that comes while the program runs is dropped.
      keyboard->ExpectCursorReport();
      silent = true;
    }
    column = report.column;
    row = report.row;
    return report.found;
  }

  bool Write(const char* data, std::size_t length) override {
    return WriteAll(STDOUT_FILENO, data, length);
  }

  void UseSequences(const TerminalSequences& sequences) override {
    if (terminal) SetWayOutSequences(sequences.leave, sequences.suspend);
  }

  const char* OutputLineEnd() const override { return outputLineEnd; }
  const char* ErrorLineEnd() const override { return errorLineEnd; }

 private:
  void PrepareRestoration(const TerminalSequences& sequences) {
    TerminalRestoration restoration;
    restoration.outputFd = STDOUT_FILENO;
    restoration.handlerOutputFd = OpenHandlerOutput(STDOUT_FILENO);
    if (terminal) {
      restoration.leaveSequence.Set(sequences.leave);
      restoration.suspendSequence.Set(sequences.suspend);
    }
    if (mode && mode->Saved()) {
      restoration.keyboardFd = keyboard->Fd();
      restoration.originalModes = mode->Original();
      restoration.keyModes = mode->AppliedModeOf(mode->Original());
    }
    SetTerminalRestoration(restoration);
  }

  // The way out of a normal exit: a cursor report that has come by now is
  // dropped (a silent terminal is not waited for), the terminal is put
  // back, and what was typed ahead and never read goes back to the
  // terminal's input for the shell.
  static void LeaveAtExit() {
    PosixTerminalSession* session = current;
    if (session && session->keyboard && session->keyboard->CursorReportDue()) {
      session->keyboard->AwaitCursorReports(0);
    }
    RestoreTerminalNow();
    if (session && session->keyboard) {
      const std::string typedAhead = session->keyboard->TakeUnreadBytes();
      if (!typedAhead.empty()) GiveBackToTerminal(session->keyboard->Fd(), typedAhead);
    }
  }

  bool outputTty = false;
  bool terminal = false;
  const char* outputLineEnd = "\n";
  const char* errorLineEnd = "\n";
  std::unique_ptr<Keyboard> keyboard;
  std::unique_ptr<TerminalMode> mode;
  // A cursor question went unanswered: none is asked again.
  bool silent = false;
};

}  // namespace

void TerminalSession::ReportLostTypeAhead(bool report) { reportLostTypeAhead = report; }

TerminalSession& TerminalSession::Begin(const TerminalSequences& sequences) {
  // Never destroyed: the handlers and the exit-time restoration use it
  // until the process is gone.
  static TerminalSession* session = new PosixTerminalSession(sequences);
  return *session;
}

}  // namespace tintrove
