// The golden-file comparison: any difference fails, and the message leads
// to it; with TINTROVE_UPDATE_GOLDEN set the file is rewritten instead.
#include "support/golden_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "support/temp_folder.h"

namespace tintrove::testing_support {
namespace {

struct GoldenCase {
  const char* name;
  std::string actual;
  // Empty: the comparison succeeds; otherwise its message holds this.
  std::string message;
};

TEST(MatchesGoldenFile, NamesTheFirstDifferingLine) {
  unsetenv("TINTROVE_UPDATE_GOLDEN");
  const testing::TempFolder temp;
  const std::string path = temp.Write("help.golden", "one\ntwo\nthree\n");
  const GoldenCase cases[] = {
      {"same", "one\ntwo\nthree\n", ""},
      {"changed line", "one\ntwo\nthreE\n",
       "first difference at line 3, column 5:\n- three\n+ threE\n      ^"},
      {"control byte", "one\nt\x1bwo\nthree\n", "+ t\\x1Bwo"},
      {"line missing", "one\ntwo\n", "line 3, column 1:\n- three\n+ (past the end)"},
      {"line added", "one\ntwo\nthree\nfour\n", "- (past the end)\n+ four"},
      {"last line break", "one\ntwo\nthree", "the golden file has one, the output has none"},
  };
  for (const GoldenCase& c : cases) {
    const ::testing::AssertionResult result = MatchesGoldenFile(c.actual, path);
    if (c.message.empty()) {
      EXPECT_TRUE(result) << c.name;
    } else {
      EXPECT_FALSE(result) << c.name;
      EXPECT_NE(std::string(result.message()).find(c.message), std::string::npos)
          << c.name << ": " << result.message();
    }
  }
  EXPECT_FALSE(MatchesGoldenFile("", temp / "absent.golden"));
}

TEST(MatchesGoldenFile, UpdateModeRewritesTheFile) {
  const testing::TempFolder temp;
  const std::string path = temp.Write("help.golden", "old\n");
  setenv("TINTROVE_UPDATE_GOLDEN", "1", 1);
  EXPECT_TRUE(UpdatingGoldenFiles());
  EXPECT_TRUE(MatchesGoldenFile("new\n", path));
  setenv("TINTROVE_UPDATE_GOLDEN", "0", 1);
  EXPECT_FALSE(UpdatingGoldenFiles());
  unsetenv("TINTROVE_UPDATE_GOLDEN");
  EXPECT_EQ(ReadWholeFile(path), "new\n");
  EXPECT_TRUE(MatchesGoldenFile("new\n", path));
}

}  // namespace
}  // namespace tintrove::testing_support
