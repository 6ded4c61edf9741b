// Bounded copies, 1-based searches and in-place trims on NUL-terminated
// byte strings. None of these allocates.
#include "text/strings.h"

#include <cstring>

namespace tintrove {
namespace {

// A set member test that never matches the terminator, so that a scan over
// a string stops at its end whatever the set holds.
bool InSet(const char* set, char c) noexcept { return c != '\0' && std::strchr(set, c) != nullptr; }

// Moves the tail that starts at `from` to the front of the string.
void MoveToFront(char* text, const char* from) noexcept {
  if (from != text) std::memmove(text, from, std::strlen(from) + 1);
}

}  // namespace

char* CopyBounded(char* destination, const char* source, int count) {
  if (destination == nullptr || source == nullptr) return destination;
  const std::size_t length = count > 0 ? strnlen(source, static_cast<std::size_t>(count)) : 0;
  std::memmove(destination, source, length);
  destination[length] = '\0';
  return destination;
}

char* AppendBounded(char* destination, const char* source, int count) {
  if (destination == nullptr || source == nullptr) return destination;
  CopyBounded(destination + std::strlen(destination), source, count);
  return destination;
}

int FindChar(const char* text, char c) {
  if (text == nullptr || c == '\0') return 0;
  const char* found = std::strchr(text, c);
  return found == nullptr ? 0 : static_cast<int>(found - text) + 1;
}

int FindLastChar(const char* text, char c) {
  if (text == nullptr || c == '\0') return 0;
  const char* found = std::strrchr(text, c);
  return found == nullptr ? 0 : static_cast<int>(found - text) + 1;
}

int FindSubstring(const char* text, const char* find) {
  if (text == nullptr || find == nullptr || *text == '\0' || *find == '\0') return 0;
  const char* found = std::strstr(text, find);
  return found == nullptr ? 0 : static_cast<int>(found - text) + 1;
}

char* Trim(char* text, const char* set) {
  if (text == nullptr || set == nullptr) return nullptr;
  return TrimLeading(TrimTrailing(text, set), set);
}

char* TrimLeading(char* text, const char* set) {
  if (text == nullptr || set == nullptr || *set == '\0') return text;
  const char* rest = text;
  while (InSet(set, *rest)) ++rest;
  MoveToFront(text, rest);
  return text;
}

char* TrimTrailing(char* text, const char* set) {
  if (text == nullptr || set == nullptr || *set == '\0') return text;
  std::size_t length = std::strlen(text);
  while (length > 0 && InSet(set, text[length - 1])) --length;
  text[length] = '\0';
  return text;
}

char* TrimLeadingChar(char* text, char c) {
  if (text == nullptr || c == '\0') return text;
  const char* rest = text;
  while (*rest == c) ++rest;
  MoveToFront(text, rest);
  return text;
}

char* TrimTrailingChar(char* text, char c) {
  if (text == nullptr || c == '\0') return text;
  std::size_t length = std::strlen(text);
  while (length > 0 && text[length - 1] == c) --length;
  text[length] = '\0';
  return text;
}

}  // namespace tintrove
