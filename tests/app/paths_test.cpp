#include "app/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "support/temp_folder.h"

namespace tintrove {
namespace {

using testing::CurrentFolderGuard;
using testing::ReplaceAll;
using testing::TempFolder;

// The current folder of these cases is {cur}; its parent is {root}.
struct FullPathCase {
  const char* name;
  const char* expected;
};

TEST(FullPathOf, FoldsLexicallyFromTheCurrentFolder) {
  const TempFolder temp;
  const std::string cur = temp.MakeFolder("cur");
  const CurrentFolderGuard inCur(cur);
  const FullPathCase cases[] = {
      {"art.ans", "{cur}/art.ans"},
      {"./art.ans", "{cur}/art.ans"},
      {".", "{cur}"},
      {"..", "{root}"},
      {"pics/", "{cur}/pics/"},
      {"pics/./", "{cur}/pics/"},
      {"a//b", "{cur}/a/b"},
      {"a/../b", "{cur}/b"},
      {"a/.", "{cur}/a"},
      {"/x/./y/../z", "/x/z"},
      {"/..", "/"},
      {"/", "/"},
      {"///", "/"},
      {"/x/y/../../..", "/"},
  };
  for (const FullPathCase& c : cases) {
    PathField out = "previous";
    EXPECT_EQ(FullPathOf(c.name, out), 1) << c.name;
    const std::string expected =
        ReplaceAll(ReplaceAll(c.expected, "{cur}", cur), "{root}", temp.Path());
    EXPECT_EQ(std::string(out), expected) << c.name;
  }
}

TEST(FullPathOf, ResolvesNoSymbolicLink) {
  const TempFolder temp;
  const std::string cur = temp.MakeFolder("cur");
  const std::string elsewhere = temp.MakeFolder("far/away");
  std::filesystem::create_directory_symlink(elsewhere, cur + "/link");
  const CurrentFolderGuard inCur(cur);
  PathField out;
  ASSERT_EQ(FullPathOf("link/../x.ans", out), 1);
  EXPECT_EQ(std::string(out), cur + "/x.ans");
}

TEST(FullPathOf, EmptyNameLeavesFieldOverlongResultEmptiesIt) {
  PathField out = "unchanged";
  EXPECT_EQ(FullPathOf("", out), 0);
  EXPECT_STREQ(out, "unchanged");

  const std::string fits = "/" + std::string(kPathLength - 1, 'a');
  EXPECT_EQ(FullPathOf(fits.c_str(), out), 1);
  EXPECT_EQ(std::string(out), fits);

  const std::string tooLong = "/" + std::string(kPathLength, 'a');
  EXPECT_EQ(FullPathOf(tooLong.c_str(), out), 0);
  EXPECT_STREQ(out, "");
}

struct TextCase {
  const char* input;
  const char* expected;
};

TEST(FolderOf, KeepsTheFolderWithoutTrailingSeparators) {
  const TextCase cases[] = {
      {"/art/pic.ans", "/art"},
      {"/pic.ans", "/"},
      {"pic.ans", ""},
      {".", "."},
      {"..", ".."},
      {"", ""},
      {"/art/sub/", "/art/sub"},
      {"/art//pic", "/art"},
      {"a\\b.ans", "a"},
      {"/", "/"},
  };
  for (const TextCase& c : cases) {
    PathField out = "junk";
    FolderOf(c.input, out, kPathLength);
    EXPECT_STREQ(out, c.expected) << c.input;
  }
}

TEST(FolderOf, PathAsLongAsTheFieldGivesNothing) {
  char out[9];
  FolderOf("/abc/defg", out, 8);  // 9 characters into a field of 8
  EXPECT_STREQ(out, "");
  FolderOf("/abc/def", out, 8);  // 8 characters: still too long
  EXPECT_STREQ(out, "");
  FolderOf("/abc/de", out, 8);
  EXPECT_STREQ(out, "/abc");
}

TEST(ExtensionOf, StopsAtTheFolder) {
  const TextCase cases[] = {
      {"/art/pic.ans", ".ans"},
      {"/art.d/pic", ""},
      {"/art/pic*", ".*"},
      {"/art/pic.*", ".*"},
      {"/a/pic.tar.gz", ".gz"},
      {"", ""},
      {"pic", ""},
      {"/art/.hidden", ".hidden"},
      {"art.d\\pic", ""},
  };
  for (const TextCase& c : cases) EXPECT_STREQ(ExtensionOf(c.input), c.expected) << c.input;
}

TEST(FileNameOf, TakesThePartAfterTheLastSeparator) {
  const TextCase cases[] = {
      {"", ""},      {".", ""},     {"..", ""}, {"/art/pic.ans", "pic.ans"}, {"pic.ans", "pic.ans"},
      {"/art/", ""}, {"a\\b", "b"}, {"/", ""},
  };
  for (const TextCase& c : cases) EXPECT_STREQ(FileNameOf(c.input), c.expected) << c.input;
}

TEST(HasWildcard, FindsStarAndQuestionMark) {
  EXPECT_EQ(HasWildcard("a*"), 1);
  EXPECT_EQ(HasWildcard("a?b"), 1);
  EXPECT_EQ(HasWildcard("/a/b.ans"), 0);
  EXPECT_EQ(HasWildcard(""), 0);
}

TEST(IsFolder, NamesExistingFoldersOnly) {
  const TempFolder temp;
  const std::string folder = temp.MakeFolder("pics");
  const std::string file = temp.Write("pic.ans", "x");
  std::filesystem::create_directory_symlink(folder, temp / "linked");
  EXPECT_EQ(IsFolder(folder.c_str()), 1);
  EXPECT_EQ(IsFolder((folder + "/").c_str()), 1);
  EXPECT_EQ(IsFolder((temp / "linked").c_str()), 1);
  EXPECT_EQ(IsFolder("/"), 1);
  EXPECT_EQ(IsFolder("."), 1);
  EXPECT_EQ(IsFolder(file.c_str()), 0);
  EXPECT_EQ(IsFolder((temp / "missing").c_str()), 0);
  EXPECT_EQ(IsFolder((temp / "pic*").c_str()), 0);
  EXPECT_EQ(IsFolder(""), 0);
}

TEST(AddTrailingSeparator, AppendsOnlyWhereMissing) {
  const TextCase cases[] = {
      {"", ""}, {"/a", "/a/"}, {"/a/", "/a/"}, {"a\\", "a\\"}, {"a", "a/"},
  };
  for (const TextCase& c : cases) {
    PathField field;
    std::strcpy(field, c.input);
    EXPECT_STREQ(AddTrailingSeparator(field, '/'), c.expected) << c.input;
  }
  PathField full;
  std::memset(full, 'a', kPathLength);
  full[kPathLength] = '\0';
  AddTrailingSeparator(full, '/');
  EXPECT_EQ(std::strlen(full), static_cast<std::size_t>(kPathLength));
}

TEST(ReplaceChar, ReplacesEveryOccurrence) {
  char text[] = "a\\b\\c";
  EXPECT_STREQ(ReplaceChar(text, '\\', '/'), "a/b/c");
}

TEST(ProgramPathFromArgv0, ResolvesRelativeNameAndSearchesPath) {
  const TempFolder temp;
  const std::string bin = temp.MakeFolder("bin");
  const std::string program = temp.Write("bin/viewer", "#!/bin/sh\n");
  std::filesystem::permissions(program, std::filesystem::perms::owner_exec,
                               std::filesystem::perm_options::add);
  temp.Write("notexec/viewer", "");
  const CurrentFolderGuard inRoot(temp.Path());
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (temp / "notexec" + ":" + bin).c_str(), 1);
  EXPECT_EQ(ProgramPathFromArgv0("viewer"), program);
  EXPECT_EQ(ProgramPathFromArgv0("./bin/../bin/viewer"), program);
  EXPECT_EQ(ProgramPathFromArgv0(program.c_str()), program);
  EXPECT_EQ(ProgramPathFromArgv0("absent"), "");
  EXPECT_EQ(ProgramPathFromArgv0(""), "");
  EXPECT_EQ(ProgramPathFromArgv0(nullptr), "");
  setenv("PATH", oldPath.c_str(), 1);
}

TEST(ExecutableFolder, IsTheFolderOfTheRunningProgram) {
  const std::string expected = std::filesystem::canonical("/proc/self/exe").parent_path().string();
  EXPECT_EQ(ExecutableFolder(nullptr), expected);
}

}  // namespace
}  // namespace tintrove
