#pragma once
// Comparisons that fold ASCII letters only: switch names, configuration keys
// and file names from DOS art packs compare this way whatever the locale.
#include <cstddef>

namespace tintrove {

char AsciiLower(char c) noexcept;
// True when both strings are equal once ASCII letters are folded; two nulls
// are equal, a null never equals a string.
bool EqualIgnoringAsciiCase(const char* a, const char* b) noexcept;
// The same for the first count characters (shorter strings compare whole).
bool EqualPrefixIgnoringAsciiCase(const char* a, const char* b, std::size_t count) noexcept;
// <0, 0, >0 as strcmp, with ASCII letters folded.
int CompareIgnoringAsciiCase(const char* a, const char* b) noexcept;

}  // namespace tintrove
