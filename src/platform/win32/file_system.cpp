// File facts and reads for the loader, the configuration and the paths,
// through the system's own calls: 64-bit sizes (the runtime's stat is
// 32-bit here), paths as the system resolves them.
#include <windows.h>

#include <algorithm>
#include <string>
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

// The system's text for its last error, without the line end and the
// full stop it ends with.
std::string LastErrorText() {
  const DWORD code = GetLastError();
  char text[256] = {};
  const DWORD length =
      FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                     MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), text, sizeof text, nullptr);
  std::string reason(text, length);
  while (!reason.empty() && (reason.back() == '\r' || reason.back() == '\n' ||
                             reason.back() == '.' || reason.back() == ' ')) {
    reason.pop_back();
  }
  return reason.empty() ? "error " + std::to_string(code) : reason;
}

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

ReadableFile::ReadableFile(const char* path) {
  if (path == nullptr || *path == '\0') return;
  const HANDLE file =
      CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    failure = LastErrorText();
    return;
  }
  LARGE_INTEGER length;
  // Only files on a disk: a named pipe or a device would block the read.
  if (GetFileType(file) != FILE_TYPE_DISK) {
    failure = "not a regular file";
    CloseHandle(file);
    return;
  }
  if (!GetFileSizeEx(file, &length)) {
    failure = LastErrorText();
    CloseHandle(file);
    return;
  }
  handle = reinterpret_cast<std::intptr_t>(file);
  size = length.QuadPart;
}

ReadableFile::~ReadableFile() {
  if (IsOpen()) CloseHandle(reinterpret_cast<HANDLE>(handle));
}

std::size_t ReadableFile::ReadAt(std::int64_t offset, char* out, std::size_t count) {
  if (!IsOpen()) return 0;
  std::size_t total = 0;
  while (total < count) {
    OVERLAPPED at{};
    const std::int64_t where = offset + static_cast<std::int64_t>(total);
    at.Offset = static_cast<DWORD>(where & 0xFFFFFFFF);
    at.OffsetHigh = static_cast<DWORD>(where >> 32);
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(count - total, 1u << 30));
    DWORD got = 0;
    if (!ReadFile(reinterpret_cast<HANDLE>(handle), out + total, wanted, &got, &at) || got == 0) {
      break;
    }
    total += got;
  }
  return total;
}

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
