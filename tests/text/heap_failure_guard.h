#pragma once
// Makes the text heap fail after a number of allocations for the lifetime of
// the guard, and switches the injection off again on every way out.
#include "text/heap.h"

namespace tintrove {

class HeapFailureGuard {
 public:
  explicit HeapFailureGuard(int successfulAllocations) {
    SetHeapFailureAfter(successfulAllocations);
  }
  ~HeapFailureGuard() { SetHeapFailureAfter(-1); }
  HeapFailureGuard(const HeapFailureGuard&) = delete;
  HeapFailureGuard& operator=(const HeapFailureGuard&) = delete;
};

}  // namespace tintrove
