#pragma once
// One parsed control sequence (ESC [ parameters final-byte) and the two steps
// that cut it out of the input: finding where it ends and splitting its
// parameter text into numbers.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tintrove {

// A sequence carries at most this many numbers; fields after the fifth are
// dropped, which is all the commands carried out here ever look at.
inline constexpr int kMaxCsiParameters = 5;

struct CsiCommand {
  // The byte that ended the sequence; for a sequence cut off by the end of
  // the input, its last byte.
  char finalByte = 0;
  std::int32_t paramCount = 0;  // 0 to kMaxCsiParameters
  std::int32_t params[kMaxCsiParameters] = {};
};

// Given the first byte after ESC [, returns the number of bytes up to and
// including the final byte (0x40 to 0x7E). The count stops in front of a NUL
// when no final byte comes first, so it never reads past the input's end; it
// is 0 only when the body itself starts with NUL.
std::size_t ScanCsiLength(const char* body);

// Splits the parameter text (the bytes between '[' and the final byte) at
// ';' into at most five numbers. Leaves finalByte alone.
void ParseCsiParameters(std::string_view parameterText, CsiCommand& command);

// Reads one parameter field the way the C runtime's atol does: leading white
// space, an optional sign, decimal digits up to the first other byte. No
// digits read as 0; the value wraps modulo 2^32 instead of overflowing.
std::int32_t ReadCsiNumber(std::string_view field);

}  // namespace tintrove
