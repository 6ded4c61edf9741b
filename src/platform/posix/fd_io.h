#pragma once
// File-descriptor helpers that survive signals: a write that completes
// short writes and retries after EINTR, a sleep that resumes after a signal,
// and a wait for input with a timeout.
#include <cstddef>

#include "platform/output_file.h"

namespace tintrove {

// Writes every byte; false with errno set when the descriptor fails.
bool WriteAll(int fd, const char* data, std::size_t length);
// Whether `fd` has input within `milliseconds` (0: just test).
bool InputWithin(int fd, int milliseconds);

}  // namespace tintrove
