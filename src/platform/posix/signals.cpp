#include "platform/posix/signals.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <iterator>

#include "platform/posix/fd_io.h"

namespace tintrove {

namespace {

TerminalRestoration restoration;
ControlEventHandler eventHandler = nullptr;
volatile sig_atomic_t restored = 0;
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t resumed = 0;

// In a handler the write waits a moment at most: a terminal that is only
// busy reading still gets the bytes, while one stopped with Ctrl+S, a link
// that stalled or a full pipe gets what fits, and the process ends at once
// all the same. On a normal way out every byte gets there.
void WritePrepared(const PreparedBytes& prepared, bool fromHandler) {
  if (fromHandler) {
    WriteWithin(HandlerDescriptorFor(restoration.outputFd), prepared.bytes, prepared.length,
                kHandlerWriteMilliseconds);
  } else {
    WriteAll(restoration.outputFd, prepared.bytes, prepared.length);
  }
}

// Modes first, then the looks, the first time only.
void Restore(bool fromHandler) {
  if (restored) return;
  restored = 1;
  if (restoration.keyboardFd >= 0) {
    tcsetattr(restoration.keyboardFd, TCSANOW, &restoration.originalModes);
  }
  WritePrepared(restoration.leaveSequence, fromHandler);
}

void RestoreFromHandler() { Restore(true); }

// Only as the terminal's foreground job: a job continued in the background
// (bg) would otherwise take echo away from the shell the user types into.
// (The handlers block SIGTTOU, so the terminal would not stop it.)
void ReenterKeyMode() {
  if (restoration.keyboardFd >= 0 && tcgetpgrp(restoration.keyboardFd) == getpgrp()) {
    tcsetattr(restoration.keyboardFd, TCSANOW, &restoration.keyModes);
  }
}

int EventOf(int signalNumber) {
  switch (signalNumber) {
    case SIGQUIT:
      return kCtrlBreakEvent;
    case SIGHUP:
      return kCtrlCloseEvent;
    default:
      return kCtrlShutdownEvent;
  }
}

void OnControlSignal(int signalNumber) {
  const int savedErrno = errno;
  if (eventHandler && eventHandler(EventOf(signalNumber))) {
    errno = savedErrno;
    return;
  }
  RestoreFromHandler();
  _exit(128 + signalNumber);
}

// Ctrl+C stops the program as it stops any other on POSIX: the terminal is
// put back, then the process ends by SIGINT itself, so that the shell sees
// it (130) and a shell loop around the program stops too. Nothing is
// written for it.
void OnInterrupt(int signalNumber) {
  RestoreFromHandler();
  signal(signalNumber, SIG_DFL);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, signalNumber);
  sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  raise(signalNumber);
  _exit(128 + signalNumber);  // only if the signal could not end the process
}

// A signal that ends the process with no console event behind it, such as
// SIGPIPE when the reader of a pipe has gone: the terminal is put back
// first, then the process ends as the signal's default would have it.
void OnEndingSignal(int signalNumber) {
  RestoreFromHandler();
  _exit(128 + signalNumber);
}

// Crashes (a fault, abort()) and the signals that others send to end a
// process with a core dump: the terminal is put back, then the signal goes
// on to what handled it before (the default, which ends the process and
// may dump core, or a sanitizer's report).
constexpr int kCrashSignals[] = {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGSYS, SIGTRAP};
struct sigaction crashPrevious[std::size(kCrashSignals)];

void OnCrashSignal(int signalNumber, siginfo_t* info, void*) {
  const int savedErrno = errno;
  RestoreFromHandler();
  for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) {
    if (kCrashSignals[i] == signalNumber) sigaction(signalNumber, &crashPrevious[i], nullptr);
  }
  // A fault happens again when the handler returns; a signal that was
  // sent (kill, raise, abort) is sent again, to be taken on return.
  if (info == nullptr || info->si_code <= 0) raise(signalNumber);
  errno = savedErrno;
}

