/*
 * Tests number grouping: GroupDigits formats an integer, while GroupNumberText and GroupNumberInto
 * regroup a number given as text, and CopyUntilAny copies up to a stop character. GroupDigits and
 * GroupNumberText hand back one shared result that the next call overwrites, whereas
 * GroupNumberInto writes into the caller's field. Results are compared through OrNull, so a
 * refused result reads as "(null)".
 */
#include "text/digits.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace tintrove {
namespace {

// Turns a null result into the text "(null)", so a refused result and an empty string can be told
// apart in EXPECT_EQ.
std::string OrNull(const char* text) { return text == nullptr ? "(null)" : text; }

TEST(GroupDigitsTest, GroupsIntegers) {
  struct Case {
    std::int32_t value;
    char separator;
    std::int8_t groupSize;
    std::int16_t showSign;
    const char* expected;
  };
  // Separators are counted from the right, so 1234567 becomes "1,234,567". A group size of zero or
  // below gives an empty string. A showSign of 1 puts "+" before positive values. The last int32
  // case is the most negative value, which has no positive counterpart.
  const Case cases[] = {
      {1234567, ',', 3, 0, "1,234,567"},
      {123, ',', 3, 0, "123"},
      {999, ',', 3, 0, "999"},
      {1000, ',', 3, 0, "1,000"},
      {0, ',', 3, 0, "0"},
      {-1234, ',', 3, 0, "-1,234"},
      {-123456, ',', 3, 0, "-123,456"},
      {-123, ',', 3, 0, "-123"},
      {1234, ',', 3, 1, "+1,234"},
      {5, ',', 3, 1, "+5"},
      {-5, ',', 3, 1, "-5"},
      {12345678, ' ', 4, 0, "1234 5678"},
      {2147483647, '.', 3, 0, "2.147.483.647"},
      {-2147483647 - 1, ',', 1, 0, "-2,1,4,7,4,8,3,6,4,8"},
      {1234, ',', 0, 0, ""},
      {1234, ',', -3, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " group " + std::to_string(c.groupSize));
    EXPECT_EQ(OrNull(GroupDigits(c.value, 2, c.separator, c.groupSize, c.showSign)), c.expected);
  }
}

TEST(GroupNumberTextTest, GroupsNumberText) {
  struct Case {
    const char* text;
    std::int32_t decimals;
    std::int16_t showSign;
    const char* expected;
  };
  // The 75 nines come out as 75 digits plus 24 commas, 99 characters, which the check at the end
  // confirms; 76 digits are refused with null.
  const std::string digits75(75, '9');
  const std::string digits76(76, '9');
  const std::string grouped75 = [] {
    std::string s = "999";
    for (int i = 0; i < 24; ++i) s += ",999";
    return s;
  }();
  // Decimals cut the fraction without rounding, so "1234.5678" with 2 gives "1,234.56". With zero
  // or negative decimals the point is kept but no fraction digits follow. Empty, null or
  // blank-only input gives empty text.
  const Case cases[] = {
      {"1234.5678", 2, 0, "1,234.56"},
      {"12.5", 2, 0, "12.5"},
      {"12.5", 0, 0, "12."},
      {"1234.5", 0, 0, "1,234."},
      {"1234.5", -2, 0, "1,234."},
      {"1234.", 2, 0, "1,234."},
      {".75", 1, 1, "+.7"},
      {"+1234", 2, 1, "+1,234"},
      {"", 2, 0, ""},
      {nullptr, 2, 0, ""},
      {" \t ", 2, 0, ""},
      {digits75.c_str(), 2, 0, grouped75.c_str()},
      {digits76.c_str(), 2, 0, "(null)"},
      // Blanks around the number and its integer part are dropped, and a sign
      // behind blanks is recognised.
      {"  1234  ", 2, 0, "1,234"},
      {"\t-1234 .50 ", 2, 1, "-1,234.50"},
      {" 12 ", 2, 1, "+12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(OrNull(c.text));
    EXPECT_EQ(OrNull(GroupNumberText(c.text, c.decimals, ',', 3, c.showSign)), c.expected);
  }
  EXPECT_EQ(grouped75.size(), 99u);
}

// Both calls return the same pointer, so a caller must copy the first result before making another
// call.
TEST(GroupNumberTextTest, NextCallOverwritesTheSharedResult) {
  const char* first = GroupDigits(1234, 2, ',', 3, 0);
  const std::string firstText = first;
  const char* second = GroupNumberText("98765", 2, ',', 3, 0);
  EXPECT_EQ(firstText, "1,234");
  EXPECT_EQ(first, second);
  EXPECT_STREQ(first, "98,765");
}

// The output field holds 255 characters and the terminator: a result that
// would not fit is refused (null), never cut and never written past the field.
TEST(GroupNumberIntoTest, NeverOverrunsTheField) {
  // The field holds 255 characters and a terminator. A 253-digit fraction gives "1." plus 253
  // digits, 255 characters, which fills it exactly; 254 digits would need 256 and are refused.
  struct Case {
    std::string text;
    std::int32_t decimals;
    std::int32_t groupSize;
    std::string expected;
  };
  const std::string longFraction(300, '5');
  const Case cases[] = {
      {std::string(255, '7'), 0, 1000, std::string(255, '7')},
      {std::string(256, '7'), 0, 1000, "(null)"},
      {std::string(400, '7'), 0, 1000, "(null)"},
      {"1." + longFraction, 2, 3, "1.55"},
      {"1." + longFraction, 253, 3, "1." + std::string(253, '5')},
      {"1." + longFraction, 254, 3, "(null)"},
      {"123456." + longFraction, 1000, 3, "(null)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.size());
    char field[256 + 16];
    std::memset(field, '#', sizeof field);
    char* result = GroupNumberInto(c.text.c_str(), field, c.decimals, ',', c.groupSize, 0);
    EXPECT_EQ(OrNull(result), c.expected);
    // The '#' bytes from index 256 onward must survive every case, refused ones included, which
    // shows nothing was written past the field.
    for (std::size_t i = 256; i < sizeof field; ++i) ASSERT_EQ(field[i], '#') << i;
  }
  // A null destination field gives null.
  EXPECT_EQ(GroupNumberInto("1", nullptr, 0, ',', 3, 0), nullptr);
}

TEST(CopyUntilAnyTest, StopsAtSetCharacterLimitOrEnd) {
  struct Case {
    const char* source;
    const char* stopSet;
    int limit;
    const char* expected;
  };
  // A limit of zero means no limit, and a negative limit copies nothing. With several stop
  // characters the copy halts at the first of any. A null or empty stop set copies the whole
  // source, and "1234" with a limit of 2 gives "12".
  const Case cases[] = {
      {"1234.56", ".", 100, "1234"},
      {"1234", ".", 100, "1234"},
      {"1234", ".", 2, "12"},
      {"1234", ".", 0, "1234"},
      {"a;b,c", ",;", 0, "a"},
      {".5", ".", 0, ""},
      {"", ".", 5, ""},
      {"abc", "", 0, "abc"},
      {"abc", nullptr, 0, "abc"},
      {nullptr, ".", 0, ""},
      {"abc", ".", -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(OrNull(c.source));
    char field[16];
    std::memset(field, '#', sizeof field);
    EXPECT_EQ(CopyUntilAny(field, c.source, c.stopSet, c.limit), field);
    EXPECT_STREQ(field, c.expected);
  }
}

}  // namespace
}  // namespace tintrove
