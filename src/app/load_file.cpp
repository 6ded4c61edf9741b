#include "app/load_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files.h"

namespace tintrove {
namespace {

// Closes the descriptor on every way out of the load.
class FileDescriptor {
 public:
  explicit FileDescriptor(int descriptor) : descriptor(descriptor) {}
  ~FileDescriptor() {
    if (descriptor >= 0) close(descriptor);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return descriptor; }

 private:
  int descriptor;
};

// Opens without blocking (a FIFO put in the file's place would otherwise
// wait for a writer) and accepts only a regular file.
int OpenRegularFile(const char* path) {
  const int descriptor = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (descriptor < 0) return -1;
  struct stat status;
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(descriptor);
    return -1;
  }
  return descriptor;
}

// Reads up to size bytes; stops early at the end of the file or at an
// error. Returns the count read.
std::int32_t ReadUpTo(int descriptor, char* block, std::int32_t size) {
  std::int32_t total = 0;
  while (total < size) {
    const ssize_t count = read(descriptor, block + total, static_cast<std::size_t>(size - total));
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    total += static_cast<std::int32_t>(count);
  }
  return total;
}

}  // namespace

std::int64_t FullFileSizeOf(const char* path) {
  struct stat status;
  if (stat(path, &status) != 0) return 0;
  return status.st_size;
}

std::int32_t LoadFile(const char* path, TextBlock& slot, std::int32_t maxBytes) {
  slot.reset();
  if (!FileExists(path)) return 0;
  const std::int64_t fullSize = FullFileSizeOf(path);
  if (fullSize <= 0) return 0;
  if (fullSize > kLargestLoadableSize) return kLoadTooLarge;
  std::int32_t size = static_cast<std::int32_t>(fullSize);
  if (maxBytes > 0 && maxBytes < size) size = maxBytes;

  return ReadFileInto(path, size, slot);
}

std::int32_t ReadFileInto(const char* path, std::int32_t size, TextBlock& slot) {
  slot.reset();
  TextBlock block(static_cast<char*>(std::calloc(static_cast<std::size_t>(size) + 1, 1)));
  if (!block) return 0;
  const FileDescriptor file(OpenRegularFile(path));
  if (file.get() < 0) {
    // A file that cannot be opened shows as a blank input of its size.
    slot = std::move(block);
    return size;
  }
  const std::int32_t count = ReadUpTo(file.get(), block.get(), size);
  if (count == 0) return 0;
  slot = std::move(block);
  return count;
}

}  // namespace tintrove
