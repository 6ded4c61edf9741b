#include "platform/posix/terminal_mode.h"

#include <unistd.h>

namespace tintrove {

termios KeyModeOf(const termios& modes) {
  termios keyMode = modes;
  keyMode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  // Ctrl+C and Ctrl+\ still raise their signals, but must not throw away
  // what the terminal has not shown yet: after Ctrl+C the run goes on, and
  // the screen has to hold everything painted before it.
  keyMode.c_lflag |= NOFLSH;
  keyMode.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR);
  keyMode.c_cc[VMIN] = 1;
  keyMode.c_cc[VTIME] = 0;
  return keyMode;
}

TerminalMode::TerminalMode(int fd) : fd(fd) { saved = tcgetattr(fd, &original) == 0; }

TerminalMode::~TerminalMode() { Restore(); }

void TerminalMode::EnterKeyMode() {
  if (!saved) return;
  const termios keyMode = KeyModeOf(original);
  entered = tcsetattr(fd, TCSANOW, &keyMode) == 0;
}

void TerminalMode::Restore() {
  if (!entered) return;
  tcsetattr(fd, TCSANOW, &original);
  entered = false;
}

}  // namespace tintrove
