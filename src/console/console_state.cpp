#include "console/console_state.h"

#include <memory>

#include "console/console_backend.h"
#include "console/redirected_console.h"

namespace tintrove {

namespace {

ConsoleState state;
std::unique_ptr<ConsoleBackend> ownedConsole;
ConsoleBackend* activeConsole = nullptr;

}  // namespace

ConsoleState& TheConsoleState() { return state; }

void ResetConsoleState() { state = ConsoleState{}; }

ConsoleBackend& ActiveConsole() {
  if (!activeConsole) {
    ownedConsole = std::make_unique<RedirectedConsole>(1, nullptr);
    activeConsole = ownedConsole.get();
  }
  return *activeConsole;
}

void InstallConsole(std::unique_ptr<ConsoleBackend> console) {
  if (activeConsole) activeConsole->FlushStdout();
  activeConsole = console.get();
  ownedConsole = std::move(console);
  ResetConsoleState();
}

void InstallBorrowedConsole(ConsoleBackend* console) {
  if (activeConsole) activeConsole->FlushStdout();
  activeConsole = console;
  ownedConsole.reset();
  ResetConsoleState();
}

ConsoleHandle FetchStandardOutputHandle() {
  ConsoleBackend& console = ActiveConsole();
  return console.OutputValid() ? static_cast<ConsoleHandle>(&console) : kInvalidHandle;
}

}  // namespace tintrove
