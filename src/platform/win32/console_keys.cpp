#include "platform/win32/console_keys.h"

#include <windows.h>

#include "platform/key_codes.h"
#include "text/cp437.h"

namespace tintrove {

namespace {

// The extended keys that have no character: the console's virtual key and
// the second code after kExtendedPrefix.
struct ExtendedKey {
  std::uint16_t virtualKey;
  int code;
};
constexpr ExtendedKey kExtendedKeys[] = {
    {VK_HOME, keycode::kHome},     {VK_UP, keycode::kUp},         {VK_PRIOR, keycode::kPageUp},
    {VK_LEFT, keycode::kLeft},     {VK_RIGHT, keycode::kRight},   {VK_END, keycode::kEnd},
    {VK_DOWN, keycode::kDown},     {VK_NEXT, keycode::kPageDown}, {VK_INSERT, keycode::kInsert},
    {VK_DELETE, keycode::kDelete}, {VK_F11, keycode::kF11},       {VK_F12, keycode::kF12},
};

int Pair(int prefix, int code, int codes[2]) {
  codes[0] = prefix;
  codes[1] = code;
  return 2;
}

}  // namespace

int CodeOfCharacter(char16_t character) {
  if (character < 0x80) return character;
  for (int byte = 0x80; byte < 0x100; ++byte) {
    if (Cp437Glyph(static_cast<std::uint8_t>(byte)) == character) return byte;
  }
  return '?';
}

int ConsoleKeyCodes(const ConsoleKeyEvent& event, int codes[2]) {
  if (!event.keyDown) return 0;
  if (event.virtualKey == VK_TAB && (event.controlState & SHIFT_PRESSED)) {
    return Pair(keycode::kFunctionPrefix, keycode::kShiftTab, codes);
  }
  if (event.virtualKey >= VK_F1 && event.virtualKey <= VK_F10) {
    return Pair(keycode::kFunctionPrefix, keycode::kF1 + (event.virtualKey - VK_F1), codes);
  }
  for (const ExtendedKey& key : kExtendedKeys) {
    if (key.virtualKey == event.virtualKey) return Pair(keycode::kExtendedPrefix, key.code, codes);
  }
  if (event.character == 0) return 0;
  codes[0] = CodeOfCharacter(event.character);
  return 1;
}

}  // namespace tintrove
