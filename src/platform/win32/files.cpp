// The directory search over FindFirstFileA/FindNextFileA: the system's own
// wildcard rules and order (an NTFS folder delivers names in case-folded
// order; "*.ans" also matches a long name whose short name ends in .ANS, as
// it does for every program on the system).
#include "platform/files.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

namespace tintrove {
namespace {

std::int64_t SizeOf(DWORD high, DWORD low) {
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(high) << 32) | low);
}

void Deliver(const WIN32_FIND_DATAA& from, FindData& to) {
  to.attributes = (from.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? kAttributeDirectory : 0;
  to.size = to.attributes == 0 ? SizeOf(from.nFileSizeHigh, from.nFileSizeLow) : 0;
  std::memset(to.name, 0, sizeof to.name);
  std::memcpy(to.name, from.cFileName, strnlen(from.cFileName, sizeof to.name - 1));
}

}  // namespace

struct DirectorySearch::State {
  HANDLE handle = INVALID_HANDLE_VALUE;
};

DirectorySearch::DirectorySearch() = default;
DirectorySearch::~DirectorySearch() { Close(); }

bool DirectorySearch::First(const char* pattern, FindData& entry) {
  Close();
  if (pattern == nullptr || *pattern == '\0') return false;
  if (strnlen(pattern, kPathLength + 1) > static_cast<std::size_t>(kPathLength)) return false;
  WIN32_FIND_DATAA data;
  const HANDLE handle = FindFirstFileA(pattern, &data);
  if (handle == INVALID_HANDLE_VALUE) return false;
  state = std::make_unique<State>();
  state->handle = handle;
  Deliver(data, entry);
  return true;
}

bool DirectorySearch::Next(FindData& entry) {
  if (!state) return false;
  WIN32_FIND_DATAA data;
  if (!FindNextFileA(state->handle, &data)) return false;
  Deliver(data, entry);
  return true;
}

void DirectorySearch::Close() {
  if (state && state->handle != INVALID_HANDLE_VALUE) FindClose(state->handle);
  state.reset();
}

// The system's own search looks a name up in the folder's index: there is
// no listing of ours to keep.
struct FolderListingScope::Listings {};
FolderListingScope::FolderListingScope() = default;
FolderListingScope::~FolderListingScope() = default;
long FolderReadCount() { return 0; }

std::int16_t FileExists(const char* path) {
  DirectorySearch search;
  FindData entry;
  return search.First(path, entry) ? 1 : 0;
}

}  // namespace tintrove
