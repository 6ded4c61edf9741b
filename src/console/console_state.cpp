#include "console/console_state.h"

#include "console/console_backend.h"

namespace tintrove {

namespace {

using console_state_detail::current;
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
  bool WriteHandle(const char*, std::size_t) override {
    errno = EBADF;
    return false;
  }
  void WriteStdout(const char*, std::size_t) override {}
  void FlushStdout() override {}
  bool KeyboardPresent() override { return false; }
  bool KeyPending() override { return false; }
  int ReadKey() override { return keycode::kEnter; }
  void Sleep(int) override {}
  void SetTitle(std::string_view) override {}
  void SetCodePage(OutputCodePage) override {}
};

}  // namespace

ScopedConsole::ScopedConsole(ConsoleBackend& backend) : console(backend), previous(current) {
  if (previous) previous->Backend().FlushStdout();
  current = &console;
}

ScopedConsole::~ScopedConsole() {
  console.Backend().FlushStdout();
  current = previous;
}

namespace console_state_detail {

ConsoleState& DetachedState() {
  static ConsoleState detached;
  // Nothing to attach to: the handle stays invalid until a console comes.
  detached = ConsoleState{};
  return detached;
}

ConsoleBackend& NoConsoleBackend() {
  static NoConsole none;
  return none;
}

}  // namespace console_state_detail

char* BreakMessageField() { return breakMessage; }

ConsoleHandle FetchStandardOutputHandle() {
  ConsoleBackend& backend = ActiveConsole();
  return backend.OutputValid() ? static_cast<ConsoleHandle>(&backend) : kInvalidHandle;
}

}  // namespace tintrove
