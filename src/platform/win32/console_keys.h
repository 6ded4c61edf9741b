#pragma once
// The console's key events as the key codes callers rely on: one code for
// an ordinary key, 224 then the key's own code for the cursor and paging
// keys, F11 and F12, 0 then 59-68 for F1-F10 and 0 then 15 for Shift+Tab,
// as the runtime's console key read gives them.
#include <cstdint>

namespace tintrove {

// What a KEY_EVENT_RECORD says, without the system's types in sight.
struct ConsoleKeyEvent {
  bool keyDown = true;
  std::uint16_t virtualKey = 0;
  char16_t character = 0;
  std::uint32_t controlState = 0;
};

// Fills `codes` with the key's codes and returns how many (0: the event
// gives no key, as a key release, a lone Shift or Ctrl, or a key the
// callers have no code for).
int ConsoleKeyCodes(const ConsoleKeyEvent& event, int codes[2]);

// The code of a character typed: itself below 0x80, its code page 437 byte
// where the code page has it, '?' otherwise.
int CodeOfCharacter(char16_t character);

}  // namespace tintrove
