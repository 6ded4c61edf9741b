#pragma once
// The console in use: a Console installed for a scope. The operations of
// console.h that are not called on a Console act on the innermost installed
// one; with none installed they find no output handle and give their
// fallback values, and text written goes nowhere (nothing invents a
// writer).
//
// The break message stays one process-wide field: the signal handler that
// prints it cannot reach a console object safely.
#include <cerrno>
#include <optional>

#include "console/console.h"

namespace tintrove {

class ConsoleBackend;

// Room for the break message: 256 characters plus the terminator.
inline constexpr int kBreakMessageLength = 256;

// Installs a Console until the end of the scope, when the console that was
// in use before comes back. Scopes nest. Given a backend, the scope makes a
// fresh Console over it (no handle cached, not attached, as at process
// start); given a Console, it installs that one as it stands.
class ScopedConsole {
 public:
  explicit ScopedConsole(ConsoleBackend& backend);
  explicit ScopedConsole(Console& console);
  ~ScopedConsole();
  ScopedConsole(const ScopedConsole&) = delete;
  ScopedConsole& operator=(const ScopedConsole&) = delete;

 private:
  std::optional<Console> owned;
  Console& console;
  Console* previous;
};

namespace console_state_detail {
// The innermost installed console (ScopedConsole sets it).
inline Console* current = nullptr;
Console& Detached();
}  // namespace console_state_detail

// Inline, as the forwarding operations ask for it first.
inline Console& CurrentConsoleInline() {
  Console* const console = console_state_detail::current;
  return console ? *console : console_state_detail::Detached();
}

// The process-wide break message field (kBreakMessageLength + 1 bytes).
char* BreakMessageField();

// The standard output handle of `console`: the console itself, or
// kInvalidHandle when the process has no standard output.
ConsoleHandle FetchStandardOutputHandle(Console& console);
inline ConsoleHandle const kInvalidHandle = reinterpret_cast<ConsoleHandle>(-1);

}  // namespace tintrove
