#include "app/scroll_view.h"

#include <algorithm>
#include <iterator>

#include "platform/key_codes.h"

namespace tintrove {

namespace {

using namespace keycode;

constexpr int kSpeedCount = static_cast<int>(std::size(kAutoScrollSpeeds));

}  // namespace

ScrollView::ScrollView(int pictureColumns, int pictureRows, int windowColumns, int windowRows,
                       int top)
    : pictureColumns(std::max(pictureColumns, 0)), pictureRows(std::max(pictureRows, 0)) {
  Resize(windowColumns, windowRows);
  ScrollTo(top);
}

void ScrollView::Resize(int columns, int rows) {
  windowColumns = std::max(columns, 1);
  // One row is the status row; a window of one row still shows one.
  viewRows = std::max(rows - 1, 1);
  ScrollTo(top);
  PanBy(0);
}

int ScrollView::LastTop() const { return std::max(pictureRows - viewRows, 0); }

void ScrollView::ScrollTo(int row) { top = std::clamp(row, 0, LastTop()); }

void ScrollView::PanBy(int columns) {
  left = std::clamp(left + columns, 0, std::max(pictureColumns - windowColumns, 0));
}

bool ScrollView::HandleScrollingKey(int key) {
  const int half = std::max(viewRows / 2, 1);
  switch (key) {
    case 'j':
    case kEnter:
    case Extended(kDown):
      ScrollBy(1);
      break;
    case 'k':
    case Extended(kUp):
      ScrollBy(-1);
      break;
    case 'f':
    case Extended(kPageDown):
      ScrollBy(viewRows);
      break;
    case 'b':
    case Extended(kPageUp):
      ScrollBy(-viewRows);
      break;
    case 'd':
      ScrollBy(half);
      break;
    case 'u':
      ScrollBy(-half);
      break;
    case 'g':
    case Extended(kHome):
      ScrollTo(0);
      break;
    case 'G':
    case Extended(kEnd):
      ScrollTo(LastTop());
      break;
    case Extended(kLeft):
      PanBy(-kPanColumns);
      break;
    case Extended(kRight):
      PanBy(kPanColumns);
      break;
    case Extended(kWheelUp):
      ScrollBy(-kWheelRows);
      break;
    case Extended(kWheelDown):
      ScrollBy(kWheelRows);
      break;
    default:
      return false;
  }
  StopAutoScroll();
  return true;
}

ViewAction ScrollView::HandleKey(int key, ViewInstant now) {
  // The keys' overlay lasts until the next key, which then does its work.
  showingKeys = false;
  if (key == ' ') {
    // Space pages on, and at the bottom goes on to the next picture.
    if (AtBottom()) return ViewAction::kNext;
    StopAutoScroll();
    ScrollBy(viewRows);
    return ViewAction::kStay;
  }
  if (HandleScrollingKey(key)) return ViewAction::kStay;
  switch (key) {
    case 'n':
      return ViewAction::kNext;
    case 'q':
    case kEscape:
      return ViewAction::kQuit;
    case 'p':
    case kBackspace:
      return ViewAction::kPrevious;
    case '?':
      showingKeys = true;
      break;
    case 'a':
      if (autoScrolling) {
        StopAutoScroll();
      } else {
        StartAutoScroll(now);
      }
      break;
    case '+':
      ChangeSpeed(1, now);
      break;
    case '-':
      ChangeSpeed(-1, now);
      break;
    default:
      break;
  }
  return ViewAction::kStay;
}

void ScrollView::StartAutoScroll(ViewInstant now) {
  if (AtBottom()) return;
  autoScrolling = true;
  AnchorAutoScroll(now);
}

void ScrollView::AnchorAutoScroll(ViewInstant now) {
  anchorTime = now;
  anchorRow = top;
}

void ScrollView::ChangeSpeed(int step, ViewInstant now) {
  speedIndex = std::clamp(speedIndex + step, 0, kSpeedCount - 1);
  // The rows to come are due at the new speed from the row shown now.
  if (autoScrolling) AnchorAutoScroll(now);
}

ViewInstant ScrollView::DeadlineOfStep(long step) const {
  // Row anchorRow + step is due at anchorTime + step / speed seconds,
  // computed from the anchor each time so that no rounding adds up.
  return anchorTime + std::chrono::duration_cast<ViewInstant>(std::chrono::seconds(step)) / Speed();
}

std::optional<ViewInstant> ScrollView::NextDeadline() const {
  if (!autoScrolling) return std::nullopt;
  return DeadlineOfStep(top - anchorRow + 1);
}

void ScrollView::Tick(ViewInstant now) {
  if (!autoScrolling) return;
  if (now < anchorTime) return;
  const auto elapsed = now - anchorTime;
  const long due = static_cast<long>(elapsed * Speed() / std::chrono::seconds(1));
  ScrollTo(static_cast<int>(std::min<long>(anchorRow + due, LastTop())));
  if (AtBottom()) StopAutoScroll();
}

bool OpensScrollView(int key, bool wide) {
  switch (key) {
    case Extended(kUp):
    case Extended(kDown):
    case Extended(kPageUp):
    case Extended(kPageDown):
    case Extended(kHome):
    case Extended(kEnd):
    case 'j':
    case 'k':
    case 'g':
    case 'G':
      return true;
    case Extended(kLeft):
    case Extended(kRight):
      return wide;
    default:
      return false;
  }
}

}  // namespace tintrove
