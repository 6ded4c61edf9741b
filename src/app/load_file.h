#pragma once
// The whole-file load: one zero-filled heap block of the file's size plus a
// NUL, filled with one read; and the reader that takes a file in blocks,
// which is how pictures are drawn.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/files.h"
#include "text/heap.h"

namespace tintrove {

using TextBlock = HeapText;

// The largest size the load accepts: the size travels as a signed 32-bit
// number, so 2 GiB and more cannot be held.
inline constexpr std::int64_t kLargestLoadableSize = INT32_MAX;
// LoadFile's result for a file of 2 GiB or more; nothing is allocated.
inline constexpr std::int32_t kLoadTooLarge = -1;

// Reads the file at path into slot (allocated here when empty), or its first
// maxBytes bytes when maxBytes is above 0 and below the size. Returns:
//   0              missing, empty, the block could not be allocated, or the
//                  read delivered nothing (the slot is then empty);
//   kLoadTooLarge  2 GiB or more (the slot stays empty);
//   the size       otherwise. When the file cannot be opened the block
//                  stays zero-filled and the size is the directory's. When
//                  the file shrank before the read, the count of bytes read;
//                  when it grew, no byte beyond the size is read.
// Only regular files are read, so a FIFO put in a file's place cannot hang
// the load. The block always ends with at least one NUL.
// When `contentLength` is given it receives how many bytes came from the
// file: 0 for a file that could not be opened, whose block is only zeros.
std::int32_t LoadFile(const char* path, TextBlock& slot, std::int32_t maxBytes,
                      std::int32_t* contentLength = nullptr);

// The steps of the load after the size test: allocates size + 1 zero bytes
// into slot and reads at most size bytes. Returns size when the file cannot
// be opened (or is no regular file), the count read when it is short, and 0
// with an empty slot when nothing could be read or allocated.
std::int32_t ReadFileInto(const char* path, std::int32_t size, TextBlock& slot,
                          std::int32_t* contentLength = nullptr);

// Where a picture's bytes come from, a block at a time, as it is drawn.
class ByteBlocks {
 public:
  virtual ~ByteBlocks() = default;
  // Up to `count` bytes from where the last read ended; 0 at the end.
  virtual std::size_t Read(char* out, std::size_t count) = 0;
};

// A file read in blocks, as the picture is drawn: the memory it takes does
// not grow with the file, and no page is touched twice. Only a regular file
// is opened, so that a FIFO put in its place cannot hang the read. A file
// that exists but cannot be opened reads as nothing (its picture is blank,
// as LoadFile shows it).
class FileBlocks : public ByteBlocks {
 public:
  // Reads at most `size` bytes of the file at `path` (its size as found),
  // so that a file growing meanwhile is read no further.
  FileBlocks(const char* path, std::int64_t size);

  bool Opened() const { return file.IsOpen(); }
  // Why the file could not be opened; empty when it is open.
  const std::string& Failure() const { return file.Failure(); }
  // The last `count` bytes of the file's size (fewer when it shrank); the
  // next Read starts at the beginning again.
  std::string Tail(std::size_t count);
  std::size_t Read(char* out, std::size_t count) override;
  // The next Read starts at the beginning again.
  void Restart() { offset = 0; }

 private:
  ReadableFile file;
  std::int64_t size;
  std::int64_t offset = 0;
};

}  // namespace tintrove
