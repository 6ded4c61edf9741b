#include "text/buffer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "text/heap.h"
#include "text/progress_marker.h"

namespace tintrove {
namespace {

// One chunk holds this many bytes before it moves to the text at once, so
// the text is reallocated once per chunk rather than once per byte.
constexpr std::int32_t kChunkSize = 8192;

constexpr std::int32_t kMarkerAddstrs = 168;
constexpr std::int32_t kMarkerAddch = 203;

}  // namespace

Buffer::Buffer() : buflen(kChunkSize), bufpos(0), buf(nullptr), text(nullptr), textlen(0) {
  // One extra byte for the terminator written after a full chunk.
  buf = static_cast<char*>(HeapAllocate(static_cast<std::size_t>(kChunkSize) + 1));
  if (buf == nullptr) buflen = 0;
}

Buffer::~Buffer() {
  std::free(buf);
  std::free(text);
  buflen = 0;
  bufpos = 0;
  buf = nullptr;
  text = nullptr;
  textlen = 0;
}

void Buffer::addstrs(const char* s) {
  SetProgressMarker(kMarkerAddstrs);
  if (s == nullptr || buflen <= 0) {
    std::printf("FATAL Buffer::addstrs() s:%s buflen:%li\r\n", s == nullptr ? "(null)" : s,
                static_cast<long>(buflen));
    ExitWithMessage(nullptr, 0);
  }
  for (; *s != '\0'; ++s) put(*s);
}

void Buffer::addch(char c) {
  SetProgressMarker(kMarkerAddch);
  // Without a chunk there is nowhere to store the byte: end the process the
  // way addstrs does (the byte is shown as a number, never sent raw).
  if (buflen <= 0) {
    std::printf("FATAL Buffer::addch() c:%d buflen:%li\r\n", static_cast<unsigned char>(c),
                static_cast<long>(buflen));
    ExitWithMessage(nullptr, 0);
  }
  put(c);
}

void Buffer::put(char c) {
  // A flush that failed earlier left the chunk full: move it first, so the
  // store below can never pass the chunk's end.
  if (bufpos >= buflen) flush();
  buf[bufpos++] = c;
  if (bufpos == buflen) {
    buf[bufpos] = '\0';
    flush();
  }
}

void Buffer::flush() {
  if (buflen <= 0) return;
  // Text, not bytes: the move stops at a NUL in the chunk.
  const std::size_t count = strnlen(buf, static_cast<std::size_t>(bufpos));
  // On failure this throws and leaves text and the chunk as they were.
  text = static_cast<char*>(HeapResizeOrThrow(text, textlen + count + 1));
  std::memcpy(text + textlen, buf, count);
  textlen += count;
  text[textlen] = '\0';
  // Bytes past bufpos are never read (the move above stops at bufpos), so
  // clearing the filled part is enough, and a short text run does not pay
  // for the whole chunk.
  std::memset(buf, 0, static_cast<std::size_t>(bufpos));
  bufpos = 0;
}

char* Buffer::takeText() {
  if (buflen <= 0) return nullptr;
  flush();
  char* result = text;
  text = nullptr;
  textlen = 0;
  return result;
}

void ExitWithMessage(const char* message, int code) {
  if (message != nullptr && *message != '\0') std::fputs(message, stdout);
  std::exit(code);
}

}  // namespace tintrove
