/*
 * Grows the paint buffer by doubling from 16 KiB until the needed size fits, keeping the bytes
 * already used.
 */
#include "vt/paint_buffer.h"

namespace tintrove {

void PaintBuffer::Grow(std::size_t needed) {
  std::size_t next = capacity ? capacity * 2 : kInitialCapacity;
  while (next < needed) next *= 2;
  std::unique_ptr<char[]> grown(new char[next]);
  if (used) std::memcpy(grown.get(), bytes.get(), used);
  bytes = std::move(grown);
  capacity = next;
}

}  // namespace tintrove
