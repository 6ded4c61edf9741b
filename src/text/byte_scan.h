#pragma once
// Finding the first of two bytes in a span: sixteen bytes at a time where
// the processor has SSE2 (every x86-64), one at a time elsewhere. Text runs
// are most of a picture's bytes, and each is scanned this way for the ESC
// or BEL that ends it.
#include <cstddef>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tintrove {

// The first byte from `position` on that is `first` or `second`, or `end`.
inline const char* FindEitherByte(const char* position, const char* end, char first, char second) {
#if defined(__SSE2__)
  constexpr std::ptrdiff_t kLane = 16;
  const __m128i wantFirst = _mm_set1_epi8(first);
  const __m128i wantSecond = _mm_set1_epi8(second);
  for (; end - position >= kLane; position += kLane) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(position));
    const int found = _mm_movemask_epi8(
        _mm_or_si128(_mm_cmpeq_epi8(bytes, wantFirst), _mm_cmpeq_epi8(bytes, wantSecond)));
    if (found != 0) return position + __builtin_ctz(static_cast<unsigned>(found));
  }
#endif
  for (; position < end; ++position) {
    if (*position == first || *position == second) break;
  }
  return position;
}

inline char* FindEitherByte(char* position, char* end, char first, char second) {
  return const_cast<char*>(FindEitherByte(static_cast<const char*>(position),
                                          static_cast<const char*>(end), first, second));
}

}  // namespace tintrove
