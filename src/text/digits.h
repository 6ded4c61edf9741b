#pragma once
// Digit grouping: 1234567 -> "1,234,567". The two upper layers return a
// process-wide static field that the next call overwrites.
#include <cstdint>

namespace tintrove {

const char* GroupDigits(std::int32_t value, std::int16_t decimals, char separator,
                        std::int8_t groupSize, std::int16_t showSign);
const char* GroupNumberText(const char* text, std::int32_t decimals, char separator,
                            std::int32_t groupSize, std::int16_t showSign);
// out must hold 256 characters.
char* GroupNumberInto(const char* text, char* out, std::int32_t decimals, char separator,
                      std::int32_t groupSize, std::int16_t showSign);
char* CopyUntilAny(char* destination, const char* source, const char* stopSet, int limit);

}  // namespace tintrove
