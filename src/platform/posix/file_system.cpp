// File facts and reads for the loader, the configuration and the paths.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/files.h"

namespace tintrove {

namespace {

// Closes the descriptor on every way out of the read.
class Descriptor {
 public:
  explicit Descriptor(int value) : value(value) {}
  ~Descriptor() {
    if (value >= 0) close(value);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return value; }

 private:
  int value;
};

// The descriptor of a regular file, or -1 with errno saying why (EINVAL
// for anything that is no regular file).
int OpenRegularFile(const char* path) {
  const int descriptor = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (descriptor < 0) return -1;
  struct stat status;
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    const int error = S_ISREG(status.st_mode) ? errno : EINVAL;
    close(descriptor);
    errno = error;
    return -1;
  }
  return descriptor;
}

}  // namespace

ReadableFile::ReadableFile(const char* path) {
  const int descriptor = OpenRegularFile(path);
  if (descriptor < 0) {
    failure = errno == EINVAL ? "not a regular file" : std::strerror(errno);
    return;
  }
  struct stat status;
  if (fstat(descriptor, &status) != 0) {
    failure = std::strerror(errno);
    close(descriptor);
    return;
  }
  handle = descriptor;
  size = status.st_size;
}

ReadableFile::~ReadableFile() {
  if (IsOpen()) close(static_cast<int>(handle));
}

std::size_t ReadableFile::ReadAt(std::int64_t offset, char* out, std::size_t count) {
  if (!IsOpen()) return 0;
  std::size_t total = 0;
  while (total < count) {
    const ssize_t got = pread(static_cast<int>(handle), out + total, count - total,
                              static_cast<off_t>(offset) + static_cast<off_t>(total));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    total += static_cast<std::size_t>(got);
  }
  return total;
}

std::int64_t FullFileSizeOf(const char* path) {
  struct stat status;
  if (stat(path, &status) != 0) return 0;
  return status.st_size;
}

bool IsRegularFile(const char* path) {
  struct stat status;
  return stat(path, &status) == 0 && S_ISREG(status.st_mode);
}

bool IsDirectory(const char* path) {
  struct stat status;
  return stat(path, &status) == 0 && S_ISDIR(status.st_mode);
}

bool IsExecutableFile(const char* path) { return access(path, X_OK) == 0; }

std::int32_t ReadRegularFile(const char* path, char* block, std::int32_t size) {
  const Descriptor file(OpenRegularFile(path));
  if (file.get() < 0) return -1;
  std::int32_t total = 0;
  while (total < size) {
    const ssize_t count = read(file.get(), block + total, static_cast<std::size_t>(size - total));
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    total += static_cast<std::int32_t>(count);
  }
  return total;
}

std::string CurrentFolder() {
  std::vector<char> buffer(kPathLength + 1);
  if (getcwd(buffer.data(), buffer.size()) == nullptr) return {};
  return buffer.data();
}

std::string RunningProgramPath() {
  std::vector<char> buffer(kPathLength + 1);
  const ssize_t length = readlink("/proc/self/exe", buffer.data(), kPathLength);
  if (length <= 0) return {};
  return std::string(buffer.data(), static_cast<std::size_t>(length));
}

std::string UserConfigurationFolder() {
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  if (configHome != nullptr && configHome[0] == '/') return std::string(configHome) + "/tintrove";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return std::string(home) + "/.config/tintrove";
  return {};
}

}  // namespace tintrove
