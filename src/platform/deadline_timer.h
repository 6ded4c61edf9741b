#pragma once
// The system's monotonic clock, and waits until a point on it that are
// finer than a millisecond sleep: paced playback draws on deadlines a few
// milliseconds apart, each from the clock rather than from the last wait,
// so a wait that ends late never moves the ones after it.
#include <chrono>

namespace tintrove {

// The time on the system's monotonic clock, from a start of its own.
std::chrono::nanoseconds MonotonicNow();

// Waits until points on MonotonicNow's clock. Made once for many waits:
// on Windows it holds the system's waitable timer.
class DeadlineTimer {
 public:
  DeadlineTimer();
  ~DeadlineTimer();
  DeadlineTimer(const DeadlineTimer&) = delete;
  DeadlineTimer& operator=(const DeadlineTimer&) = delete;

  // Returns at `deadline` or just after it (at once when it has passed),
  // whatever signals arrive meanwhile.
  void WaitUntil(std::chrono::nanoseconds deadline);

 private:
  // The system's timer where the system makes one (Windows); null otherwise.
  [[maybe_unused]] void* timer = nullptr;
};

}  // namespace tintrove
