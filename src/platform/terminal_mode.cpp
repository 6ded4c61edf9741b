#include "platform/terminal_mode.h"

#include <unistd.h>

namespace tintrove {

termios KeyModeOf(const termios& modes) {
  termios keyMode = modes;
  keyMode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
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
