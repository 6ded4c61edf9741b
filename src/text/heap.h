#pragma once
// Heap blocks for text that callers release with free(). The throwing forms
// turn an exhausted heap into std::bad_alloc, which travels to the run's
// catch-all, so that no caller ever writes through a null block.
#include <cstddef>
#include <cstdlib>
#include <memory>

namespace tintrove {

// Null when the heap is exhausted.
void* HeapAllocate(std::size_t size) noexcept;
// Null when the heap is exhausted; the block is then left as it was.
void* HeapResize(void* block, std::size_t size) noexcept;

void* HeapAllocateOrThrow(std::size_t size);
void* HeapResizeOrThrow(void* block, std::size_t size);

// Fault injection for the tests of the exhaustion paths: the next `count`
// allocations succeed and every later one fails. A negative count switches
// the injection off (the start state).
void SetHeapFailureAfter(int count) noexcept;

// Owns a heap string (a loaded file, a Buffer's text) and frees it.
struct FreeDeleter {
  void operator()(char* block) const { std::free(block); }
};
using HeapText = std::unique_ptr<char, FreeDeleter>;

}  // namespace tintrove
