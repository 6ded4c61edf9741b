/*
 * Tests the heap string helpers reached through a pointer to the string: AppendDynamic creates or
 * grows the string, FreeAndNull releases it and clears the pointer, and replaces_all_dynamic
 * rebuilds it with every match replaced. HeapString owns one such string per test, so the string
 * is freed on every path, including a thrown bad_alloc. HeapFailureGuard makes the heap fail, so
 * the tests can check that a failed call leaves the old string in place.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <new>
#include <string>

#include "text/heap_failure_guard.h"
#include "text/progress_marker.h"
#include "text/strings.h"

namespace tintrove {
namespace {

// Owns a heap string for one test and releases it on every way out.
class HeapString {
 public:
  // Starting from a null pointer, this append allocates the first copy.
  explicit HeapString(const char* initial = nullptr) {
    if (initial != nullptr) AppendDynamic(&text, initial, 0);
  }
  ~HeapString() { FreeAndNull(&text); }
  HeapString(const HeapString&) = delete;
  HeapString& operator=(const HeapString&) = delete;
  char** address() { return &text; }
  char* get() const { return text; }

 private:
  char* text = nullptr;
};

TEST(AppendDynamicTest, CreatesThenGrows) {
  HeapString s;
  // The count limits how many characters are appended: 3 takes "abc", while 0 and -1 take the
  // whole source. A null source returns the string unchanged, and a null address returns null.
  EXPECT_STREQ(AppendDynamic(s.address(), "abcdef", 3), "abc");
  EXPECT_STREQ(AppendDynamic(s.address(), "xyz", 0), "abcxyz");
  EXPECT_STREQ(AppendDynamic(s.address(), "12", -1), "abcxyz12");
  EXPECT_STREQ(AppendDynamic(s.address(), "", 0), "abcxyz12");
  EXPECT_EQ(AppendDynamic(s.address(), nullptr, 0), s.get());
  EXPECT_STREQ(s.get(), "abcxyz12");
  EXPECT_EQ(AppendDynamic(nullptr, "x", 0), nullptr);
}

TEST(AppendDynamicTest, AppendingPartOfItself) {
  // The source lies inside the block the append resizes and may move.
  HeapString s(std::string(4000, 'a').append("tail").c_str());
  AppendDynamic(s.address(), s.get() + 4000, 0);
  EXPECT_EQ(std::string(s.get()), std::string(4000, 'a') + "tailtail");
  // With a count of 2, only the first two bytes of the string itself, "aa", are appended.
  AppendDynamic(s.address(), s.get(), 2);
  EXPECT_EQ(std::string(s.get()), std::string(4000, 'a') + "tailtailaa");
}

TEST(AppendDynamicTest, ExhaustedHeapThrowsAndKeepsTheString) {
  HeapString s("keep");
  char* before = s.get();
  {
    HeapFailureGuard failEveryAllocation(0);
    EXPECT_THROW(AppendDynamic(s.address(), "more", 0), std::bad_alloc);
  }
  // A failed append neither replaces the pointer nor alters the text, and a string that was null
  // stays null.
  EXPECT_EQ(s.get(), before);
  EXPECT_STREQ(s.get(), "keep");
  HeapString fresh;
  {
    HeapFailureGuard failEveryAllocation(0);
    EXPECT_THROW(AppendDynamic(fresh.address(), "x", 0), std::bad_alloc);
  }
  EXPECT_EQ(fresh.get(), nullptr);
}

TEST(FreeAndNullTest, ReleasesAndClears) {
  char* text = nullptr;
  EXPECT_EQ(FreeAndNull(&text), nullptr);
  AppendDynamic(&text, "abc", 0);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(FreeAndNull(&text), nullptr);
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(FreeAndNull(nullptr), nullptr);
}

TEST(ReplaceAllTest, ReplacesEveryOccurrenceOnce) {
  struct Case {
    const char* text;
    const char* find;
    const char* replacement;
    const char* expected;
  };
  // Matches are taken left to right without overlap, and inserted text is not searched again. So
  // "aaa" with "a" to "aa" gives six a's, and "aaa" with "aa" to "b" gives "ba". An empty search
  // string changes nothing.
  const Case cases[] = {
      {"a$ESCb$ESC", "$ESC", "\x1b",
       "a\x1b"
       "b\x1b"},
      {"$ESC[1;33mHello$ESC[m\\r\\n", "\\r", "\r", "$ESC[1;33mHello$ESC[m\r\\n"},
      {"line\\n", "\\n", "\n", "line\n"},
      {"abc", "x", "y", "abc"},
      {"aaa", "a", "aa", "aaaaaa"},
      {"aaaa", "aa", "b", "bb"},
      {"aaa", "aa", "b", "ba"},
      {"abc", "", "y", "abc"},
      {"abc", "b", "", "abc"},  // an empty replacement deletes nothing
      {"", "a", "b", ""},
      {"ab", "abc", "x", "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    HeapString s(c.text);
    EXPECT_STREQ(replaces_all_dynamic(s.address(), c.find, c.replacement), c.expected);
    EXPECT_STREQ(s.get(), c.expected);
    // Each call leaves the progress marker at 94.
    EXPECT_EQ(ProgressMarker(), 94);
  }
}

// Even when nothing matches, a non-empty string gets a new block, so a caller must not keep the
// old pointer.
TEST(ReplaceAllTest, RebuildsANonEmptyStringEvenWithoutMatch) {
  HeapString s("abc");
  const char* before = s.get();
  replaces_all_dynamic(s.address(), "x", "y");
  EXPECT_NE(s.get(), before);
  EXPECT_STREQ(s.get(), "abc");
}

TEST(ReplaceAllTest, NullArgumentsChangeNothing) {
  EXPECT_EQ(replaces_all_dynamic(nullptr, "a", "b"), nullptr);
  HeapString absent;
  EXPECT_EQ(replaces_all_dynamic(absent.address(), "a", "b"), nullptr);
  HeapString s("abc");
  EXPECT_STREQ(replaces_all_dynamic(s.address(), nullptr, "b"), "abc");
  EXPECT_STREQ(replaces_all_dynamic(s.address(), "a", nullptr), "abc");
}

TEST(ReplaceAllTest, ExhaustedHeapPrintsFatalLineRethrows) {
  // The heap fails after 0, 1 or 2 successful allocations. Each time the call prints the FATAL
  // line and rethrows bad_alloc, and the original string keeps both its address and its text.
  for (int successes : {0, 1, 2}) {
    SCOPED_TRACE(successes);
    HeapString s("a$ESCb$ESCc");
    char* before = s.get();
    testing::internal::CaptureStdout();
    {
      HeapFailureGuard failLater(successes);
      EXPECT_THROW(replaces_all_dynamic(s.address(), "$ESC", "\x1b"), std::bad_alloc);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "FATAL: at 94 in replaces_all_dynamic\n");
    EXPECT_EQ(s.get(), before);
    EXPECT_STREQ(s.get(), "a$ESCb$ESCc");
  }
}

}  // namespace
}  // namespace tintrove
