#pragma once
// Turns the bytes a terminal sends for a key into the key codes callers rely
// on: one code for an ordinary key (ESC 27, Enter 13, Backspace 8, Tab 9),
// two for an extended key (224 then Home 71, Up 72, Page Up 73, Left 75,
// Right 77, End 79, Down 80, Page Down 81, Insert 82, Delete 83, F11 133,
// F12 134; 0 then 59-68 for F1-F10). The xterm, VT220, rxvt and Linux
// console forms are understood, with or without modifier parameters.
//
// What a terminal sends that is no key is consumed whole and gives no code:
// its replies (cursor reports, device attributes, mode reports, OSC and DCS
// strings), mouse reports with their payload bytes, focus reports and
// bracketed paste. Alt+key (ESC then the key) is the key, not ESC.
#include <cstddef>
#include <cstdint>

namespace tintrove {

struct DecodedKey {
  enum class Status {
    kKey,         // `length` bytes gave `codeCount` codes
    kIgnored,     // `length` bytes form a sequence with no key code
    kIncomplete,  // the bytes so far may be the start of a longer sequence
    // `length` bytes form ESC [ row ; column R: a cursor report, unless
    // the program has no report coming and the row is 1, when it is F3
    // with a modifier (whose codes are then in `codes`).
    kCursorReport,
  };
  Status status = Status::kIncomplete;
  int length = 0;
  int codes[2] = {};
  int codeCount = 0;
};

// Decodes the key at the start of `bytes`. A lone ESC, or the start of a
// longer sequence, is reported as incomplete; once nothing more has come
// for a short while, the caller decides with DecodeStopped.
DecodedKey DecodeKey(const std::uint8_t* bytes, std::size_t length);
// What the bytes of an incomplete sequence are when no more follow: a lone
// ESC is the ESC key, ESC O is Alt+O, rxvt's ESC [ n $ is its key, and
// anything else begun (ESC [ ..., a string) is dropped whole.
DecodedKey DecodeStopped(const std::uint8_t* bytes, std::size_t length);

}  // namespace tintrove
