#pragma once
// The answer of a screen-buffer query, 0-based and inclusive like the
// console's own: the record both the console layer and the system's
// console (where there is one) answer with.
#include <cstdint>

namespace tintrove {

struct ScreenInfo {
  int bufferColumns = 0;
  int bufferRows = 0;
  int cursorColumn = 0;
  int cursorRow = 0;
  std::uint16_t attribute = 0;
  int windowLeft = 0;
  int windowTop = 0;
  int windowRight = 0;
  int windowBottom = 0;
};

}  // namespace tintrove
