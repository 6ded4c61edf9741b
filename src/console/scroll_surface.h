#pragma once
// What the scroll view needs of a console: a screen of its own to show a
// picture's rows in above a status row (a terminal's alternate screen), the
// window's size, and keys read whole within a time. Only a console that can
// give all of this has one (see ConsoleBackend::Scroller); the view's keys
// and rows are decided above it (app/scroll_view.h).
#include <string>
#include <string_view>
#include <vector>

#include "screen/picture.h"

namespace tintrove {

class ScrollSurface {
 public:
  // What ReadKeyWithin returns besides a key.
  static constexpr int kTimeUp = 0;
  // The window changed (a new size, or the screen after a suspend): the
  // caller shows the rows and the status row again.
  static constexpr int kWindowChanged = -1;

  virtual ~ScrollSurface() = default;
  // Takes the screen for the view; its way out is made ready for every
  // ending signal. What the console showed before comes back at Close.
  virtual void Open() = 0;
  virtual void Close() = 0;
  virtual void WindowSize(int& columns, int& rows) = 0;
  virtual void Show(const Picture& picture, int top, int left) = 0;
  virtual void ShowStatus(std::string_view text) = 0;
  virtual void ShowOverlay(const std::vector<std::string>& lines) = 0;
  // A key read whole (keycode::Extended), kTimeUp once `milliseconds`
  // passed (never with a negative time), or kWindowChanged.
  virtual int ReadKeyWithin(int milliseconds) = 0;
};

}  // namespace tintrove
