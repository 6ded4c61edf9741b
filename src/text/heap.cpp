#include "text/heap.h"

#include <cstdlib>
#include <new>

namespace tintrove {
namespace {

int allocationsBeforeFailure = -1;

bool InjectedFailure() noexcept {
  if (allocationsBeforeFailure < 0) return false;
  if (allocationsBeforeFailure == 0) return true;
  --allocationsBeforeFailure;
  return false;
}

}  // namespace

void SetHeapFailureAfter(int count) noexcept { allocationsBeforeFailure = count < 0 ? -1 : count; }

void* HeapAllocate(std::size_t size) noexcept {
  if (InjectedFailure()) return nullptr;
  return std::malloc(size == 0 ? 1 : size);
}

void* HeapResize(void* block, std::size_t size) noexcept {
  if (InjectedFailure()) return nullptr;
  return std::realloc(block, size == 0 ? 1 : size);
}

void* HeapAllocateOrThrow(std::size_t size) {
  void* block = HeapAllocate(size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void* HeapResizeOrThrow(void* block, std::size_t size) {
  void* resized = HeapResize(block, size);
  if (resized == nullptr) throw std::bad_alloc();
  return resized;
}

}  // namespace tintrove
