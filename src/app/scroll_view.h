#pragma once
// The scroll view's state: which rows and columns of a picture taller or
// wider than the window are shown, and what each key does to them, as in
// `less`. No terminal here: keys come in whole (key_codes.h's Extended),
// time comes in from the caller's monotonic clock, and the caller paints
// what Top() and Left() say.
//
// A view is the window's rows minus the status row. Auto-scroll moves one
// whole row at a time on absolute deadlines: with speed s rows a second,
// started at time t0 on row r0, row r0 + k is due at t0 + k / s, so a late
// wake-up catches up rather than drifting.
#include <chrono>
#include <optional>

namespace tintrove {

// Instants of a monotonic clock, from any fixed origin.
using ViewInstant = std::chrono::nanoseconds;

// What the caller does after a key or a tick.
enum class ViewAction {
  kStay,      // paint what changed and read the next key
  kNext,      // go on to the next picture
  kQuit,      // end the walk
  kPrevious,  // go back to the previous picture
};

// The speeds of auto-scroll, rows a second; it starts at the middle one.
inline constexpr int kAutoScrollSpeeds[] = {5, 10, 20};
// Left and Right pan by this many columns.
inline constexpr int kPanColumns = 8;
// A notch of the mouse wheel scrolls this many rows.
inline constexpr int kWheelRows = 3;

class ScrollView {
 public:
  // A picture of `pictureColumns` x `pictureRows` in a window of
  // `windowColumns` x `windowRows` (the last row is the status row), shown
  // from picture row `top`.
  ScrollView(int pictureColumns, int pictureRows, int windowColumns, int windowRows, int top = 0);

  // The window took a new size: the top row stays (as far as the picture
  // allows), and so does the left column.
  void Resize(int windowColumns, int windowRows);

  int Top() const { return top; }
  int Left() const { return left; }
  // Picture rows shown: the window's rows but the status row.
  int ViewRows() const { return viewRows; }
  int ViewColumns() const { return windowColumns; }
  int PictureRows() const { return pictureRows; }
  int PictureColumns() const { return pictureColumns; }
  // The highest top row: the last rows fill the view.
  int LastTop() const;
  bool AtBottom() const { return top >= LastTop(); }

  bool AutoScrolling() const { return autoScrolling; }
  int Speed() const { return kAutoScrollSpeeds[speedIndex]; }
  bool ShowingKeys() const { return showingKeys; }

  // One key, read whole, at time `now`.
  ViewAction HandleKey(int key, ViewInstant now);
  // Turns auto-scroll on from `now` (the next row is due 1 / speed later).
  void StartAutoScroll(ViewInstant now);
  // When the next auto-scrolled row is due; nothing while auto-scroll is
  // off.
  std::optional<ViewInstant> NextDeadline() const;
  // Moves to the row due at `now`; at the bottom auto-scroll stops.
  void Tick(ViewInstant now);

 private:
  void ScrollTo(int row);
  void ScrollBy(int rows) { ScrollTo(top + rows); }
  void PanBy(int columns);
  void StopAutoScroll() { autoScrolling = false; }
  void ChangeSpeed(int step, ViewInstant now);
  // Re-anchors the deadlines on the row shown now.
  void AnchorAutoScroll(ViewInstant now);
  ViewInstant DeadlineOfStep(long step) const;
  // A key that moves the view: handled, and auto-scroll stopped.
  bool HandleScrollingKey(int key);

  int pictureColumns;
  int pictureRows;
  int windowColumns = 1;
  int viewRows = 1;
  int top = 0;
  int left = 0;
  bool showingKeys = false;
  bool autoScrolling = false;
  int speedIndex = 1;
  // Auto-scroll's anchor: started at `anchorTime` on row `anchorRow`.
  ViewInstant anchorTime{};
  int anchorRow = 0;
};

// Whether `key` (read whole) is one that, at the pause after a picture
// taller or wider than the window, opens the scroll view.
bool OpensScrollView(int key, bool wide);

}  // namespace tintrove
