// File facts and reads for the loader, the configuration and the paths,
// through the system's own calls: 64-bit sizes (the runtime's stat is
// 32-bit here), paths as the system resolves them.
#include <windows.h>

#include <vector>

#include "platform/files.h"

namespace tintrove {

namespace {

bool Attributes(const char* path, WIN32_FILE_ATTRIBUTE_DATA& data) {
  return path != nullptr && *path != '\0' &&
         GetFileAttributesExA(path, GetFileExInfoStandard, &data) != FALSE;
}

// Closes the handle on every way out of the read.
class FileHandle {
 public:
  explicit FileHandle(HANDLE value) : value(value) {}
  ~FileHandle() {
    if (value != INVALID_HANDLE_VALUE) CloseHandle(value);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  HANDLE get() const { return value; }

 private:
  HANDLE value;
};

}  // namespace

std::int64_t FullFileSizeOf(const char* path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!Attributes(path, data)) return 0;
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) |
                                   data.nFileSizeLow);
}

bool IsRegularFile(const char* path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  return Attributes(path, data) &&
         (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

bool IsDirectory(const char* path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  return Attributes(path, data) && (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The system runs any file it finds by name; there is no execute bit.
bool IsExecutableFile(const char* path) { return IsRegularFile(path); }

std::int32_t ReadRegularFile(const char* path, char* block, std::int32_t size) {
  if (path == nullptr || *path == '\0') return -1;
  const FileHandle file(CreateFileA(path, GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) return -1;
  // Only files on a disk: a named pipe or a device would block the read.
  if (GetFileType(file.get()) != FILE_TYPE_DISK) return -1;
  std::int32_t total = 0;
  while (total < size) {
    DWORD count = 0;
    if (!ReadFile(file.get(), block + total, static_cast<DWORD>(size - total), &count, nullptr) ||
        count == 0) {
      break;
    }
    total += static_cast<std::int32_t>(count);
  }
  return total;
}

std::string CurrentFolder() {
  std::vector<char> buffer(kPathLength + 1);
  const DWORD length = GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data());
  if (length == 0 || length >= buffer.size()) return {};
  return std::string(buffer.data(), length);
}

std::string RunningProgramPath() {
  std::vector<char> buffer(kPathLength + 1);
  const DWORD length = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(kPathLength));
  if (length == 0 || length >= static_cast<DWORD>(kPathLength)) return {};
  return std::string(buffer.data(), length);
}

// On Windows the configuration lives next to the executable only.
std::string UserConfigurationFolder() { return {}; }

std::string SystemFullPath(const char* name) {
  if (name == nullptr || *name == '\0') return {};
  std::vector<char> buffer(kPathLength + 1);
  const DWORD length =
      GetFullPathNameA(name, static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
  if (length == 0 || length > static_cast<DWORD>(kPathLength)) return {};
  return std::string(buffer.data(), length);
}

}  // namespace tintrove
