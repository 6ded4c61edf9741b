// The directory search over opendir/readdir: the folder of the pattern is
// read once at First, the matching entries are sorted the way an NTFS
// folder delivers them, and Next walks that list.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "text/ascii_case.h"

namespace tintrove {
namespace {

struct Entry {
  std::string name;
  std::uint32_t attributes = 0;
  std::int64_t size = 0;
};

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

// '*' matches any run of characters, '?' exactly one; letters match
// ignoring ASCII case. A plain name is a pattern without wildcards.
bool MatchesPattern(const char* pattern, const char* name) {
  const char* starPattern = nullptr;  // just after the last '*' seen
  const char* starName = nullptr;     // where that '*' began to match
  while (*name != '\0') {
    if (*pattern == '*') {
      starPattern = ++pattern;
      starName = name;
    } else if (*pattern != '\0' && (*pattern == '?' || AsciiLower(*pattern) == AsciiLower(*name))) {
      ++pattern;
      ++name;
    } else if (starPattern != nullptr) {
      // Let the last '*' take one more character and try again from there.
      pattern = starPattern;
      name = ++starName;
    } else {
      return false;
    }
  }
  while (*pattern == '*') ++pattern;
  return *pattern == '\0';
}

// Follows symbolic links: a link to a folder is a folder, a broken link or
// a link loop is neither a regular file nor a folder.
Entry DescribeEntry(int folder, const char* name) {
  Entry entry;
  entry.name = name;
  struct stat status;
  if (fstatat(folder, name, &status, 0) != 0) {
    entry.attributes = kAttributeNotRegular;
  } else if (S_ISDIR(status.st_mode)) {
    entry.attributes = kAttributeDirectory;
  } else if (S_ISREG(status.st_mode)) {
    entry.size = static_cast<std::int64_t>(status.st_size);
  } else {
    entry.attributes = kAttributeNotRegular;
  }
  return entry;
}

// Case-insensitive name order; names equal but for case put the one spelt
// exactly as the pattern first, so that a plain name finds itself first.
void SortEntries(std::vector<Entry>& entries, const std::string& pattern) {
  std::sort(entries.begin(), entries.end(), [&pattern](const Entry& a, const Entry& b) {
    const int folded = CompareIgnoringAsciiCase(a.name.c_str(), b.name.c_str());
    if (folded != 0) return folded < 0;
    if ((a.name == pattern) != (b.name == pattern)) return a.name == pattern;
    return a.name < b.name;
  });
}

std::vector<Entry> ReadMatchingEntries(const std::string& folder, const std::string& pattern) {
  std::vector<Entry> entries;
  DirHandle dir(opendir(folder.c_str()));
  if (!dir) return entries;
  const int folderFd = dirfd(dir.get());
  while (const dirent* item = readdir(dir.get())) {
    if (MatchesPattern(pattern.c_str(), item->d_name)) {
      entries.push_back(DescribeEntry(folderFd, item->d_name));
    }
  }
  SortEntries(entries, pattern);
  return entries;
}

void Deliver(const Entry& from, FindData& to) {
  to.attributes = from.attributes;
  to.size = from.size;
  std::memset(to.name, 0, sizeof to.name);
  std::memcpy(to.name, from.name.data(), std::min(from.name.size(), sizeof to.name - 1));
}

}  // namespace

struct DirectorySearch::State {
  std::vector<Entry> entries;
  std::size_t next = 0;
};

DirectorySearch::DirectorySearch() = default;
DirectorySearch::~DirectorySearch() = default;

bool DirectorySearch::First(const char* pattern, FindData& entry) {
  Close();
  if (pattern == nullptr || *pattern == '\0') return false;
  const std::size_t length = strnlen(pattern, kPathLength + 1);
  if (length > static_cast<std::size_t>(kPathLength)) return false;

  const std::string path(pattern, length);
  const std::size_t slash = path.rfind('/');
  const std::string folder =
      slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty()) return false;

  state = std::make_unique<State>();
  state->entries = ReadMatchingEntries(folder, name);
  return Next(entry);
}

bool DirectorySearch::Next(FindData& entry) {
  if (!state || state->next >= state->entries.size()) return false;
  Deliver(state->entries[state->next++], entry);
  return true;
}

void DirectorySearch::Close() { state.reset(); }

namespace {

// A name always matches itself as a pattern, so a path that names an
// existing entry exactly is found by the search without reading its whole
// folder. A folder walk tests every file it shows; reading the folder for
// each of them made the walk grow with the square of the folder's size.
bool NamesEntryExactly(const char* path) {
  const std::size_t length = strnlen(path, kPathLength + 1);
  if (length == 0 || length > static_cast<std::size_t>(kPathLength)) return false;
  if (path[length - 1] == '/') return false;  // no name: the search finds nothing
  struct stat status;
  return lstat(path, &status) == 0;
}

}  // namespace

std::int16_t FileExists(const char* path) {
  if (path != nullptr && NamesEntryExactly(path)) return 1;
  DirectorySearch search;
  FindData entry;
  return search.First(path, entry) ? 1 : 0;
}

}  // namespace tintrove
