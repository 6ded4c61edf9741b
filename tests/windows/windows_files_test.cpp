// Files and paths on Windows: the system's full paths (drive letters,
// "\\server\share", both separators), its directory search, 64-bit sizes,
// the 260-character path fields, and the configuration next to the
// executable only.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/configuration.h"
#include "app/path_spec.h"
#include "app/paths.h"
#include "platform/files.h"
#include "support/temp_folder.h"

namespace tintrove {
namespace {

using testing::CurrentFolderGuard;
using testing::TempFolder;

std::string Full(const char* name) {
  PathField out = {};
  return FullPathOf(name, out) ? std::string(out) : std::string("(none)");
}

TEST(WindowsPaths, FullPathsFollowTheSystemsRules) {
  struct Case {
    const char* name;
    const char* full;
  };
  const Case cases[] = {
      {"C:\\art\\pic.ans", "C:\\art\\pic.ans"},
      {"C:/art/pic.ans", "C:\\art\\pic.ans"},
      {"C:\\art\\..\\pics\\.\\a.ans", "C:\\pics\\a.ans"},
      {"C:\\art\\", "C:\\art\\"},
      {"\\\\server\\share\\art\\a.ans", "\\\\server\\share\\art\\a.ans"},
      {"//server/share/art/", "\\\\server\\share\\art\\"},
      {"D:", "D:\\"},
  };
  for (const Case& c : cases) EXPECT_EQ(Full(c.name), c.full) << c.name;
}

TEST(WindowsPaths, RelativeNamesStartFromTheCurrentFolder) {
  const TempFolder temp;
  const std::string sub = temp.MakeFolder("sub");
  const CurrentFolderGuard inSub(sub);
  PathField cur = {};
  ASSERT_EQ(FullPathOf(".", cur), 1);
  EXPECT_EQ(Full("pic.ans"), std::string(cur) + "\\pic.ans");
  EXPECT_EQ(Full("..\\other/pic.ans"), Full(temp.Path().c_str()) + "\\other\\pic.ans");
}

TEST(WindowsPaths, PathFieldsHoldTwoHundredAndSixtyCharacters) {
  EXPECT_EQ(kPathLength, 260);
  const std::string tooLong = "C:\\" + std::string(300, 'a');
  EXPECT_EQ(Full(tooLong.c_str()), "(none)");
  const PathSpec spec = ResolvePathSpec(tooLong.c_str());
  EXPECT_FALSE(spec.fits);
}

TEST(WindowsPaths, AFolderArgumentSearchesItsArtFiles) {
  const TempFolder temp;
  temp.MakeFolder("pics");
  const std::string folder = Full((temp / "pics").c_str());
  const PathSpec spec = ResolvePathSpec((temp / "pics").c_str());
  EXPECT_TRUE(spec.fits);
  // Every entry, of which the walk takes the art files.
  EXPECT_EQ(std::string(spec.pattern), folder + "\\*");
  EXPECT_TRUE(spec.artFilesOnly);
}

std::vector<std::string> Search(const std::string& pattern) {
  std::vector<std::string> names;
  DirectorySearch search;
  FindData entry;
  for (bool found = search.First(pattern.c_str(), entry); found; found = search.Next(entry)) {
    names.push_back(entry.name + std::string((entry.attributes & kAttributeDirectory) ? "/" : ""));
  }
  return names;
}

TEST(WindowsFiles, TheSearchUsesTheSystemsWildcardsIgnoringCase) {
  const TempFolder temp;
  temp.Write("b.ANS", "bb");
  temp.Write("a.ans", "a");
  temp.Write("c.txt", "c");
  temp.MakeFolder("d.ans");
  std::vector<std::string> names = Search(temp / "*.ans");
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a.ans", "b.ANS", "d.ans/"}));
  EXPECT_EQ(FileExists((temp / "B.ans").c_str()), 1);
  EXPECT_EQ(FileExists((temp / "*.none").c_str()), 0);
  EXPECT_EQ(FileSizeOf((temp / "b.ans").c_str()), 2);
  EXPECT_TRUE(IsDirectory((temp / "d.ans").c_str()));
  EXPECT_FALSE(IsRegularFile((temp / "d.ans").c_str()));
  char block[8] = {};
  EXPECT_EQ(ReadRegularFile((temp / "b.ANS").c_str(), block, sizeof block), 2);
  EXPECT_EQ(ReadRegularFile((temp / "d.ans").c_str(), block, sizeof block), -1);
}

// Sizes past 4 GiB are whole; the runtime's stat would cut them.
TEST(WindowsFiles, SizesAreSixtyFourBit) {
  const TempFolder temp;
  const std::string path = temp.Write("big.ans", "");
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  LARGE_INTEGER size;
  size.QuadPart = 4LL * 1024 * 1024 * 1024 + 3;
  ASSERT_TRUE(SetFilePointerEx(file, size, nullptr, FILE_BEGIN));
  ASSERT_TRUE(SetEndOfFile(file));
  CloseHandle(file);
  EXPECT_EQ(FullFileSizeOf(path.c_str()), size.QuadPart);
  EXPECT_EQ(FileSizeOf(path.c_str()), 3);
}

TEST(WindowsConfiguration, LivesNextToTheExecutableOnly) {
  EXPECT_EQ(UserConfigurationFolder(), "");
  const TempFolder temp;
  const std::string folder = Full(temp.Path().c_str());
  EXPECT_EQ(ConfigurationFilePath(folder), folder + "/tintrove.ini");
  const std::string program = RunningProgramPath();
  EXPECT_NE(program.find("windows_tests.exe"), std::string::npos) << program;
  EXPECT_EQ(ExecutableFolder(nullptr) + "\\windows_tests.exe", program);
}

}  // namespace
}  // namespace tintrove
