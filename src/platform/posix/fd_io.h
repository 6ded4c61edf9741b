#pragma once
// File-descriptor helpers that survive signals: a write that completes
// short writes, retries after EINTR and waits out EAGAIN, a write for
// signal handlers that waits a bounded time at most, a sleep that resumes
// after a signal, and a wait for input with a timeout.
#include <cstddef>

#include "platform/output_file.h"

namespace tintrove {

// Writes every byte, waiting (poll) whenever a non-blocking descriptor is
// full; false with errno set when the descriptor fails.
bool WriteAll(int fd, const char* data, std::size_t length);
// Writes what the descriptor takes within `milliseconds` and gives up the
// rest: a terminal that is only busy gets every byte, a stopped terminal
// or a full pipe what fits. False when not every byte went out.
// Async-signal-safe (poll, write, clock_gettime).
bool WriteWithin(int fd, const char* data, std::size_t length, int milliseconds);
// Whether `fd` has input within `milliseconds` (0: just test).
bool InputWithin(int fd, int milliseconds);

}  // namespace tintrove
