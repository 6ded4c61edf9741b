// The directory search over opendir/readdir: the folder of the pattern is
// read once at First, the matching entries are sorted the way an NTFS
// folder delivers them, and Next walks that list.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <map>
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

// A folder's names as last read, with what tells whether it changed since.
struct FolderListing {
  dev_t device = 0;
  ino_t inode = 0;
  timespec modified{};
  std::vector<std::string> names;
};

long folderReads = 0;
// The listings kept while a FolderListingScope is open; null otherwise.
std::map<std::string, FolderListing>* keptListings = nullptr;

bool SameState(const FolderListing& listing, const struct stat& status) {
  return listing.device == status.st_dev && listing.inode == status.st_ino &&
         listing.modified.tv_sec == status.st_mtim.tv_sec &&
         listing.modified.tv_nsec == status.st_mtim.tv_nsec;
}

// The names in a folder. While a FolderListingScope is open, a folder is
// read at most once as long as it stays as it was: a command line of many
// names (a shell's expansion of *.ans in a big archive) in one folder, each
// missing its exact spelling, reads it once, not once a name.
const std::vector<std::string>* FolderNames(const std::string& folder, FolderListing& unkept) {
  struct stat status;
  if (stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return nullptr;
  FolderListing& listing = keptListings ? (*keptListings)[folder] : unkept;
  if (SameState(listing, status)) return &listing.names;
  DirHandle dir(opendir(folder.c_str()));
  if (!dir) {
    if (keptListings) keptListings->erase(folder);
    return nullptr;
  }
  ++folderReads;
  listing.device = status.st_dev;
  listing.inode = status.st_ino;
  listing.modified = status.st_mtim;
  listing.names.clear();
  while (const dirent* item = readdir(dir.get())) listing.names.emplace_back(item->d_name);
  return &listing.names;
}

bool HasWildcard(const std::string& pattern) {
  return pattern.find_first_of("*?") != std::string::npos;
}

std::vector<Entry> ReadMatchingEntries(const std::string& folder, const std::string& pattern) {
  std::vector<Entry> entries;
  DirHandle dir(opendir(folder.c_str()));
  if (!dir) return entries;
  const int folderFd = dirfd(dir.get());
  // A plain name that exists as spelt is the one entry found: its folder is
  // not read (a name spelt in another case in the same folder is then not
  // found as well).
  struct stat status;
  if (!HasWildcard(pattern) && pattern != "." && pattern != ".." &&
      fstatat(folderFd, pattern.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
    entries.push_back(DescribeEntry(folderFd, pattern.c_str()));
    return entries;
  }
  FolderListing unkept;
  const std::vector<std::string>* names = FolderNames(folder, unkept);
  if (names == nullptr) return entries;
  for (const std::string& name : *names) {
    if (MatchesPattern(pattern.c_str(), name.c_str())) {
      entries.push_back(DescribeEntry(folderFd, name.c_str()));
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

long FolderReadCount() { return folderReads; }

struct FolderListingScope::Listings {
  std::map<std::string, FolderListing> byFolder;
};

FolderListingScope::FolderListingScope() {
  if (keptListings) return;
  listings = std::make_unique<Listings>();
  keptListings = &listings->byFolder;
}

FolderListingScope::~FolderListingScope() {
  if (listings) keptListings = nullptr;
}

std::int16_t FileExists(const char* path) {
  if (path != nullptr && NamesEntryExactly(path)) return 1;
  DirectorySearch search;
  FindData entry;
  return search.First(path, entry) ? 1 : 0;
}

}  // namespace tintrove
