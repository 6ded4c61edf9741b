#pragma once
// The scroll view run on a console's ScrollSurface: opens it, shows the
// picture's rows and the status row, reads keys (and the wheel) until one
// leaves the view, moving the rows as the view's state says, with
// auto-scroll kept to its deadlines on a monotonic clock the caller gives.
#include <string>

#include "app/scroll_view.h"
#include "console/scroll_surface.h"
#include "screen/picture.h"

namespace tintrove {

// Where the view's time comes from: the steady clock, or a test's.
class MonotonicClock {
 public:
  virtual ~MonotonicClock() = default;
  virtual ViewInstant Now() = 0;
};

// The system's monotonic clock.
class SteadyClock : public MonotonicClock {
 public:
  ViewInstant Now() override;
};

// What the status row says of the picture.
struct ViewTexts {
  std::string name;
  long number = 0;  // its place in the walk
  long count = 0;   // pictures in the walk; 0 when not known
  std::string title;
  std::string author;
  // A hint said after the title and author (empty: none).
  std::string animationHint;
};

struct ViewStart {
  int top = 0;
  // A key that opened the view at the pause, done at once (0: none).
  int key = 0;
  // Auto-scroll from the start (the slideshow's), going on to the next
  // picture `goOnMilliseconds` after it reaches the bottom.
  bool autoScroll = false;
  int goOnMilliseconds = 0;
};

// Runs the view until a key leaves it; the surface is closed again.
ViewAction RunScrollView(ScrollSurface& surface, const Picture& picture, const ViewTexts& texts,
                         const ViewStart& start, MonotonicClock& clock);

// The status row's text: name, place in the walk, rows shown, title and
// author, and the keys that matter most.
std::string StatusText(const ViewTexts& texts, const ScrollView& view);

// The lines '?' shows over the picture.
const std::vector<std::string>& ViewKeyLines();

}  // namespace tintrove
