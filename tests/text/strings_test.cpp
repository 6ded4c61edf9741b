/*
 * Tests the fixed-field string helpers: bounded copy and append, one-based character and substring
 * search, and in-place trimming. The fields are pre-filled with '#' or hold set characters past
 * the terminator, so a helper that wrote or read beyond the string would change them. Null
 * arguments are checked for each helper.
 */
#include "text/strings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace tintrove {
namespace {

TEST(CopyBoundedTest, StopsAtCountOrTerminator) {
  struct Case {
    const char* source;
    int count;
    const char* expected;
  };
  // The count is the most characters copied. Zero or a negative count copies nothing but still
  // writes the terminator. A count past the source's end stops at its terminator.
  const Case cases[] = {
      {"hello", 10, "hello"}, {"hello", 3, "hel"}, {"hello", 5, "hello"},
      {"hello", 0, ""},       {"hello", -4, ""},   {"", 5, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.source) + " / " + std::to_string(c.count));
    char field[16];
    std::memset(field, '#', sizeof field);
    EXPECT_EQ(CopyBounded(field, c.source, c.count), field);
    EXPECT_STREQ(field, c.expected);
    // Nothing is written past the terminator.
    EXPECT_EQ(field[std::strlen(c.expected) + 1], '#');
  }
}

// Copying 255 of 300 characters puts the terminator at index 255, so index 256 keeps its '#'.
TEST(CopyBoundedTest, LongSourceIntoFixedField) {
  const std::string source(300, 'q');
  char field[256 + 8];
  std::memset(field, '#', sizeof field);
  CopyBounded(field, source.c_str(), 255);
  EXPECT_EQ(std::string(field), source.substr(0, 255));
  EXPECT_EQ(field[256], '#');
}

TEST(CopyBoundedTest, NullArgumentsLeaveDestinationUnchanged) {
  char field[8] = "keep";
  EXPECT_EQ(CopyBounded(field, nullptr, 5), field);
  EXPECT_STREQ(field, "keep");
  EXPECT_EQ(CopyBounded(nullptr, "x", 5), nullptr);
}

