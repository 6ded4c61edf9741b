#include "text/utf8_decoder.h"

#if !defined(_WIN32)
#include <locale.h>
#include <wchar.h>
#endif

namespace tintrove {

namespace {

bool IsContinuation(std::uint8_t byte) { return (byte & 0xC0) == 0x80; }

// The allowed range of the second byte after a lead byte; this is what
// rules out overlong forms, surrogates and values past U+10FFFF.
bool SecondByteFits(std::uint8_t lead, std::uint8_t second) {
  if (lead == 0xE0) return second >= 0xA0 && second <= 0xBF;
  if (lead == 0xED) return second >= 0x80 && second <= 0x9F;
  if (lead == 0xF0) return second >= 0x90 && second <= 0xBF;
  if (lead == 0xF4) return second >= 0x80 && second <= 0x8F;
  return IsContinuation(second);
}

}  // namespace

void Utf8Decoder::Start(std::uint8_t byte, Result& result) {
  if (byte < 0x80) {
    result.hasCharacter = true;
    result.character = byte;
    return;
  }
  if (byte >= 0xC2 && byte <= 0xDF) {
    expected = 2;
    value = byte & 0x1F;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    expected = 3;
    value = byte & 0x0F;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    expected = 4;
    value = byte & 0x07;
  } else {
    result.loneBytes[result.loneCount++] = byte;
    return;
  }
  bytes[0] = byte;
  count = 1;
}

Utf8Decoder::Result Utf8Decoder::Push(std::uint8_t byte) {
  Result result;
  if (count == 0) {
    Start(byte, result);
    return result;
  }
  const bool fits = count == 1 ? SecondByteFits(bytes[0], byte) : IsContinuation(byte);
  if (!fits) {
    // The lead byte and what followed it are lone bytes; the new byte may
    // still start a sequence of its own.
    for (int i = 0; i < count; ++i) result.loneBytes[result.loneCount++] = bytes[i];
    count = 0;
    Start(byte, result);
    return result;
  }
  bytes[count++] = byte;
  value = (value << 6) | (byte & 0x3F);
  if (count == expected) {
    count = 0;
    result.hasCharacter = true;
    result.character = value;
  }
  return result;
}

Utf8Decoder::Result Utf8Decoder::Flush() {
  Result result;
  for (int i = 0; i < count; ++i) result.loneBytes[result.loneCount++] = bytes[i];
  count = 0;
  return result;
}

namespace {

// Width as the C library's UTF-8 tables give it, whatever the process's
// own locale: they know every combining mark, which the ranges below only
// sample. kNoLibraryWidth when the system has no UTF-8 locale.
constexpr int kNoLibraryWidth = -2;

#if defined(_WIN32)
// Windows has no wcwidth: the ranges below decide alone.
int LibraryWidth(char32_t) { return kNoLibraryWidth; }
#else
int LibraryWidth(char32_t c) {
  static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  if (utf8 == static_cast<locale_t>(0)) return kNoLibraryWidth;
  const locale_t previous = uselocale(utf8);
  const int width = wcwidth(static_cast<wchar_t>(c));
  uselocale(previous);
  return width;
}
#endif

bool InSingleCellRanges(char32_t c) {
  struct Range {
    char32_t first;
    char32_t last;
  };
  // Characters a terminal draws in zero or two cells, or not at all; with
  // the combining signs of Devanagari and the Hangul vowels and final
  // consonants (which join the syllable before them) that the C library
  // knows, so that the table gives its answer where there is no library.
  static constexpr Range kNotSingle[] = {
      {0x0000, 0x001F},    {0x007F, 0x009F},   {0x00AD, 0x00AD},   {0x0300, 0x036F},
      {0x0483, 0x0489},    {0x0591, 0x05BD},   {0x0610, 0x061A},   {0x064B, 0x065F},
      {0x0900, 0x0902},    {0x093A, 0x093A},   {0x093C, 0x093C},   {0x0941, 0x0948},
      {0x094D, 0x094D},    {0x0951, 0x0957},   {0x0962, 0x0963},   {0x0E31, 0x0E31},
      {0x0E34, 0x0E3A},    {0x1100, 0x11FF},   {0x1AB0, 0x1AFF},   {0x1DC0, 0x1DFF},
      {0x200B, 0x200F},    {0x2028, 0x202E},   {0x2060, 0x206F},   {0x20D0, 0x20FF},
      {0x231A, 0x231B},    {0x2329, 0x232A},   {0x23E9, 0x23EC},   {0x23F0, 0x23F0},
      {0x23F3, 0x23F3},    {0x25FD, 0x25FE},   {0x2614, 0x2615},   {0x2648, 0x2653},
      {0x267F, 0x267F},    {0x2693, 0x2693},   {0x26A1, 0x26A1},   {0x26AA, 0x26AB},
      {0x26BD, 0x26BE},    {0x26C4, 0x26C5},   {0x26CE, 0x26CE},   {0x26D4, 0x26D4},
      {0x26EA, 0x26EA},    {0x26F2, 0x26F5},   {0x26FA, 0x26FD},   {0x2705, 0x2705},
      {0x270A, 0x270B},    {0x2728, 0x2728},   {0x274C, 0x274C},   {0x2753, 0x2755},
      {0x2757, 0x2757},    {0x2795, 0x2797},   {0x27B0, 0x27B0},   {0x27BF, 0x27BF},
      {0x2B1B, 0x2B1C},    {0x2B50, 0x2B50},   {0x2B55, 0x2B55},   {0x2E80, 0x303E},
      {0x3041, 0x33FF},    {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},
      {0xA960, 0xA97F},    {0xAC00, 0xD7A3},   {0xD800, 0xDFFF},   {0xE000, 0xF8FF},
      {0xF900, 0xFAFF},    {0xFE00, 0xFE0F},   {0xFE10, 0xFE19},   {0xFE20, 0xFE2F},
      {0xFE30, 0xFE6F},    {0xFEFF, 0xFEFF},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},
      {0xFFF0, 0xFFFB},    {0x16FE0, 0x1B2FF}, {0x1D167, 0x1D169}, {0x1F000, 0x1FAFF},
      {0x1FC00, 0x10FFFF},
  };
  for (const Range& r : kNotSingle) {
    if (c < r.first) return true;
    if (c <= r.last) return false;
  }
  return true;
}

}  // namespace

// Both must agree: a character either side calls zero or two cells wide
// is shown as U+FFFD instead, which every terminal draws in one cell.
bool IsSingleCellCharacter(char32_t c) {
  if (!InSingleCellRanges(c)) return false;
  const int width = LibraryWidth(c);
  return width == kNoLibraryWidth || width == 1;
}

}  // namespace tintrove
