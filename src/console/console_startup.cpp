// Chooses the console at start from what standard output is, and sets up
// leaving the terminal as it was found on every way out.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "console/console.h"
#include "console/console_backend.h"
#include "console/redirected_console.h"
#include "platform/keyboard.h"

namespace tintrove {

namespace {

std::unique_ptr<Keyboard> keyboard;

void RestoreAtExit() { ActiveConsole().Restore(); }

}  // namespace

void ConsoleStartup() {
  static bool started = false;
  if (started) return;
  started = true;
  keyboard = Keyboard::OpenTerminal();
  InstallConsole(std::make_unique<RedirectedConsole>(STDOUT_FILENO, keyboard.get()));
  std::atexit(RestoreAtExit);
}

}  // namespace tintrove
