#pragma once
// The directory search that stands in for the system's find-first/find-next:
// '*' and '?' only in the last component, matched ignoring ASCII case;
// "." and ".." delivered when the pattern matches them; entries in
// case-insensitive name order; entries that are neither regular files nor
// folders carry kAttributeNotRegular so that callers skip them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace tintrove {

// Path fields hold this many characters plus a terminating NUL: the
// system's own limit (PATH_MAX on POSIX, MAX_PATH on Windows).
#if defined(_WIN32)
inline constexpr int kPathLength = 260;
#else
inline constexpr int kPathLength = 4096;
#endif

// The separator the program puts between a folder and a name; both '/'
// and '\' are read as one on Windows.
#if defined(_WIN32)
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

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

// While one is open, the directory search keeps each folder's names once
// read and reads the folder again only when it changed: a whole command
// line's names are looked up against one reading of their folder. Scopes
// nest; the outermost keeps the names.
class FolderListingScope {
 public:
  FolderListingScope();
  ~FolderListingScope();
  FolderListingScope(const FolderListingScope&) = delete;
  FolderListingScope& operator=(const FolderListingScope&) = delete;

 private:
  struct Listings;
  std::unique_ptr<Listings> listings;
};
// How many times a folder's names were read by the directory search, for
// the tests of the exact-name look-up.
long FolderReadCount();

// 1 when a directory search for the path finds an entry (a pattern with
// wildcards counts as existing when anything matches).
std::int16_t FileExists(const char* path);
// The low 32 bits of the size of the first entry found, read as signed;
// 0 when nothing is found.
std::int32_t FileSizeOf(const char* path);

// The full 64-bit size of what the path names; 0 when it cannot be asked.
std::int64_t FullFileSizeOf(const char* path);
// Whether the path names a regular file / a folder (links followed).
bool IsRegularFile(const char* path);
bool IsDirectory(const char* path);
// Whether the path names a file the process may run.
bool IsExecutableFile(const char* path);
// Whether two paths name one and the same file (the same device and inode,
// or the same volume and file index), whatever links or names lead there;
// false when either does not exist.
bool SameFile(const char* first, const char* second);
// Makes the folder and every missing folder above it; false (with the
// reason in `why`) when it cannot.
bool MakeFolders(const char* path, std::string& why);

// Opens the path without blocking (a FIFO put in a file's place would
// otherwise wait for a writer) and reads up to `size` bytes of it into
// `block`, stopping early at its end. Returns the count read, or -1 when
// it cannot be opened or is no regular file.
std::int32_t ReadRegularFile(const char* path, char* block, std::int32_t size);

// A regular file opened once for reading: without blocking, without
// becoming the controlling terminal, and checked on the open descriptor to
// be a regular file, so that nothing put in the name's place between a
// look at it and the open (a FIFO, a device) can hang or feed the read.
class ReadableFile {
 public:
  explicit ReadableFile(const char* path);
  ~ReadableFile();
  ReadableFile(const ReadableFile&) = delete;
  ReadableFile& operator=(const ReadableFile&) = delete;

  bool IsOpen() const { return handle != kClosed; }
  // Why the file could not be opened, as the system says it ("Permission
  // denied"); empty when it is open.
  const std::string& Failure() const { return failure; }
  // The size the file had when it was opened.
  std::int64_t Size() const { return size; }
  // Up to `count` bytes from `offset` into `out`; 0 at the end or when the
  // file cannot be read on.
  std::size_t ReadAt(std::int64_t offset, char* out, std::size_t count);

 private:
  static constexpr std::intptr_t kClosed = -1;
  std::intptr_t handle = kClosed;  // a descriptor, or a Windows handle
  std::int64_t size = 0;
  std::string failure;
};

// Whether art can be piped in: standard input is open and no terminal.
bool StandardInputIsPiped();
// Whether standard input is a terminal (a keyboard, nothing to read art from).
bool StandardInputIsTerminal();
// What one read of standard input brought: `count` bytes (0 when none came
// within the time), `ended` at its end, `failed` when it cannot be read.
struct InputPiece {
  std::size_t count = 0;
  bool ended = false;
  bool failed = false;
};
// Reads up to `count` bytes of standard input into `out`, waiting at most
// `milliseconds` for some to come (so that the caller can look at the
// keyboard meanwhile). Where the system cannot wait on its input (a pipe
// on Windows), the read waits until bytes come.
InputPiece ReadStandardInputWithin(char* out, std::size_t count, int milliseconds);

// The current folder; empty when it cannot be known.
std::string CurrentFolder();
// The running program's own path as the system knows it; empty where the
// system cannot tell (the caller then resolves argv[0]).
std::string RunningProgramPath();
// The folder of the user's own configuration for this program, without a
// final separator; empty when there is none (always on Windows, where the
// configuration lives next to the executable only).
std::string UserConfigurationFolder();

#if defined(_WIN32)
// The full path of name as the system resolves it (GetFullPathNameA):
// drive letters, "\\server\share", '\' and '/' alike. Empty when it does
// not fit a path field.
std::string SystemFullPath(const char* name);
#endif

}  // namespace tintrove
