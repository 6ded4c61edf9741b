#pragma once
// The painter's output buffer: bytes collected for the terminal. Unlike a
// std::string it hands out room to write into without filling it first,
// which matters because every painted cell passes through it.
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace tintrove {

class PaintBuffer {
 public:
  std::size_t size() const { return used; }
  bool empty() const { return used == 0; }
  const char* data() const { return bytes.get(); }
  void clear() { used = 0; }

  // Room for at least `count` more bytes; Commit says how many were used.
  char* Room(std::size_t count) {
    if (used + count > capacity) Grow(used + count);
    return bytes.get() + used;
  }
  void Commit(std::size_t count) { used += count; }

  void append(const char* data, std::size_t count) {
    std::memcpy(Room(count), data, count);
    used += count;
  }
  void append(std::string_view text) { append(text.data(), text.size()); }
  PaintBuffer& operator+=(std::string_view text) {
    append(text);
    return *this;
  }
  PaintBuffer& operator+=(char c) {
    *Room(1) = c;
    ++used;
    return *this;
  }

 private:
  // Out of line (paint_buffer.cpp): it runs a few times a run, while
  // Room, append and += run for every piece painted and stay small
  // enough to be inlined.
  void Grow(std::size_t needed);

  static constexpr std::size_t kInitialCapacity = 16 * 1024;
  std::unique_ptr<char[]> bytes;
  std::size_t used = 0;
  std::size_t capacity = 0;
};

}  // namespace tintrove