bool InstallCrashHandlers() {
  bool ok = true;
  for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) {
    struct sigaction current {};
    if (sigaction(kCrashSignals[i], nullptr, &current) != 0) {
      ok = false;
      continue;
    }
    // Installed once: a second call must not take our own handler for the
    // one to pass the signal on to.
    if (current.sa_sigaction == OnCrashSignal || current.sa_handler == SIG_IGN) continue;
    crashPrevious[i] = current;
    struct sigaction action {};
    action.sa_sigaction = OnCrashSignal;
    sigfillset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO;
    ok = sigaction(kCrashSignals[i], &action, nullptr) == 0 && ok;
  }
  return ok;
}

void OnSuspend(int) {
  const int savedErrno = errno;
  if (restoration.keyboardFd >= 0) {
    tcsetattr(restoration.keyboardFd, TCSANOW, &restoration.originalModes);
  }
  WritePrepared(restoration.suspendSequence, true);
  // Stop the way the default action would, then carry on from here when
  // continued.
  signal(SIGTSTP, SIG_DFL);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  raise(SIGTSTP);
  // Continued (or never stopped, as in an orphaned process group): back to
  // the keyboard mode.
  if (!restored) ReenterKeyMode();
  resumed = 1;
  controlNoticePending = 1;
  struct sigaction action {};
  action.sa_handler = OnSuspend;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTSTP, &action, nullptr);
  errno = savedErrno;
}

void OnContinue(int) {
  const int savedErrno = errno;
  if (!restored) ReenterKeyMode();
  resumed = 1;
  controlNoticePending = 1;
  errno = savedErrno;
}

void OnResize(int) {
  resized = 1;
  controlNoticePending = 1;
}

bool Install(int signalNumber, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigfillset(&action.sa_mask);  // one handler at a time
  action.sa_flags = SA_RESTART;
  return sigaction(signalNumber, &action, nullptr) == 0;
}

// Handles a signal whose default ends the process, unless the process was
// started with the signal ignored (a parent's choice that stays).
bool InstallUnlessIgnored(int signalNumber, void (*handler)(int)) {
  struct sigaction current {};
  if (sigaction(signalNumber, nullptr, &current) != 0) return false;
  if (current.sa_handler == SIG_IGN) return true;
  return Install(signalNumber, handler);
}

}  // namespace

void PreparedBytes::Set(const char* text) {
  length = std::strlen(text);
  if (length > sizeof bytes) length = sizeof bytes;
  std::memcpy(bytes, text, length);
}

void SetTerminalRestoration(const TerminalRestoration& next) {
  sigset_t all;
  sigset_t previous;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &previous);
  restoration = next;
  restored = 0;
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

void SetWayOutSequences(const char* leave, const char* suspend) {
  sigset_t all;
  sigset_t previous;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &previous);
  restoration.leaveSequence.Set(leave);
  restoration.suspendSequence.Set(suspend);
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

bool InstallSignalHandlers(ControlEventHandler handler) {
  if (handler) eventHandler = handler;
  bool ok = true;
  for (int signalNumber : {SIGQUIT, SIGHUP, SIGTERM}) {
    ok = Install(signalNumber, OnControlSignal) && ok;
  }
  // Started with Ctrl+C ignored (in the background of a script, say), the
  // program keeps it ignored.
  ok = InstallUnlessIgnored(SIGINT, OnInterrupt) && ok;
  // Other signals whose default ends the process: a reader gone (SIGPIPE),
  // resource limits (SIGXFSZ, SIGXCPU), timers and user signals sent by
  // others.
  for (int signalNumber : {SIGPIPE, SIGXFSZ, SIGXCPU, SIGALRM, SIGUSR1, SIGUSR2}) {
    ok = InstallUnlessIgnored(signalNumber, OnEndingSignal) && ok;
  }
  ok = InstallCrashHandlers() && ok;
  ok = Install(SIGTSTP, OnSuspend) && ok;
  ok = Install(SIGCONT, OnContinue) && ok;
  ok = Install(SIGWINCH, OnResize) && ok;
  return ok;
}

void RestoreTerminalNow() { Restore(false); }

int HandlerDescriptorFor(int fd) {
  return fd == restoration.outputFd && restoration.handlerOutputFd >= 0
             ? restoration.handlerOutputFd
             : fd;
}

bool ConsumeResized() {
  if (!resized) return false;
  resized = 0;
  return true;
}

bool ConsumeResumed() {
  if (!resumed) return false;
  resumed = 0;
  return true;
}

}  // namespace tintrove
