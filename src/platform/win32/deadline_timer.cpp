// The monotonic clock (the performance counter) and the waits on it: a
// waitable timer, the high-resolution one where the system has it (its
// waits end within a fraction of a millisecond, where the plain one keeps
// to the system's tick of up to 15.6 ms), the plain one otherwise, and
// Sleep when neither can be made.
#include "platform/deadline_timer.h"

#include <windows.h>

#include <cstdint>

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace tintrove {
namespace {

constexpr std::int64_t kNanosecondsPerSecond = 1000000000;
// A waitable timer's due time counts in units of 100 ns.
constexpr std::int64_t kNanosecondsPerTimerUnit = 100;
constexpr std::int64_t kNanosecondsPerMillisecond = 1000000;

std::int64_t CounterFrequency() {
  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);
  return frequency.QuadPart > 0 ? frequency.QuadPart : 1;
}

HANDLE MakeTimer() {
  HANDLE timer = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                        TIMER_ALL_ACCESS);
  if (timer == nullptr) timer = CreateWaitableTimerW(nullptr, TRUE, nullptr);
  return timer;
}

}  // namespace

std::chrono::nanoseconds MonotonicNow() {
  static const std::int64_t frequency = CounterFrequency();
  LARGE_INTEGER counter{};
  QueryPerformanceCounter(&counter);
  // Seconds and the rest apart, so that the product never overflows.
  const std::int64_t seconds = counter.QuadPart / frequency;
  const std::int64_t rest = counter.QuadPart % frequency;
  return std::chrono::nanoseconds(seconds * kNanosecondsPerSecond +
                                  rest * kNanosecondsPerSecond / frequency);
}

DeadlineTimer::DeadlineTimer() : timer(MakeTimer()) {}

DeadlineTimer::~DeadlineTimer() {
  if (timer != nullptr) CloseHandle(static_cast<HANDLE>(timer));
}

void DeadlineTimer::WaitUntil(std::chrono::nanoseconds deadline) {
  const std::int64_t left = (deadline - MonotonicNow()).count();
  if (left <= 0) return;
  if (timer != nullptr) {
    // A negative due time is relative to now.
    LARGE_INTEGER due{};
    due.QuadPart = -((left + kNanosecondsPerTimerUnit - 1) / kNanosecondsPerTimerUnit);
    if (SetWaitableTimer(static_cast<HANDLE>(timer), &due, 0, nullptr, nullptr, FALSE)) {
      WaitForSingleObject(static_cast<HANDLE>(timer), INFINITE);
      return;
    }
  }
  ::Sleep(static_cast<DWORD>((left + kNanosecondsPerMillisecond - 1) / kNanosecondsPerMillisecond));
}

}  // namespace tintrove
