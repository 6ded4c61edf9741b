// The monotonic clock and the waits until a point on it: a wait never ends
// before its deadline, from a fraction of a millisecond to a frame ahead.
#include "platform/deadline_timer.h"

#include <gtest/gtest.h>

#include <chrono>

namespace tintrove {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

TEST(DeadlineTimer, AWaitEndsNoSoonerThanItsDeadline) {
  DeadlineTimer timer;
  const nanoseconds aheads[] = {microseconds(200), milliseconds(1), milliseconds(3),
                                milliseconds(17), nanoseconds(1)};
  for (const nanoseconds ahead : aheads) {
    SCOPED_TRACE(ahead.count());
    const nanoseconds deadline = MonotonicNow() + ahead;
    timer.WaitUntil(deadline);
    EXPECT_GE(MonotonicNow(), deadline);
  }
}

}  // namespace
}  // namespace tintrove
