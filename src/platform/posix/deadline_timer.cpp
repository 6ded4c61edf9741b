// The monotonic clock and the absolute waits on it: clock_nanosleep with
// TIMER_ABSTIME, so that a signal that cuts the wait short changes
// nothing (the same deadline is waited for again).
#include "platform/deadline_timer.h"

#include <time.h>

#include <cerrno>
#include <cstdint>

namespace tintrove {
namespace {

constexpr std::int64_t kNanosecondsPerSecond = 1000000000;

std::chrono::nanoseconds FromTimespec(const timespec& time) {
  return std::chrono::nanoseconds(static_cast<std::int64_t>(time.tv_sec) * kNanosecondsPerSecond +
                                  time.tv_nsec);
}

timespec ToTimespec(std::chrono::nanoseconds time) {
  const std::int64_t count = time.count();
  timespec result{};
  result.tv_sec = static_cast<time_t>(count / kNanosecondsPerSecond);
  result.tv_nsec = static_cast<long>(count % kNanosecondsPerSecond);
  return result;
}

}  // namespace

std::chrono::nanoseconds MonotonicNow() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return FromTimespec(now);
}

DeadlineTimer::DeadlineTimer() = default;
DeadlineTimer::~DeadlineTimer() = default;

void DeadlineTimer::WaitUntil(std::chrono::nanoseconds deadline) {
  if (deadline.count() <= 0) return;
  const timespec until = ToTimespec(deadline);
#if defined(TIMER_ABSTIME) && !defined(__APPLE__)
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
#else
  // No absolute sleep: the time left, measured again after every signal.
  for (;;) {
    const std::chrono::nanoseconds left = deadline - MonotonicNow();
    if (left.count() <= 0) return;
    const timespec span = ToTimespec(left);
    if (nanosleep(&span, nullptr) == 0) return;
    if (errno != EINTR) return;
  }
#endif
}

}  // namespace tintrove
