// The screen-buffer query answered from a screen model, for the consoles
// that keep one (terminal and memory).
#include "console/console_backend.h"
#include "screen/screen_model.h"

namespace tintrove {

ScreenInfo ScreenInfoOf(const ScreenModel& model) {
  ScreenInfo info;
  info.bufferColumns = model.Columns();
  info.bufferRows = model.Rows();
  info.cursorColumn = model.CursorColumn();
  info.cursorRow = model.CursorRow();
  info.attribute = model.Attribute();
  info.windowLeft = 0;
  info.windowTop = 0;
  info.windowRight = model.Columns() - 1;
  info.windowBottom = model.Rows() - 1;
  return info;
}

}  // namespace tintrove
