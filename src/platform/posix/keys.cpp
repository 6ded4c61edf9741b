#include "platform/posix/keys.h"

#include "platform/key_codes.h"

namespace tintrove {

namespace {

// Bytes as the terminal sends them.
constexpr std::uint8_t kEscape = 0x1B;
constexpr std::uint8_t kDelete = 0x7F;

using keycode::kDown;
using keycode::kEnd;
using keycode::kF1;
using keycode::kF11;
using keycode::kF12;
using keycode::kHome;
using keycode::kInsert;
using keycode::kLeft;
using keycode::kPageDown;
using keycode::kPageUp;
using keycode::kRight;
using keycode::kShiftTab;
using keycode::kUp;
// Codes as the callers receive them.
constexpr int kBackspaceCode = keycode::kBackspace;
constexpr int kEnterCode = keycode::kEnter;
constexpr int kExtended = keycode::kExtendedPrefix;
constexpr int kFunction = keycode::kFunctionPrefix;
constexpr int kDeleteKey = keycode::kDelete;
// A sequence longer than this is not a key: it is dropped, so that a stray
// ESC [ followed by typing cannot swallow the keyboard.
constexpr std::size_t kLongestSequence = 32;

DecodedKey Key(int length, int first, int second) {
  DecodedKey key;
  key.status = DecodedKey::Status::kKey;
  key.length = length;
  key.codes[0] = first;
  key.codes[1] = second;
  key.codeCount = 2;
  return key;
}

DecodedKey Single(int length, int code) {
  DecodedKey key = Key(length, code, 0);
  key.codeCount = 1;
  return key;
}

DecodedKey Ignored(int length) {
  DecodedKey key;
  key.status = DecodedKey::Status::kIgnored;
  key.length = length;
  return key;
}

DecodedKey Incomplete() { return DecodedKey{}; }

// The final letter of ESC [ ... or ESC O ..., as used by xterm for the
// cursor keys, Home/End and F1-F4. rxvt marks Shift+arrow (ESC [ a-d) and
// Ctrl+arrow (ESC O a-d) with the lower-case letters.
int LetterKey(std::uint8_t letter, int& prefix) {
  prefix = kExtended;
  switch (letter) {
    case 'A':
    case 'a':
      return kUp;
    case 'B':
    case 'b':
      return kDown;
    case 'C':
    case 'c':
      return kRight;
    case 'D':
    case 'd':
      return kLeft;
    case 'H':
      return kHome;
    case 'F':
      return kEnd;
    case 'E':
      return -1;  // keypad 5 without NumLock: no key
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      prefix = kFunction;
      return kF1 + (letter - 'P');
    case 'Z':
      prefix = kFunction;
      return kShiftTab;
    default:
      return -1;
  }
}

// ESC [ n ~ (VT220), and rxvt's ESC [ n ^ / $ / @ for the same keys with
// Ctrl, Shift or both.
int NumberedKey(int number, int& prefix) {
  prefix = kExtended;
  switch (number) {
    case 1:
    case 7:
      return kHome;
    case 2:
      return kInsert;
    case 3:
      return kDeleteKey;
    case 4:
    case 8:
      return kEnd;
    case 5:
      return kPageUp;
    case 6:
      return kPageDown;
    case 23:
      return kF11;
    case 24:
      return kF12;
    default:
      break;
  }
  prefix = kFunction;
  if (number >= 11 && number <= 15) return kF1 + (number - 11);
  if (number >= 17 && number <= 21) return kF1 + 5 + (number - 17);
  return -1;
}

DecodedKey FromCode(int length, int prefix, int code) {
  return code < 0 ? Ignored(length) : Key(length, prefix, code);
}

bool IsFinal(std::uint8_t byte) { return byte >= 0x40 && byte <= 0x7E; }

// ESC [ params final. `bytes` starts at ESC.
DecodedKey DecodeCsi(const std::uint8_t* bytes, std::size_t length) {
  // The Linux console's F1-F5: ESC [ [ A .. ESC [ [ E.
  if (length >= 3 && bytes[2] == '[') {
    if (length < 4) return Incomplete();
    if (bytes[3] >= 'A' && bytes[3] <= 'E') return Key(4, kFunction, kF1 + (bytes[3] - 'A'));
    return Ignored(4);
  }
  int first = -1;
  bool firstDone = false;
  for (std::size_t i = 2; i < length; ++i) {
    const std::uint8_t byte = bytes[i];
    const int used = static_cast<int>(i + 1);
    if (i + 1 >= kLongestSequence) return Ignored(used);
    if (byte >= '0' && byte <= '9') {
      if (!firstDone) first = (first < 0 ? 0 : first) * 10 + (byte - '0');
      if (first > 9999) return Ignored(used);
      continue;
    }
    if (byte == ';' || byte == ':') {
      firstDone = true;
      continue;
    }
    if (byte == '~' || byte == '^' || byte == '$' || byte == '@') {
      int prefix = 0;
      const int code = NumberedKey(first, prefix);
      return FromCode(used, prefix, code);
    }
    if (IsFinal(byte)) {
      int prefix = 0;
      const int code = LetterKey(byte, prefix);
      return FromCode(used, prefix, code);
    }
    if (byte < 0x20 || byte > 0x7E) return Ignored(static_cast<int>(i));
  }
  return Incomplete();
}

// ESC O [modifier digits] letter.
DecodedKey DecodeSs3(const std::uint8_t* bytes, std::size_t length) {
  for (std::size_t i = 2; i < length; ++i) {
    const std::uint8_t byte = bytes[i];
    const int used = static_cast<int>(i + 1);
    if (i + 1 >= kLongestSequence) return Ignored(used);
    if (byte >= '0' && byte <= '9') continue;
    if (byte == 'M') return Single(used, kEnterCode);                         // keypad Enter
    if (byte >= 'p' && byte <= 'y') return Single(used, '0' + (byte - 'p'));  // keypad digits
    if (IsFinal(byte)) {
      int prefix = 0;
      const int code = LetterKey(byte, prefix);
      return FromCode(used, prefix, code);
    }
    return Ignored(static_cast<int>(i));
  }
  return Incomplete();
}

}  // namespace

DecodedKey DecodeLoneEscape() { return Single(1, kEscape); }

DecodedKey DecodeKey(const std::uint8_t* bytes, std::size_t length) {
  if (length == 0) return Incomplete();
  if (bytes[0] != kEscape) {
    if (bytes[0] == kDelete) return Single(1, kBackspaceCode);
    return Single(1, bytes[0]);
  }
  if (length == 1) return Incomplete();
  if (bytes[1] == '[') return DecodeCsi(bytes, length);
  if (bytes[1] == 'O') {
    if (length == 2) return Incomplete();
    return DecodeSs3(bytes, length);
  }
  // ESC followed by anything else (Alt+key, or ESC pressed twice): the ESC
  // stands alone and the next byte is a key of its own.
  return DecodeLoneEscape();
}

}  // namespace tintrove
