#include "app/load_file.h"

#include <cstdlib>

#include "platform/files.h"

namespace tintrove {

std::int32_t LoadFile(const char* path, TextBlock& slot, std::int32_t maxBytes,
                      std::int32_t* contentLength) {
  slot.reset();
  if (contentLength) *contentLength = 0;
  if (!FileExists(path)) return 0;
  const std::int64_t fullSize = FullFileSizeOf(path);
  if (fullSize <= 0) return 0;
  if (fullSize > kLargestLoadableSize) return kLoadTooLarge;
  std::int32_t size = static_cast<std::int32_t>(fullSize);
  if (maxBytes > 0 && maxBytes < size) size = maxBytes;

  return ReadFileInto(path, size, slot, contentLength);
}

std::int32_t ReadFileInto(const char* path, std::int32_t size, TextBlock& slot,
                          std::int32_t* contentLength) {
  slot.reset();
  if (contentLength) *contentLength = 0;
  TextBlock block(static_cast<char*>(std::calloc(static_cast<std::size_t>(size) + 1, 1)));
  if (!block) return 0;
  const std::int32_t count = ReadRegularFile(path, block.get(), size);
  if (count < 0) {
    // A file that cannot be opened shows as a blank input of its size.
    slot = std::move(block);
    return size;
  }
  if (count == 0) return 0;
  slot = std::move(block);
  if (contentLength) *contentLength = count;
  return count;
}

}  // namespace tintrove
