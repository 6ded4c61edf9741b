#include "text/ascii_case.h"

namespace tintrove {

char AsciiLower(char c) noexcept { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

int CompareIgnoringAsciiCase(const char* a, const char* b) noexcept {
  for (;; ++a, ++b) {
    const auto left = static_cast<unsigned char>(AsciiLower(*a));
    const auto right = static_cast<unsigned char>(AsciiLower(*b));
    if (left != right || left == 0) return left - right;
  }
}

bool EqualIgnoringAsciiCase(const char* a, const char* b) noexcept {
  if (a == nullptr || b == nullptr) return a == b;
  return CompareIgnoringAsciiCase(a, b) == 0;
}

bool EqualPrefixIgnoringAsciiCase(const char* a, const char* b, std::size_t count) noexcept {
  if (a == nullptr || b == nullptr) return a == b;
  for (std::size_t i = 0; i < count; ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    if (a[i] == '\0') return true;
  }
  return true;
}

}  // namespace tintrove
