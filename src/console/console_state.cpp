/*
 * Keeps track of which Console is in use. Each ScopedConsole constructor flushes the previous
 * console's standard output before installing its own, and the destructor flushes its own before
 * restoring the previous one, so buffered text keeps its order across nested scopes. With none
 * installed, the operations fall to a detached Console over a backend that refuses every call.
 */
#include "console/console_state.h"

#include "console/console_backend.h"

namespace tintrove {

namespace {

using console_state_detail::current;
// Static storage, so the signal handler can print it without reaching any console object.
char breakMessage[kBreakMessageLength + 1] = {};

// What the operations talk to when no console is installed: no output
// handle, no screen, no keyboard; text and titles go nowhere.
class NoConsole : public ConsoleBackend {
 public:
  bool OutputValid() override { return false; }
  bool QueryScreen(ScreenInfo&) override { return false; }
  bool SetAttribute(std::uint16_t) override { return false; }
  bool SetCursorPosition(int, int) override { return false; }
  bool FillCharacters(std::uint8_t, long, int, int) override { return false; }
  bool FillAttributes(std::uint16_t, long, int, int) override { return false; }
  // EBADF lets SafeWriteFile's ReportLastError name a bad descriptor rather than a stale errno.
  bool WriteHandle(const char*, std::size_t) override {
    errno = EBADF;
    return false;
  }
  void WriteStdout(const char*, std::size_t) override {}
  void FlushStdout() override {}
  bool KeyboardPresent() override { return false; }
  bool KeyPending() override { return false; }
  // Enter at once, so no key wait blocks without a keyboard.
  int ReadKey() override { return keycode::kEnter; }
  void Sleep(int) override {}
  void SetTitle(std::string_view) override {}
  void SetCodePage(OutputCodePage) override {}
};

}  // namespace

ScopedConsole::ScopedConsole(ConsoleBackend& backend)
    : owned(std::in_place, backend), console(*owned), previous(current) {
  if (previous) previous->Backend().FlushStdout();
  current = &console;
}

ScopedConsole::ScopedConsole(Console& installed) : console(installed), previous(current) {
  if (previous) previous->Backend().FlushStdout();
  current = &console;
}

ScopedConsole::~ScopedConsole() {
  console.Backend().FlushStdout();
  current = previous;
}

namespace console_state_detail {

Console& Detached() {
  static NoConsole none;
  static Console detached(none);
  // Nothing to attach to: the state stays as at start.
  detached.State() = ConsoleState{};
  return detached;
}

}  // namespace console_state_detail

char* BreakMessageField() { return breakMessage; }

Console& CurrentConsole() { return CurrentConsoleInline(); }

ConsoleHandle FetchStandardOutputHandle(Console& console) {
  ConsoleBackend& backend = console.Backend();
  // The handle is the backend's own address.
  return backend.OutputValid() ? static_cast<ConsoleHandle>(&backend) : kInvalidHandle;
}

}  // namespace tintrove
