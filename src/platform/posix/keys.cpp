#include "platform/posix/keys.h"

#include "platform/key_codes.h"

namespace tintrove {

namespace {

// Bytes as the terminal sends them.
constexpr std::uint8_t kEscape = 0x1B;
constexpr int kEscapeCode = keycode::kEscape;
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
using keycode::kWheelDown;
using keycode::kWheelUp;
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
bool IsParameter(std::uint8_t byte) { return byte >= 0x30 && byte <= 0x3F; }
bool IsIntermediate(std::uint8_t byte) { return byte >= 0x20 && byte <= 0x2F; }
// '<', '=', '>' and '?' at the start of the parameters mark a private
// sequence: terminals use them for their replies and reports, never keys.
bool IsPrivateMarker(std::uint8_t byte) { return byte >= 0x3C && byte <= 0x3F; }

// A string a terminal sends as a reply (OSC, DCS, APC, PM, SOS) runs to
// BEL or ST; longer than this it is no reply, and is dropped in pieces.
constexpr std::size_t kLongestString = 4096;
// An X10 mouse report: ESC [ M and three payload bytes of any value.
constexpr std::size_t kMouseReportLength = 6;

bool StartsString(std::uint8_t byte) {
  return byte == ']' || byte == 'P' || byte == '_' || byte == '^' || byte == 'X';
}

// ESC ] ... up to BEL or ESC \. `bytes` starts at ESC.
DecodedKey DecodeString(const std::uint8_t* bytes, std::size_t length) {
  for (std::size_t i = 2; i < length; ++i) {
    if (bytes[i] == 0x07) return Ignored(static_cast<int>(i + 1));
    if (bytes[i] == kEscape && i + 1 < length && bytes[i + 1] == '\\') {
      return Ignored(static_cast<int>(i + 2));
    }
    if (i + 1 >= kLongestString) return Ignored(static_cast<int>(i + 1));
  }
  return Incomplete();
}

// Bracketed paste: ESC [ 200 ~ text ESC [ 201 ~, dropped whole.
constexpr char kPasteStart[] = "\x1b[200~";
constexpr char kPasteEnd[] = "\x1b[201~";
constexpr std::size_t kPasteMarkerLength = sizeof kPasteStart - 1;

bool StartsWith(const std::uint8_t* bytes, std::size_t length, const char* text,
                std::size_t textLength) {
  if (length < textLength) return false;
  for (std::size_t i = 0; i < textLength; ++i) {
    if (bytes[i] != static_cast<std::uint8_t>(text[i])) return false;
  }
  return true;
}

DecodedKey DecodePaste(const std::uint8_t* bytes, std::size_t length) {
  for (std::size_t i = kPasteMarkerLength; i + kPasteMarkerLength <= length; ++i) {
    if (StartsWith(bytes + i, length - i, kPasteEnd, kPasteMarkerLength)) {
      return Ignored(static_cast<int>(i + kPasteMarkerLength));
    }
  }
  return Incomplete();
}

// The parts of ESC [ params intermediates final.
struct CsiParts {
  bool complete = false;
  bool privateMarker = false;
  std::uint8_t marker = 0;    // the private marker, when there is one
  int numbers[2] = {-1, -1};  // the first two numbers; -1 when absent
  int numberCount = 0;        // how many numbers were given (fields)
  int intermediates = 0;
  std::uint8_t lastIntermediate = 0;
  std::uint8_t final = 0;
  int length = 0;       // bytes used, including the final
  bool broken = false;  // a byte that belongs to no sequence ended it
};

CsiParts ParseCsi(const std::uint8_t* bytes, std::size_t length) {
  CsiParts parts;
  int field = 0;
  bool fieldHasDigits = false;
  for (std::size_t i = 2; i < length; ++i) {
    const std::uint8_t byte = bytes[i];
    if (i + 1 >= kLongestSequence) {
      parts.broken = true;
      parts.length = static_cast<int>(i + 1);
      return parts;
    }
    if (IsParameter(byte) && parts.intermediates == 0) {
      if (i == 2 && IsPrivateMarker(byte)) {
        parts.privateMarker = true;
        parts.marker = byte;
      } else if (byte >= '0' && byte <= '9') {
        if (field < 2) {
          int& number = parts.numbers[field];
          number = (number < 0 ? 0 : number) * 10 + (byte - '0');
          if (number > 9999) number = 9999;
        }
        fieldHasDigits = true;
      } else {
        ++field;  // ';' or ':' (any other parameter byte is taken as one)
        fieldHasDigits = false;
      }
      continue;
    }
    if (IsIntermediate(byte)) {
      ++parts.intermediates;
      parts.lastIntermediate = byte;
      continue;
    }
    if (IsFinal(byte)) {
      parts.complete = true;
      parts.final = byte;
      parts.length = static_cast<int>(i + 1);
      parts.numberCount = field + ((fieldHasDigits || field > 0) ? 1 : 0);
      return parts;
    }
    // A control byte or a byte past ASCII: no terminal sends it inside a
    // sequence. What came before is dropped; the byte is a key of its own.
    parts.broken = true;
    parts.length = static_cast<int>(i);
    parts.numberCount = field + ((fieldHasDigits || field > 0) ? 1 : 0);
    return parts;
  }
  parts.numberCount = field + ((fieldHasDigits || field > 0) ? 1 : 0);
  return parts;
}

// An SGR mouse report, ESC [ < button ; column ; row M (pressed) or m
// (released), sent only while the scroll view has the reports on: a notch
// of the wheel is a key of its own (buttons 64 and 65, with any of the
// Shift, Meta and Ctrl bits); every other report, and every other private
// sequence (a terminal's reply), gives no key.
DecodedKey MouseReport(const CsiParts& parts) {
  constexpr int kModifierBits = 4 | 8 | 16;
  constexpr int kWheelUpButton = 64;
  constexpr int kWheelDownButton = 65;
  if (parts.marker == '<' && parts.final == 'M' && parts.numberCount == 3) {
    const int button = parts.numbers[0] & ~kModifierBits;
    if (button == kWheelUpButton) return Key(parts.length, kExtended, kWheelUp);
    if (button == kWheelDownButton) return Key(parts.length, kExtended, kWheelDown);
  }
  return Ignored(parts.length);
}

// Whether the `length` bytes are rxvt's ESC [ n $ (Shift with a VT220 key).
bool IsRxvtShiftKey(const CsiParts& parts, const std::uint8_t* bytes, std::size_t length) {
  return !parts.privateMarker && parts.intermediates == 1 && parts.lastIntermediate == '$' &&
         parts.numberCount == 1 && length > 0 && bytes[length - 1] == '$';
}

// rxvt's ESC [ n ^, ESC [ n @ and ESC [ n $: the VT220 keys with Ctrl,
// Ctrl+Shift or Shift.
DecodedKey RxvtKey(int length, int number) {
  int prefix = 0;
  const int code = NumberedKey(number, prefix);
  return FromCode(length, prefix, code);
}

// ESC [ params final. `bytes` starts at ESC.
DecodedKey DecodeCsi(const std::uint8_t* bytes, std::size_t length) {
  // The Linux console's F1-F5: ESC [ [ A .. ESC [ [ E.
  if (length >= 3 && bytes[2] == '[') {
    if (length < 4) return Incomplete();
    if (bytes[3] >= 'A' && bytes[3] <= 'E') return Key(4, kFunction, kF1 + (bytes[3] - 'A'));
    return Ignored(4);
  }
  // An X10 mouse report carries three raw bytes after ESC [ M.
  if (length >= 3 && bytes[2] == 'M') {
    if (length < kMouseReportLength) return Incomplete();
    return Ignored(static_cast<int>(kMouseReportLength));
  }
  if (StartsWith(bytes, length, kPasteStart, kPasteMarkerLength)) return DecodePaste(bytes, length);

  const CsiParts parts = ParseCsi(bytes, length);
  if (parts.broken) {
    // rxvt's ESC [ n $ followed at once by the next key.
    if (IsRxvtShiftKey(parts, bytes, static_cast<std::size_t>(parts.length))) {
      return RxvtKey(parts.length, parts.numbers[0]);
    }
    return Ignored(parts.length);
  }
  if (!parts.complete) return Incomplete();
  const int used = parts.length;
  const int first = parts.numbers[0];
  if (parts.privateMarker) return MouseReport(parts);
  if (parts.intermediates > 0) {
    // rxvt's Shift form ESC [ n $ is complete at the '$'; with a final
    // after it, the '$' was an intermediate (a mode report, ESC [ n ; m $ y).
    return Ignored(used);
  }
  switch (parts.final) {
    case '~':
      return RxvtKey(used, first);
    case '^':
    case '@':
      return parts.numberCount == 1 ? RxvtKey(used, first) : Ignored(used);
    case 'R':
      if (parts.numberCount == 2 && first >= 1 && parts.numbers[1] >= 1) {
        DecodedKey report = first == 1 ? Key(used, kFunction, kF1 + 2) : Ignored(used);
        report.status = DecodedKey::Status::kCursorReport;
        return report;
      }
      break;
    default:
      break;
  }
  int prefix = 0;
  const int code = LetterKey(parts.final, prefix);
  return FromCode(used, prefix, code);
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

int PlainKeyCode(std::uint8_t byte) { return byte == kDelete ? kBackspaceCode : byte; }

// A key that is one byte the terminal sent (after ESC for Alt+key). NUL
// (Ctrl+Space, Ctrl+@) and 0xE0 (a Latin-1 letter, or a UTF-8 lead byte)
// are the prefixes of the two-code keys: alone they would make a reader
// take the next key as their second code. NUL is the PC keyboard's
// Ctrl+@ (0, 3); 0xE0 comes as an extended key that no command uses.
DecodedKey PlainKey(int length, std::uint8_t byte) {
  constexpr int kCtrlAtSecondCode = 3;
  if (byte == keycode::kFunctionPrefix) return Key(length, kFunction, kCtrlAtSecondCode);
  if (byte == keycode::kExtendedPrefix) return Key(length, kExtended, keycode::kExtendedPrefix);
  return Single(length, PlainKeyCode(byte));
}

}  // namespace

DecodedKey DecodeKey(const std::uint8_t* bytes, std::size_t length) {
  if (length == 0) return Incomplete();
  if (bytes[0] != kEscape) return PlainKey(1, bytes[0]);
  if (length == 1) return Incomplete();
  if (bytes[1] == '[') return DecodeCsi(bytes, length);
  if (bytes[1] == 'O') {
    if (length == 2) return Incomplete();
    return DecodeSs3(bytes, length);
  }
  if (StartsString(bytes[1])) return DecodeString(bytes, length);
  // ESC pressed twice: the first is ESC, the second starts anew.
  if (bytes[1] == kEscape) return Single(1, kEscapeCode);
  // Alt+key: the terminal sends ESC before the key. It is the key.
  return PlainKey(2, bytes[1]);
}

DecodedKey DecodeStopped(const std::uint8_t* bytes, std::size_t length) {
  if (length == 0) return Incomplete();
  if (length == 1) return Single(1, kEscapeCode);
  if (bytes[1] == 'O' && length == 2) return Single(2, 'O');  // Alt+O
  if (bytes[1] == '[') {
    const CsiParts parts = ParseCsi(bytes, length);
    if (IsRxvtShiftKey(parts, bytes, length))
      return RxvtKey(static_cast<int>(length), parts.numbers[0]);
  }
  return Ignored(static_cast<int>(length));
}

}  // namespace tintrove
