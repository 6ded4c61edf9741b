#pragma once
// The directory search that stands in for the system's find-first/find-next:
// '*' and '?' only in the last component, matched ignoring ASCII case;
// "." and ".." delivered when the pattern matches them; entries in
// case-insensitive name order; entries that are neither regular files nor
// folders carry kAttributeNotRegular so that callers skip them.
#include <cstdint>
#include <memory>

namespace tintrove {

// Path fields hold this many characters plus a terminating NUL.
inline constexpr int kPathLength = 4096;

inline constexpr std::uint32_t kAttributeNotRegular = 0x08;  // FIFO, device, socket
inline constexpr std::uint32_t kAttributeDirectory = 0x10;

struct FindData {
  std::uint32_t attributes = 0;
  std::int64_t size = 0;            // full size in bytes (regular files)
  char name[kPathLength + 1] = {};  // the entry's name without its folder
};

class DirectorySearch {
 public:
  DirectorySearch();
  ~DirectorySearch();
  DirectorySearch(const DirectorySearch&) = delete;
  DirectorySearch& operator=(const DirectorySearch&) = delete;

  // Starts a search; false when nothing matches the pattern.
  bool First(const char* pattern, FindData& entry);
  // The next match; false when there is none.
  bool Next(FindData& entry);
  void Close();

 private:
  struct State;
  std::unique_ptr<State> state;
};

// 1 when a directory search for the path finds an entry (a pattern with
// wildcards counts as existing when anything matches).
std::int16_t FileExists(const char* path);
// The low 32 bits of the size of the first entry found, read as signed;
// 0 when nothing is found.
std::int32_t FileSizeOf(const char* path);

}  // namespace tintrove
