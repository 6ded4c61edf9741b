#include "app/path_spec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/temp_folder.h"

namespace tintrove {
namespace {

using testing::CurrentFolderGuard;
using testing::ReplaceAll;
using testing::TempFolder;

// The current folder is {cur}, which holds the folders art and art.d; its
// parent {root} holds the folder pics.
struct ResolveCase {
  const char* argument;
  const char* pattern;
  const char* folder;
};

TEST(ResolvePathSpec, ResolutionTable) {
  const TempFolder temp;
  const std::string cur = temp.MakeFolder("cur");
  temp.MakeFolder("cur/art");
  temp.MakeFolder("cur/art.d");
  temp.MakeFolder("pics");
  const CurrentFolderGuard inCur(cur);
  const ResolveCase cases[] = {
      {"art.ans", "{cur}/art.ans", "{cur}/"},
      {"nothing", "{cur}/nothing.ans", "{cur}/"},
      {"art", "{cur}/art/*", "{cur}/art/"},
      {"art/", "{cur}/art/*", "{cur}/art/"},
      {"{root}/pics/", "{root}/pics/*", "{root}/pics/"},
      {"{root}/pics", "{root}/pics/*", "{root}/pics/"},
      {".", "{cur}/*", "{cur}/"},
      {"..", "{root}/*", "{root}/"},
      {"", "*", ""},
      {"*.txt", "{cur}/*.txt", "{cur}/"},
      {"pic*", "{cur}/pic*", "{cur}/"},
      {"art.d/pic", "{cur}/art.d/pic.ans", "{cur}/art.d/"},
      {"sub/pic.ans", "{cur}/sub/pic.ans", "{cur}/sub/"},
      {"../other", "{root}/other.ans", "{root}/"},
      {"/", "/*", "/"},
  };
  auto expand = [&](const char* text) {
    return ReplaceAll(ReplaceAll(text, "{cur}", cur), "{root}", temp.Path());
  };
  for (const ResolveCase& c : cases) {
    const std::string argument = expand(c.argument);
    const PathSpec resolved = ResolvePathSpec(argument.c_str());
    EXPECT_TRUE(resolved.fits) << c.argument;
    EXPECT_EQ(std::string(resolved.pattern), expand(c.pattern)) << c.argument;
    EXPECT_EQ(std::string(resolved.folder), expand(c.folder)) << c.argument;
  }
}

TEST(ResolvePathSpec, PathThatDoesNotFitNamesNothing) {
  // The full path fits, but not with the extension appended.
  const std::string almostFull = "/" + std::string(kPathLength - 2, 'a');
  EXPECT_FALSE(ResolvePathSpec(almostFull.c_str()).fits);
  const std::string tooLong = "/" + std::string(kPathLength, 'a') + "/";
  const PathSpec resolved = ResolvePathSpec(tooLong.c_str());
  EXPECT_FALSE(resolved.fits);
  EXPECT_STREQ(resolved.pattern, "");
}

TEST(BuildMatchPath, PutsTheNameAfterTheFolder) {
  PathSpec resolved;
  std::strcpy(resolved.folder, "/cur/art/");
  PathField out;
  ASSERT_TRUE(BuildMatchPath(resolved, "PIC.ANS", out));
  EXPECT_STREQ(out, "/cur/art/PIC.ANS");

  const std::string longName(kPathLength, 'n');
  EXPECT_FALSE(BuildMatchPath(resolved, longName.c_str(), out));
  EXPECT_STREQ(out, "");
}

// A folder's search walks the art files only, by extension and ignoring
// case; a pattern the user typed takes every file it matches.
TEST(TakesEntry, FolderWalksArtFilesOnly) {
  PathSpec folder;
  folder.artFilesOnly = true;
  const PathSpec pattern;
  constexpr std::uint32_t kFile = 0;
  const struct {
    const char* name;
    bool inFolder;
  } cases[] = {
      {"art.ans", true},      {"ART.ANS", true},     {"logo.asc", true},  {"FILE_ID.DIZ", true},
      {"group.nfo", true},    {"pic.ice", true},     {"menu.AVT", true},  {"screen.pcb", true},
      {"wide.bin", true},     {"logo.Xb", true},     {"old.adf", true},   {"ice.idf", true},
      {"true.tnd", true},     {"readme.txt", false}, {"pack.zip", false}, {"ans", false},
      {"art.ans.bak", false}, {"art.xbin", false},   {"noext", false},    {".ans", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TakesEntry(folder, c.name, kFile), c.inFolder) << c.name;
    EXPECT_TRUE(TakesEntry(pattern, c.name, kFile)) << c.name;
  }
  EXPECT_FALSE(TakesEntry(folder, ".", kAttributeDirectory));
  EXPECT_FALSE(TakesEntry(pattern, "sub.ans", kAttributeDirectory));
  EXPECT_FALSE(TakesEntry(folder, "fifo.ans", kAttributeNotRegular));
}

}  // namespace
}  // namespace tintrove
