// Growing heap strings: each is a malloc'ed NUL-terminated block owned
// through exactly one pointer, whose address these operations take because
// they may move or clear the block.
#include <cstdio>
#include <cstring>
#include <functional>

#include "text/heap.h"
#include "text/progress_marker.h"
#include "text/strings.h"

namespace tintrove {
namespace {

constexpr std::int32_t kMarkerReplaceAll = 94;

// True when `p` points into the block [begin, begin + length].
bool PointsInto(const char* p, const char* begin, std::size_t length) {
  return std::less_equal<const char*>()(begin, p) &&
         std::less_equal<const char*>()(p, begin + length);
}

}  // namespace

char* AppendDynamic(char** text, const char* source, int count) {
  if (text == nullptr) return nullptr;
  if (source == nullptr) return *text;
  const std::size_t length =
      count > 0 ? strnlen(source, static_cast<std::size_t>(count)) : std::strlen(source);
  if (*text == nullptr) {
    auto* block = static_cast<char*>(HeapAllocateOrThrow(length + 1));
    std::memcpy(block, source, length);
    block[length] = '\0';
    *text = block;
    return *text;
  }
  const std::size_t oldLength = std::strlen(*text);
  // The source may be part of the string itself; the resize can move it.
  const bool selfAppend = PointsInto(source, *text, oldLength);
  const std::size_t sourceOffset = selfAppend ? static_cast<std::size_t>(source - *text) : 0;
  auto* block = static_cast<char*>(HeapResizeOrThrow(*text, oldLength + length + 1));
  *text = block;
  std::memmove(block + oldLength, selfAppend ? block + sourceOffset : source, length);
  block[oldLength + length] = '\0';
  return *text;
}

char* FreeAndNull(char** text) {
  if (text != nullptr && *text != nullptr) {
    std::free(*text);
    *text = nullptr;
  }
  return nullptr;
}

namespace {

// Builds the replaced copy of `text` in one pass: the old string is scanned
// after each match, so inserted text is never searched again.
char* BuildReplaced(const char* text, const char* find, const char* replacement) {
  char* result = nullptr;
  try {
    const std::size_t findLength = std::strlen(find);
    const char* scan = text;
    for (int p = FindSubstring(scan, find); p > 0; p = FindSubstring(scan, find)) {
      if (p > 1) AppendDynamic(&result, scan, p - 1);
      AppendDynamic(&result, replacement, 0);
      scan += p - 1 + findLength;
    }
    if (*scan != '\0') AppendDynamic(&result, scan, 0);
  } catch (...) {
    FreeAndNull(&result);
    throw;
  }
  return result;
}

}  // namespace

char* replaces_all_dynamic(char** text, const char* find, const char* replacement) {
  SetProgressMarker(kMarkerReplaceAll);
  if (text == nullptr) return nullptr;
  if (*text == nullptr || find == nullptr || replacement == nullptr) return *text;
  // An empty text to find or an empty replacement changes nothing.
  if (*find == '\0' || *replacement == '\0') return *text;
  char* result = nullptr;
  try {
    result = BuildReplaced(*text, find, replacement);
  } catch (...) {
    std::printf("FATAL: at %li in replaces_all_dynamic\n", static_cast<long>(ProgressMarker()));
    throw;
  }
  if (result != nullptr) {
    std::free(*text);
    *text = result;
  }
  return *text;
}

}  // namespace tintrove