TEST(AppendBoundedTest, CountBoundsTheAppendedCharacters) {
  struct Case {
    const char* start;
    const char* source;
    int count;
    const char* expected;
  };
  // The count bounds only the appended characters, not the total length, so "ab" plus 2 of "cdef"
  // gives "abcd".
  const Case cases[] = {
      {"ab", "cdef", 2, "abcd"}, {"ab", "cdef", 10, "abcdef"}, {"ab", "cdef", 0, "ab"},
      {"", "cdef", 3, "cde"},    {"ab", "", 3, "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    char field[16];
    std::strcpy(field, c.start);
    EXPECT_EQ(AppendBounded(field, c.source, c.count), field);
    EXPECT_STREQ(field, c.expected);
  }
  char field[8] = "ab";
  AppendBounded(field, nullptr, 3);
  EXPECT_STREQ(field, "ab");
}

// Positions are one-based, so zero can mean "not found". A NUL character, an empty needle and null
// arguments also give zero. FindLastChar on "a/b/c" gives 4, the second slash. "lo" does not
// contain "low" because the needle is longer than the text.
TEST(FindTest, OneBasedPositionsWithZeroForNothing) {
  EXPECT_EQ(FindChar("abc", 'a'), 1);
  EXPECT_EQ(FindChar("abca", 'a'), 1);
  EXPECT_EQ(FindChar("abc", 'c'), 3);
  EXPECT_EQ(FindChar("abc", 'x'), 0);
  EXPECT_EQ(FindChar("", 'a'), 0);
  EXPECT_EQ(FindChar(nullptr, 'a'), 0);
  EXPECT_EQ(FindChar("abc", '\0'), 0);

  EXPECT_EQ(FindLastChar("a/b/c", '/'), 4);
  EXPECT_EQ(FindLastChar("abc", '/'), 0);
  EXPECT_EQ(FindLastChar(nullptr, '/'), 0);
  EXPECT_EQ(FindLastChar("abc", '\0'), 0);

  EXPECT_EQ(FindSubstring("hello", "llo"), 3);
  EXPECT_EQ(FindSubstring("hello", "hello"), 1);
  EXPECT_EQ(FindSubstring("lo", "low"), 0);
  EXPECT_EQ(FindSubstring("hello", ""), 0);
  EXPECT_EQ(FindSubstring("", "a"), 0);
  EXPECT_EQ(FindSubstring(nullptr, "a"), 0);
  EXPECT_EQ(FindSubstring("abc", nullptr), 0);
}

// Every trim on one table: operation, input, set or character, result.
TEST(TrimTest, TrimsInPlace) {
  enum class Op { Trim, Leading, Trailing, LeadingChar, TrailingChar };
  struct Case {
    Op op;
    const char* input;
    const char* set;  // its first character for the single-character trims
    const char* expected;
  };
  // Trim removes set characters from both ends but keeps those inside, as in "inner ; kept". The
  // single-character trims remove only that character, so "\t x" is left alone because the tab
  // comes first. An empty set changes nothing.
  const Case cases[] = {
      {Op::Trim, "  \"value\" ; ", "; \t\"", "value"},
      {Op::Trim, "\t;;\"", "; \t\"", ""},
      {Op::Trim, "inner ; kept", "; ", "inner ; kept"},
      {Op::Trim, "abc", "", "abc"},
      {Op::Leading, "\t  x y ", "\t ", "x y "},
      {Op::Leading, "   ", " ", ""},
      {Op::Leading, "x", "", "x"},
      {Op::Trailing, "line\r\n", "\r\n", "line"},
      {Op::Trailing, "\r\n", "\r\n", ""},
      {Op::Trailing, "a \r\n", "\r\n", "a "},
      {Op::Trailing, "", "\r\n", ""},
      {Op::LeadingChar, "   x", " ", "x"},
      {Op::LeadingChar, "x  ", " ", "x  "},
      {Op::LeadingChar, "   ", " ", ""},
      {Op::LeadingChar, "\t x", " ", "\t x"},
      {Op::TrailingChar, "C:\\art\\\\", "\\", "C:\\art"},
      {Op::TrailingChar, "///", "/", ""},
      {Op::TrailingChar, "a b", " ", "a b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.input) + " -> " + c.expected);
    char field[32];
    std::strcpy(field, c.input);
    char* result = nullptr;
    switch (c.op) {
      case Op::Trim:
        result = Trim(field, c.set);
        break;
      case Op::Leading:
        result = TrimLeading(field, c.set);
        break;
      case Op::Trailing:
        result = TrimTrailing(field, c.set);
        break;
      case Op::LeadingChar:
        result = TrimLeadingChar(field, c.set[0]);
        break;
      case Op::TrailingChar:
        result = TrimTrailingChar(field, c.set[0]);
        break;
    }
    // Every trim works in place and returns the field's own address; a leading trim moves the
    // remaining text to the field's start.
    EXPECT_EQ(result, field);
    EXPECT_STREQ(field, c.expected);
  }
}

// Trim with a null set returns null, while the other trims given a null set or a NUL character
// return the field unchanged.
TEST(TrimTest, NullArguments) {
  char field[8] = " a ";
  EXPECT_EQ(Trim(nullptr, " "), nullptr);
  EXPECT_EQ(Trim(field, nullptr), nullptr);
  EXPECT_STREQ(field, " a ");
  EXPECT_EQ(TrimLeading(field, nullptr), field);
  EXPECT_EQ(TrimTrailing(field, nullptr), field);
  EXPECT_EQ(TrimLeadingChar(field, '\0'), field);
  EXPECT_EQ(TrimTrailingChar(field, '\0'), field);
  EXPECT_STREQ(field, " a ");
  EXPECT_EQ(TrimLeading(nullptr, " "), nullptr);
  EXPECT_EQ(TrimTrailing(nullptr, " "), nullptr);
  EXPECT_EQ(TrimLeadingChar(nullptr, ' '), nullptr);
  EXPECT_EQ(TrimTrailingChar(nullptr, ' '), nullptr);
}

TEST(TrimTest, NeverReadsPastTheString) {
  // The bytes after the terminator are set characters: a trim that looked
  // beyond the string would eat into them or move them.
  char field[8] = {'x', ' ', '\0', ' ', ' ', 'y', '\0', '\0'};
  TrimTrailingChar(field, ' ');
  EXPECT_STREQ(field, "x");
  // The space at index 3 survives, so the trim stopped at the first terminator.
  EXPECT_EQ(field[3], ' ');
  char blanks[6] = {' ', ' ', '\0', ' ', 'z', '\0'};
  TrimLeading(blanks, " ");
  EXPECT_STREQ(blanks, "");
  // The string ends up empty, but the 'z' at index 4 stays, so the shift copied only up to the
  // terminator.
  EXPECT_EQ(blanks[4], 'z');
}

}  // namespace
}  // namespace tintrove
