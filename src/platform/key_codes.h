#pragma once
// The key codes every caller of the key read relies on: one code for an
// ordinary key, two for an extended key (a prefix, then the key's own code).
namespace tintrove::keycode {

inline constexpr int kBackspace = 8;
inline constexpr int kTab = 9;
inline constexpr int kEnter = 13;
inline constexpr int kEscape = 27;

// Prefixes of the two-code keys.
inline constexpr int kExtendedPrefix = 224;  // cursor and paging keys, F11, F12
inline constexpr int kFunctionPrefix = 0;    // F1-F10, Shift+Tab

// Second codes after kExtendedPrefix.
inline constexpr int kHome = 71;
inline constexpr int kUp = 72;
inline constexpr int kPageUp = 73;
inline constexpr int kLeft = 75;
inline constexpr int kRight = 77;
inline constexpr int kEnd = 79;
inline constexpr int kDown = 80;
inline constexpr int kPageDown = 81;
inline constexpr int kInsert = 82;
inline constexpr int kDelete = 83;
inline constexpr int kF11 = 133;
inline constexpr int kF12 = 134;
// A notch of the mouse wheel, decoded from the terminal's mouse reports
// while the scroll view has them turned on (no keyboard sends these).
inline constexpr int kWheelUp = 240;
inline constexpr int kWheelDown = 241;

// Second codes after kFunctionPrefix.
inline constexpr int kF1 = 59;  // F1-F10 are 59-68
inline constexpr int kShiftTab = 15;

// A key read whole (see Console::ReadWholeKey): an ordinary key is its own
// code, an extended key its second code plus one of these bases, so that a
// second code is never taken for a letter (Home, 224 71, is not 'G').
inline constexpr int kExtendedBase = 0x1000;
inline constexpr int kFunctionBase = 0x2000;
constexpr int Extended(int code) { return kExtendedBase + code; }
constexpr int Function(int code) { return kFunctionBase + code; }

}  // namespace tintrove::keycode
