#include "platform/posix/terminal_mode.h"

#include <unistd.h>

namespace tintrove {

namespace {

constexpr tcflag_t kKeyModeOffLocal = ICANON | ECHO;
constexpr tcflag_t kKeyModeOffInput = ICRNL | INLCR | IGNCR;

}  // namespace

termios KeyModeOf(const termios& modes) {
  termios keyMode = modes;
  keyMode.c_lflag &= ~kKeyModeOffLocal;
  // Ctrl+C and Ctrl+\ still raise their signals, but must not throw away
  // what the terminal has not shown yet: after Ctrl+C the run goes on, and
  // the screen has to hold everything painted before it.
  keyMode.c_lflag |= NOFLSH;
  keyMode.c_iflag &= ~kKeyModeOffInput;
  keyMode.c_cc[VMIN] = 1;
  keyMode.c_cc[VTIME] = 0;
  return keyMode;
}

bool IsKeyMode(const termios& modes) {
  return (modes.c_lflag & kKeyModeOffLocal) == 0 && (modes.c_lflag & NOFLSH) != 0 &&
         (modes.c_iflag & kKeyModeOffInput) == 0 && modes.c_cc[VMIN] == 1 && modes.c_cc[VTIME] == 0;
}

TerminalMode::TerminalMode(int fd) : fd(fd) { saved = tcgetattr(fd, &original) == 0; }

TerminalMode::~TerminalMode() { Restore(); }

termios TerminalMode::AppliedModeOf(const termios& modes) const {
  termios applied = KeyModeOf(modes);
  if (paintsOutput) applied.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  return applied;
}

void TerminalMode::EnterKeyMode() {
  if (!saved) return;
  const termios keyMode = AppliedModeOf(original);
  entered = tcsetattr(fd, TCSANOW, &keyMode) == 0;
}

void TerminalMode::EnsureKeyMode() {
  if (!entered) return;
  // Only as the terminal's foreground job: in the background the terminal
  // belongs to the shell or to another job.
  if (tcgetpgrp(fd) != getpgrp()) return;
  termios current{};
  if (tcgetattr(fd, &current) != 0 || IsKeyMode(current)) return;
  // Someone changed the modes under the program (a job put in the
  // background and brought back with fg gets no SIGCONT, and the shell
  // has its own modes in force): take the keyboard mode back, keeping
  // whatever else was changed.
  const termios keyMode = AppliedModeOf(current);
  tcsetattr(fd, TCSANOW, &keyMode);
}

void TerminalMode::Restore() {
  if (!entered) return;
  tcsetattr(fd, TCSANOW, &original);
  entered = false;
}

}  // namespace tintrove
