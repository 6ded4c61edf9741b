/*
 * Tests the DOS-style directory search against a real temporary folder. DirectorySearch walks the
 * entries matching a wildcard pattern through First and then Next, matching and sorting names
 * without regard to case and tagging each entry as a file, folder or other. FileExists and
 * FileSizeOf answer the same questions for a single path. A fixture fills a folder with files of
 * known sizes, a subfolder, a named pipe, a socket and several symbolic links, so every kind of
 * entry and every way a link can resolve gets exercised. Further tests cover the folder-listing
 * cache, sizes beyond 32 bits and the path length limit.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace tintrove {
namespace {

using testing::TempFolder;

// One search result reduced to the two fields under test. The defaulted == lets EXPECT_EQ compare
// whole vectors, and PrintTo makes gtest print a mismatch as name/attributes.
struct Found {
  std::string name;
  std::uint32_t attributes;
  bool operator==(const Found&) const = default;
};

void PrintTo(const Found& f, std::ostream* os) { *os << f.name << "/" << f.attributes; }

// Collects every match in the order the search yields it. First fills entry with the first match
// and Next with each later one; either returns false when nothing is left, so a pattern with no
// match gives an empty vector.
std::vector<Found> SearchAll(const std::string& pattern) {
  std::vector<Found> found;
  DirectorySearch search;
  FindData entry;
  for (bool more = search.First(pattern.c_str(), entry); more; more = search.Next(entry)) {
    found.push_back({entry.name, entry.attributes});
  }
  return found;
}

// The attribute values results carry: 0 for a regular file, the directory flag for folders and
// links to folders, and the not-regular flag for pipes, sockets, devices and links that resolve to
// nothing.
constexpr std::uint32_t kFile = 0;
constexpr std::uint32_t kDir = kAttributeDirectory;
constexpr std::uint32_t kOther = kAttributeNotRegular;

// A folder as an art pack from DOS leaves it, plus the entries a Unix
// folder can hold that must never be opened as art.
class DirectorySearchTest : public ::testing::Test {
 protected:
  // The sizes are chosen to be told apart: ART.ANS has 10 bytes and b.ans has 2, and b.ans is
  // reached again through alias.ans. loop.ans points at itself and dangling.ans at a name that
  // does not exist, so neither one resolves.
  void SetUp() override {
    folder.Write("ART.ANS", "0123456789");
    folder.Write("b.ans", "bb");
    folder.Write("Apple.ans", "apple");
    folder.Write("readme.txt", "r");
    folder.Write("Zed.ANS", "z");
    folder.Write("noext", "n");
    ASSERT_EQ(mkdir((folder / "sub").c_str(), 0755), 0);
    folder.Write("sub/inner.ans", "i");
    ASSERT_EQ(mkfifo((folder / "pipe.ans").c_str(), 0644), 0);
    ASSERT_EQ(symlink("missing-target", (folder / "dangling.ans").c_str()), 0);
    ASSERT_EQ(symlink("loop.ans", (folder / "loop.ans").c_str()), 0);
    ASSERT_EQ(symlink("sub", (folder / "linkdir.ans").c_str()), 0);
    ASSERT_EQ(symlink("b.ans", (folder / "alias.ans").c_str()), 0);
    BindSocket(folder / "sock.ans");
  }

  // socketFd stays -1 if BindSocket failed before socket() returned, so only a descriptor that was
  // actually opened gets closed.
  void TearDown() override {
    if (socketFd >= 0) close(socketFd);
  }

  // The path must fit in sun_path together with its terminating NUL before strcpy copies it; a
  // deep temporary folder fails the check instead of overrunning the field. An ASSERT inside this
  // helper returns only from the helper, but the test still fails.
  void BindSocket(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, path.c_str());
    socketFd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(socketFd, 0);
    ASSERT_EQ(bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  }

  TempFolder folder;
  int socketFd = -1;
};

TEST_F(DirectorySearchTest, PatternsIgnoreCaseAndSortCaselessly) {
  struct Case {
    std::string pattern;
    std::vector<Found> expected;
  };
  const Case cases[] = {
      {"*.ans",
       {{"alias.ans", kFile},
        {"Apple.ans", kFile},
        {"ART.ANS", kFile},
        {"b.ans", kFile},
        {"dangling.ans", kOther},
        {"linkdir.ans", kDir},
        {"loop.ans", kOther},
        {"pipe.ans", kOther},
        {"sock.ans", kOther},
        {"Zed.ANS", kFile}}},
      {"a*", {{"alias.ans", kFile}, {"Apple.ans", kFile}, {"ART.ANS", kFile}}},
      {"?.ANS", {{"b.ans", kFile}}},
      {"*E*.a?s", {{"Apple.ans", kFile}, {"pipe.ans", kOther}, {"Zed.ANS", kFile}}},
      {"art.ans", {{"ART.ANS", kFile}}},
      {"ART", {}},  // a plain name is matched whole, not as a prefix
      {"noext", {{"noext", kFile}}},
      {"*t", {{"noext", kFile}, {"readme.txt", kFile}}},
      {"SUB", {{"sub", kDir}}},
      {".", {{".", kDir}}},
      {"..", {{"..", kDir}}},
      {"*.nothing", {}},
      {"***a**s",
       {{"alias.ans", kFile},
        {"Apple.ans", kFile},
        {"ART.ANS", kFile},
        {"b.ans", kFile},
        {"dangling.ans", kOther},
        {"linkdir.ans", kDir},
        {"loop.ans", kOther},
        {"pipe.ans", kOther},
        {"sock.ans", kOther},
        {"Zed.ANS", kFile}}},
      {"sub/*", {{".", kDir}, {"..", kDir}, {"inner.ans", kFile}}},
      {"sub/INNER.ANS", {{"inner.ans", kFile}}},
      {"missing/*", {}},
      {"readme.txt/*", {}},
      {"", {}},
  };
  // Each pattern is joined to the fixture folder, so every case searches by absolute path.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(SearchAll(folder / c.pattern), c.expected);
  }
}

TEST_F(DirectorySearchTest, EmptyOrFolderPatternsFindNothing) {
  // A pattern ending in a separator names a folder rather than entries in it, and finds nothing.
  // With a null pattern First returns false, and a Next after that also returns false.
  EXPECT_TRUE(SearchAll(folder.Path() + "/").empty());
  EXPECT_TRUE(SearchAll("/").empty());
  EXPECT_TRUE(SearchAll("").empty());
  DirectorySearch search;
  FindData entry;
  EXPECT_FALSE(search.First(nullptr, entry));
  EXPECT_FALSE(search.Next(entry));
}

TEST_F(DirectorySearchTest, RelativePatternSearchesCurrentFolder) {
  // The buffer holds kPathLength characters plus the terminating NUL.
  char previous[kPathLength + 1];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(chdir(folder.Path().c_str()), 0);
  const std::vector<Found> found = SearchAll("z*");
  const std::vector<Found> inSub = SearchAll("sub/i*");
  // The previous working folder is restored before any EXPECT runs, so later tests start from
  // where they began even if a check here fails.
  ASSERT_EQ(chdir(previous), 0);
  EXPECT_EQ(found, (std::vector<Found>{{"Zed.ANS", kFile}}));
  EXPECT_EQ(inSub, (std::vector<Found>{{"inner.ans", kFile}}));
}

TEST_F(DirectorySearchTest, ExactNameFindsOneTwinPatternBoth) {
  // The new file's text is 15 bytes against ART.ANS's 10, so FileSizeOf shows which twin each
  // exact spelling reached.
  folder.Write("art.ans", "lower case twin");
  EXPECT_EQ(SearchAll(folder / "art.ans"), (std::vector<Found>{{"art.ans", kFile}}));
  EXPECT_EQ(SearchAll(folder / "ART.ANS"), (std::vector<Found>{{"ART.ANS", kFile}}));
  // A spelling that matches neither name exactly lists both twins, with ART.ANS first, and so does
  // a wildcard pattern.
  EXPECT_EQ(SearchAll(folder / "Art.Ans"),
            (std::vector<Found>{{"ART.ANS", kFile}, {"art.ans", kFile}}));
  EXPECT_EQ(SearchAll(folder / "art.an?"),
            (std::vector<Found>{{"ART.ANS", kFile}, {"art.ans", kFile}}));
  EXPECT_EQ(FileSizeOf((folder / "art.ans").c_str()), 15);
  EXPECT_EQ(FileSizeOf((folder / "ART.ANS").c_str()), 10);
}

// Many names in one big folder (a shell's expansion of *.ans in an
// archive): names spelt as they exist read no folder; names in another
// case read it once for the whole scope, and again only once it changed.
TEST(FolderReadTest, ExactNamesReadNoFolderAndOthersReadItOnce) {
  TempFolder big;
  // The names looked up are f0, f7 and so on up to f6993: multiples of 7 below kEntries, so every
  // one of them exists.
  constexpr int kEntries = 20000;
  constexpr int kNames = 1000;
  for (int i = 0; i < kEntries; ++i) {
    const int fd = open((big / ("f" + std::to_string(i) + ".ans")).c_str(),
                        O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    close(fd);
  }
  // Reads are counted from before, which is taken while this scope is alive; the test expects one
  // listing to serve every caseless lookup made inside the scope.
  const FolderListingScope scope;
  const long before = FolderReadCount();
  for (int i = 0; i < kNames; ++i) {
    ASSERT_EQ(SearchAll(big / ("f" + std::to_string(i * 7) + ".ans")).size(), 1u);
  }
  EXPECT_EQ(FolderReadCount(), before);
  for (int i = 0; i < kNames; ++i) {
    ASSERT_EQ(SearchAll(big / ("F" + std::to_string(i * 7) + ".ANS")).size(), 1u);
  }
  // The thousand upper-case spellings together cost exactly one folder read.
  EXPECT_EQ(FolderReadCount(), before + 1);
  // A folder that changed is read again: the new entry is found.
  ASSERT_EQ(mkdir((big / "NEW.ANS").c_str(), 0755), 0);
  EXPECT_EQ(SearchAll(big / "new.ans"), (std::vector<Found>{{"NEW.ANS", kDir}}));
  // Adding NEW.ANS changes the folder, so the caseless lookup of new.ans reads it once more, for
  // two reads in all.
  EXPECT_EQ(FolderReadCount(), before + 2);
}

// A second First drops the current search and starts over with the new pattern. Close ends the
// search, so Next returns false even though a* still had matches.
TEST_F(DirectorySearchTest, FirstRestartsAndCloseEnds) {
  DirectorySearch search;
  FindData entry;
  ASSERT_TRUE(search.First((folder / "a*").c_str(), entry));
  EXPECT_STREQ(entry.name, "alias.ans");
  ASSERT_TRUE(search.First((folder / "z*").c_str(), entry));
  EXPECT_STREQ(entry.name, "Zed.ANS");
  EXPECT_FALSE(search.Next(entry));
  ASSERT_TRUE(search.First((folder / "a*").c_str(), entry));
  search.Close();
  EXPECT_FALSE(search.Next(entry));
}

TEST_F(DirectorySearchTest, SizesOfEntries) {
  DirectorySearch search;
  FindData entry;
  ASSERT_TRUE(search.First((folder / "alias.ans").c_str(), entry));
  EXPECT_EQ(entry.size, 2);  // the link's target
  // A folder reports a size of 0.
  ASSERT_TRUE(search.First((folder / "sub").c_str(), entry));
  EXPECT_EQ(entry.size, 0);
}

TEST_F(DirectorySearchTest, FileExistsAndFileSizeOf) {
  struct Case {
    std::string path;
    std::int16_t exists;
    std::int32_t size;
  };
  // exists is 1 or 0. A wildcard path answers for its match, so b* gives b.ans and its 2 bytes.
  // Entries that are not files, such as sub and the pipe, exist with a size of 0.
  const Case cases[] = {
      {folder / "ART.ANS", 1, 10},
      {folder / "art.ans", 1, 10},
      {folder / "b*", 1, 2},
      {folder / "sub", 1, 0},
      {folder / "pipe.ans", 1, 0},
      {folder / "nope.ans", 0, 0},
      {folder / "nope/x", 0, 0},
      {"", 0, 0},
      // Names found without reading the folder must answer as the search
      // does: a dangling link and "." exist, a trailing separator names
      // nothing, and a file in place of a folder ends the path.
      {folder / "dangling.ans", 1, 0},
      {folder / ".", 1, 0},
      {folder / "sub/", 0, 0},
      {folder / "b.ans/x", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(FileExists(c.path.c_str()), c.exists);
    EXPECT_EQ(FileSizeOf(c.path.c_str()), c.size);
  }
  EXPECT_EQ(FileExists(nullptr), 0);
  EXPECT_EQ(FileSizeOf(nullptr), 0);
}

TEST(DirectorySearchDeviceTest, DeviceIsNotRegular) {
  // /dev/null is reported under its last component, null, and a device carries the not-regular
  // flag.
  EXPECT_EQ(SearchAll("/dev/null"), (std::vector<Found>{{"null", kOther}}));
}

// Sparse files: the full size is kept, the 32-bit size reads the low bits
// as signed, as the callers that must refuse such files expect.
TEST(FileSizeTest, FilesOfTwoGibibytesAndMore) {
  TempFolder folder;
  struct Case {
    const char* name;
    std::int64_t size;
    std::int32_t low;
  };
  // The 32-bit size is the low half read as signed: 0x80000000 gives INT32_MIN, 0xC0000000 gives
  // -0x40000000, and 0x100000005 keeps only 5.
  const Case cases[] = {
      {"under.ans", 0x7FFFFFFF, 0x7FFFFFFF},
      {"two.ans", 0x80000000, INT32_MIN},
      {"three.ans", 0xC0000000, -0x40000000},
      {"wrap.ans", 0x100000005, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.Write(c.name, "");
    // truncate extends the empty file without writing any data, so on file systems with sparse
    // files these sizes take almost no disk space.
    ASSERT_EQ(truncate(path.c_str(), c.size), 0);
    DirectorySearch search;
    FindData entry;
    ASSERT_TRUE(search.First(path.c_str(), entry));
    EXPECT_EQ(entry.size, c.size);
    EXPECT_EQ(FileSizeOf(path.c_str()), c.low);
  }
}

TEST(PathLengthTest, PathsLongerThanTheFieldFindNothing) {
  TempFolder folder;
  folder.Write("a.ans", "a");
  // Leading slashes name the same root, so the padded path names the same
  // file at any length.
  const std::string path = folder / "a.ans";
  const std::size_t limit = static_cast<std::size_t>(kPathLength);
  ASSERT_LT(path.size(), limit);
  // longest is exactly kPathLength characters long and still names the file; tooLong adds one more
  // slash and must find nothing through either FileExists or FileSizeOf.
  const std::string longest = std::string(limit - path.size(), '/') + path;
  const std::string tooLong = "/" + longest;
  ASSERT_EQ(longest.size(), limit);
  EXPECT_EQ(FileExists(longest.c_str()), 1);
  EXPECT_EQ(FileSizeOf(longest.c_str()), 1);
  EXPECT_EQ(FileExists(tooLong.c_str()), 0);
  EXPECT_EQ(FileSizeOf(tooLong.c_str()), 0);
}

}  // namespace
}  // namespace tintrove
