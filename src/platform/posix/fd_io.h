#pragma once
// File-descriptor helpers that survive signals: a write that completes
// short writes, retries after EINTR and waits out EAGAIN, a write for
// signal handlers that never waits, a sleep that resumes after a signal,
// and a wait for input with a timeout.
#include <cstddef>

#include "platform/output_file.h"

namespace tintrove {

// Writes every byte, waiting (poll) whenever a non-blocking descriptor is
// full; false with errno set when the descriptor fails.
bool WriteAll(int fd, const char* data, std::size_t length);
// Writes what the descriptor takes without waiting for it: on a
// non-blocking descriptor, a stopped terminal or a full pipe gets what
// fits. False when not every byte went out. Async-signal-safe.
bool WriteWithoutWaiting(int fd, const char* data, std::size_t length);
// Whether `fd` has input within `milliseconds` (0: just test).
bool InputWithin(int fd, int milliseconds);

}  // namespace tintrove
