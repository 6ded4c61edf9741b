#pragma once
// Buffer: collects a text run one byte or one string at a time in a fixed
// 8,192-byte chunk and moves each full chunk to a growing heap string, so
// that the many single-byte appends stay cheap.
#include <cstddef>
#include <cstdint>

namespace tintrove {

class Buffer {
 public:
  Buffer();
  ~Buffer();
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;

  // Appends a NUL-terminated string. A null string, or a Buffer without a
  // chunk, is an impossible call: prints the FATAL line and ends the process.
  void addstrs(const char* s);
  // Appends one byte. Without a chunk this ends the process like addstrs.
  void addch(char c);
  // Hands over everything collected as one malloc'ed, NUL-terminated string
  // (the caller frees it) and leaves the Buffer empty; null without a chunk.
  // When the heap cannot hold the text, throws std::bad_alloc and keeps
  // everything collected so far.
  char* takeText();

 private:
  void flush();

  // Stores one byte and moves a chunk that became full.
  void put(char c);

  std::int32_t buflen;
  std::int32_t bufpos;
  char* buf;
  char* text;
  // The length of text, kept so that a flush never rescans a text that may
  // be many megabytes long.
  std::size_t textlen;
};

// Prints the message (when not null or empty) literally to standard output
// and ends the process through the normal exit with the given code.
[[noreturn]] void ExitWithMessage(const char* message, int code);

}  // namespace tintrove
