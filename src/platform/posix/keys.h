#pragma once
// Turns the bytes a terminal sends for a key into the key codes callers rely
// on: one code for an ordinary key (ESC 27, Enter 13, Backspace 8, Tab 9),
// two for an extended key (224 then Home 71, Up 72, Page Up 73, Left 75,
// Right 77, End 79, Down 80, Page Down 81, Insert 82, Delete 83, F11 133,
// F12 134; 0 then 59-68 for F1-F10). The xterm, VT220, rxvt and Linux
// console forms are understood, with or without modifier parameters.
#include <cstddef>
#include <cstdint>

namespace tintrove {

struct DecodedKey {
  enum class Status {
    kKey,         // `length` bytes gave `codeCount` codes
    kIgnored,     // `length` bytes form a sequence with no key code
    kIncomplete,  // the bytes so far may be the start of a longer sequence
  };
  Status status = Status::kIncomplete;
  int length = 0;
  int codes[2] = {};
  int codeCount = 0;
};

// Decodes the key at the start of `bytes`. A lone ESC is reported as
// incomplete; the caller decides, after a short wait, that it is ESC
// (DecodeLoneEscape).
DecodedKey DecodeKey(const std::uint8_t* bytes, std::size_t length);
DecodedKey DecodeLoneEscape();

}  // namespace tintrove
