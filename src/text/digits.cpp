// Digit grouping in three layers: GroupDigits formats an integer,
// GroupNumberText groups into a shared result field, GroupNumberInto does
// the work into the caller's field.
#include "text/digits.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace tintrove {
namespace {

// The caller's field holds 256 characters: 255 and the terminator.
constexpr std::size_t kFieldSize = 256;
constexpr std::size_t kMaxResultLength = kFieldSize - 1;
// A grouped integer part longer than this is refused; a 32-bit value never
// comes near it (-2147483648 in groups of one has 20 characters).
constexpr std::size_t kMaxGroupedIntegerLength = 100;

char digitsField[kFieldSize];
char resultField[kFieldSize];

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsSign(char c) { return c == '-' || c == '+'; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The parts of a number's text: sign, integer digits, and what follows the
// first decimal point.
struct NumberParts {
  char sign = '\0';
  std::string_view digits;
  bool hasPoint = false;
  std::string_view fraction;
};

NumberParts SplitNumber(std::string_view number, bool showSign) {
  NumberParts parts;
  const std::size_t point = number.find('.');
  std::string_view integer = TrimBlanks(number.substr(0, point));
  if (point != std::string_view::npos) {
    parts.hasPoint = true;
    parts.fraction = number.substr(point + 1);
  }
  if (!number.empty() && IsSign(number.front()) && !integer.empty()) {
    parts.sign = integer.front();
    integer.remove_prefix(1);
  } else if (showSign && !IsSign(number.front())) {
    parts.sign = '+';
  }
  parts.digits = integer;
  return parts;
}

// Writes the digits into out in groups of groupSize counted from the right,
// with the separator between adjacent groups; returns the end.
char* WriteGrouped(std::string_view digits, std::size_t groupSize, char separator, char* out) {
  std::size_t leading = digits.size() % groupSize;
  if (leading == 0) leading = groupSize;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i >= leading && (i - leading) % groupSize == 0) *out++ = separator;
    *out++ = digits[i];
  }
  return out;
}

}  // namespace

char* GroupNumberInto(const char* text, char* out, std::int32_t decimals, char separator,
                      std::int32_t groupSize, std::int16_t showSign) {
  if (out == nullptr) return nullptr;
  std::memset(out, 0, kFieldSize);
  if (text == nullptr || groupSize < 1) return out;
  // Blanks and tabs around the number, and around its integer part, are
  // dropped; a sign behind leading blanks is recognised.
  const std::string_view number = TrimBlanks(text);
  if (number.empty()) return out;

  const NumberParts parts = SplitNumber(number, showSign != 0);
  const auto group = static_cast<std::size_t>(groupSize);
  const bool grouped = parts.digits.size() > group;
  const std::size_t separators = grouped ? (parts.digits.size() - 1) / group : 0;
  const std::size_t integerLength = (parts.sign != '\0' ? 1 : 0) + parts.digits.size() + separators;
  if (grouped && integerLength > kMaxGroupedIntegerLength) return nullptr;
  const std::size_t kept =
      parts.hasPoint ? std::min<std::size_t>(static_cast<std::size_t>(std::max(decimals, 0)),
                                             parts.fraction.size())
                     : 0;
  // Refused rather than cut: a shortened number would show a wrong value.
  if (integerLength + (parts.hasPoint ? 1 + kept : 0) > kMaxResultLength) return nullptr;

  char* end = out;
  if (parts.sign != '\0') *end++ = parts.sign;
  end = WriteGrouped(parts.digits, grouped ? group : parts.digits.size() + 1, separator, end);
  if (parts.hasPoint) {
    *end++ = '.';
    std::memcpy(end, parts.fraction.data(), kept);
  }
  return out;
}

const char* GroupNumberText(const char* text, std::int32_t decimals, char separator,
                            std::int32_t groupSize, std::int16_t showSign) {
  std::memset(resultField, 0, sizeof resultField);
  return GroupNumberInto(text, resultField, decimals, separator, groupSize, showSign);
}

const char* GroupDigits(std::int32_t value, std::int16_t decimals, char separator,
                        std::int8_t groupSize, std::int16_t showSign) {
  std::memset(digitsField, 0, sizeof digitsField);
  std::snprintf(digitsField, sizeof digitsField, "%ld", static_cast<long>(value));
  return GroupNumberText(digitsField, decimals, separator, groupSize, showSign);
}

char* CopyUntilAny(char* destination, const char* source, const char* stopSet, int limit) {
  if (destination == nullptr) return destination;
  std::size_t copied = 0;
  if (source != nullptr && limit >= 0) {
    for (; source[copied] != '\0'; ++copied) {
      if (limit > 0 && copied == static_cast<std::size_t>(limit)) break;
      if (stopSet != nullptr && std::strchr(stopSet, source[copied]) != nullptr) break;
    }
    std::memcpy(destination, source, copied);
  }
  destination[copied] = '\0';
  return destination;
}

}  // namespace tintrove
