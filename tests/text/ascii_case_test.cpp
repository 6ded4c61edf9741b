/*
 * Checks the ASCII case-insensitive comparisons: equality over a table that includes null pointers
 * and bytes above 127, three-way ordering, and prefix equality bounded by a count.
 */
#include "text/ascii_case.h"

#include <gtest/gtest.h>

#include <string>

namespace tintrove {
namespace {

TEST(AsciiCaseTest, FoldsAsciiLettersOnly) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  };
  // "@" and "`", and "[" and "{", differ in the same bit as a letter pair but are not letters, so
  // they must stay unequal; two nulls are equal, while a null and an empty string are not.
  const Case cases[] = {
      {"Config", "cONFIG", true}, {"ART.ANS", "art.ans", true},
      {"a", "ab", false},         {"", "", true},
      {"@", "`", false},          {"[", "{", false},
      {"\xC4", "\xE4", false},  // bytes above 127 compare exactly (CP437 letters)
      {nullptr, nullptr, true},   {nullptr, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a ? c.a : "(null)") + " / " + (c.b ? c.b : "(null)"));
    EXPECT_EQ(EqualIgnoringAsciiCase(c.a, c.b), c.equal);
  }
  EXPECT_LT(CompareIgnoringAsciiCase("apple", "BANANA"), 0);
  EXPECT_GT(CompareIgnoringAsciiCase("b", "A"), 0);
  // "ab" sorts before "ABC" because it is a prefix of it.
  EXPECT_LT(CompareIgnoringAsciiCase("ab", "ABC"), 0);
}

TEST(AsciiCaseTest, PrefixComparison) {
  EXPECT_TRUE(EqualPrefixIgnoringAsciiCase("ANSI=yes", "ansi", 4));
  EXPECT_FALSE(EqualPrefixIgnoringAsciiCase("ANSX=yes", "ansi", 4));
  // A count past the end of both strings stops at their terminators, so "ab" and "ABc" differ at
  // the third place.
  EXPECT_TRUE(EqualPrefixIgnoringAsciiCase("ab", "AB", 10));
  EXPECT_FALSE(EqualPrefixIgnoringAsciiCase("ab", "ABc", 10));
  // A count of zero compares nothing, so any two strings match.
  EXPECT_TRUE(EqualPrefixIgnoringAsciiCase("x", "y", 0));
}

}  // namespace
}  // namespace tintrove
