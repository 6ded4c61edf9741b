#pragma once
// The console in use: a Console over a backend, installed for a scope. Every
// operation of console.h acts on the innermost installed console; with none
// installed the operations find no output handle and give their fallback
// values, and text written goes nowhere (nothing invents a writer).
//
// The break message stays one process-wide field: the signal handler that
// prints it cannot reach a console object safely.
#include <cerrno>

#include "console/console.h"

namespace tintrove {

class ConsoleBackend;

// Room for the break message: 256 characters plus the terminator.
inline constexpr int kBreakMessageLength = 256;

// The per-console state the operations keep: the cached output handle,
// whether the console was attached, and the system error of the last failed
// console call (for ReportLastError).
struct ConsoleState {
  ConsoleHandle outputHandle = nullptr;
  bool consoleAttached = false;
  int lastError = 0;
};

class Console {
 public:
  explicit Console(ConsoleBackend& backend) : backend(backend) {}
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  ConsoleBackend& Backend() { return backend; }
  ConsoleState& State() { return state; }

 private:
  ConsoleBackend& backend;
  ConsoleState state;
};

// Installs a fresh Console over `backend` (no handle cached, not attached,
// as at process start) until the end of the scope, when the console that
// was in use before comes back. Scopes nest.
class ScopedConsole {
 public:
  explicit ScopedConsole(ConsoleBackend& backend);
  ~ScopedConsole();
  ScopedConsole(const ScopedConsole&) = delete;
  ScopedConsole& operator=(const ScopedConsole&) = delete;

  Console& Get() { return console; }

 private:
  Console console;
  Console* previous;
};

namespace console_state_detail {
// The innermost installed console (ScopedConsole sets it).
inline Console* current = nullptr;
ConsoleState& DetachedState();
ConsoleBackend& NoConsoleBackend();
}  // namespace console_state_detail

// Inline, as every console operation asks for these first.
// The state of the console in use; with none installed, a state that never
// gets a usable handle.
inline ConsoleState& TheConsoleState() {
  Console* const console = console_state_detail::current;
  return console ? console->State() : console_state_detail::DetachedState();
}
// The console in use, or null when none is installed.
inline Console* CurrentConsole() { return console_state_detail::current; }
// Its backend; with none installed, a backend with no output, no screen
// and no keyboard, so that nothing is written and nothing can block.
inline ConsoleBackend& ActiveConsole() {
  Console* const console = console_state_detail::current;
  return console ? console->Backend() : console_state_detail::NoConsoleBackend();
}

// The process-wide break message field (kBreakMessageLength + 1 bytes).
char* BreakMessageField();

// The standard output handle: the console in use, or kInvalidHandle when
// there is none or the process has no standard output.
ConsoleHandle FetchStandardOutputHandle();
inline ConsoleHandle const kInvalidHandle = reinterpret_cast<ConsoleHandle>(-1);

}  // namespace tintrove
