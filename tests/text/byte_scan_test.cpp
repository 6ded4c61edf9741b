// The two-byte scan against a plain loop: every length around the sixteen-
// byte steps, the byte sought at every place or nowhere, with high bytes
// (negative as char) and the other byte of the pair around it.
#include "text/byte_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace tintrove {
namespace {

const char* PlainFind(const char* position, const char* end, char first, char second) {
  return std::find_if(position, end, [&](char c) { return c == first || c == second; });
}

TEST(FindEitherByte, FindsTheFirstOfEitherByteAtEveryPlace) {
  constexpr char kEscape = 0x1B;
  constexpr char kBell = 0x07;
  for (std::size_t length = 0; length <= 49; ++length) {
    // Filler of block characters and letters, none of them sought.
    std::string text;
    for (std::size_t i = 0; i < length; ++i)
      text += i % 3 == 0 ? '\xDB' : static_cast<char>('A' + i % 26);
    const char* const begin = text.data();
    const char* const end = begin + length;
    SCOPED_TRACE("length " + std::to_string(length));
    EXPECT_EQ(FindEitherByte(begin, end, kEscape, kBell), end);
    for (std::size_t at = 0; at < length; ++at) {
      for (const char sought : {kEscape, kBell}) {
        std::string marked = text;
        marked[at] = sought;
        // A later occurrence of the other byte must not be taken instead.
        if (at + 5 < length) marked[at + 5] = sought == kEscape ? kBell : kEscape;
        const char* const from = marked.data();
        EXPECT_EQ(FindEitherByte(from, from + length, kEscape, kBell) - from,
                  PlainFind(from, from + length, kEscape, kBell) - from)
            << "sought at " << at;
        EXPECT_EQ(FindEitherByte(from, from + length, kEscape, kBell) - from,
                  static_cast<std::ptrdiff_t>(at));
      }
    }
  }
}

TEST(FindEitherByte, StartsWhereItIsToldAndFindsHighBytes) {
  const std::string text = "\x1b[0m\xDB\xDB\xB2 text \x1b[1m more \xFF";
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  EXPECT_EQ(FindEitherByte(begin, end, '\x1b', '\x07') - begin, 0);
  EXPECT_EQ(FindEitherByte(begin + 1, end, '\x1b', '\x07') - begin, 13);
  EXPECT_EQ(FindEitherByte(begin, end, '\xFF', '\xB2') - begin, 6);
  EXPECT_EQ(FindEitherByte(begin + 7, end, '\xFF', '\xB2'), end - 1);
}

}  // namespace
}  // namespace tintrove
