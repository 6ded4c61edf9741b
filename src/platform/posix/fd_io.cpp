#include "platform/posix/fd_io.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>

namespace tintrove {

namespace {

// Waits until `fd` takes more bytes. A descriptor left non-blocking (by a
// program that crashed, or one that shares the terminal) answers EAGAIN
// when the terminal or the pipe is full; the bytes still have to get there.
// False when the descriptor cannot be waited for.
bool WaitUntilWritable(int fd) {
  for (;;) {
    pollfd entry{fd, POLLOUT, 0};
    const int result = poll(&entry, 1, -1);
    if (result > 0) return (entry.revents & POLLNVAL) == 0;
    if (result < 0 && errno != EINTR) return false;
  }
}

}  // namespace

bool WriteAll(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    const ssize_t written = write(fd, data, length);
    if (written < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        const int error = errno;
        if (WaitUntilWritable(fd)) continue;
        errno = error;
      }
      return false;
    }
    if (written == 0) {
      errno = EIO;  // a write that takes nothing and reports no error
      return false;
    }
    data += written;
    length -= static_cast<std::size_t>(written);
  }
  return true;
}

bool WriteWithin(int fd, const char* data, std::size_t length, int milliseconds) {
  timespec start{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  while (length > 0) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const long spent =
        (now.tv_sec - start.tv_sec) * 1000L + (now.tv_nsec - start.tv_nsec) / 1000000L;
    const long left = milliseconds - spent;
    // A full descriptor (a blocking one would make the write wait) gets
    // the rest of the time to take more, and no longer.
    pollfd entry{fd, POLLOUT, 0};
    const int ready = poll(&entry, 1, left > 0 ? static_cast<int>(left) : 0);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || (entry.revents & POLLOUT) == 0) return false;
    const ssize_t written = write(fd, data, length);
    if (written < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    if (written <= 0) return false;
    data += written;
    length -= static_cast<std::size_t>(written);
  }
  return true;
}

void SleepFor(int milliseconds) {
  if (milliseconds <= 0) return;
  timespec remaining{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
  while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
  }
}

bool InputWithin(int fd, int milliseconds) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    pollfd entry{fd, POLLIN, 0};
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    const int result = poll(&entry, 1, left > 0 ? static_cast<int>(left) : 0);
    if (result > 0) return (entry.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
    if (result == 0 || errno != EINTR) return false;
  }
}

}  // namespace tintrove
