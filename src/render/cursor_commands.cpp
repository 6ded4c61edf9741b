// The cursor and erase commands: every control sequence other than SGR.
#include "console/console.h"
#include "render/renderer.h"

namespace tintrove {
namespace {

constexpr int kBlank = 0x20;
constexpr int kCurrentAttribute = -1;  // ClearScreen keeps the console's colours
constexpr int kClearWholeScreen = 2;

}  // namespace

void Renderer::ExecuteCursorCommand(const CsiCommand& command) {
  const bool hasParameters = command.paramCount > 0;
  const int p0 = command.params[0];
  const int p1 = command.params[1];
  switch (command.finalByte) {
    case 'A':
      if (hasParameters) {
        cursor.MoveBy(CursorUp, p0);
      } else {
        cursor.StepCursor(CursorUp);
      }
      break;
    case 'B':
      // Only the starting row is checked: a longer move may end below the
      // window.
      if (console.GetCursorRow() >= console.GetWindowHeight()) break;
      if (hasParameters) {
        cursor.MoveBy(CursorDown, p0);
      } else {
        cursor.StepCursor(CursorDown);
      }
      break;
    case 'C': {
      // Only the starting column is checked, as for 'B'; the move starts
      // from the column read for it.
      const int column = console.GetCursorColumn();
      if (column >= console.GetWindowWidth()) break;
      if (hasParameters) {
        cursor.MoveBy(CursorRight, p0, column);
      } else {
        cursor.StepCursor(CursorRight);
      }
      break;
    }
    case 'D':
      if (hasParameters) {
        cursor.MoveBy(CursorLeft, p0);
      } else {
        cursor.StepCursor(CursorLeft);
      }
      break;
    case 'E':
      // Without a count this is a line feed, which scrolls at the bottom; a
      // count moves down within the buffer and never scrolls.
      if (hasParameters) {
        cursor.MoveBy(CursorDown, p0);
        console.Write("\r", 1);
      } else {
        console.Write("\n", 1);
      }
      break;
    case 'F':
      cursor.MoveBy(CursorUp, hasParameters ? p0 : 1);
      console.Write("\r", 1);
      break;
    case 'G':
      cursor.MoveTo(hasParameters ? p0 : 1, console.GetCursorRow());
      break;
    case 'H':
    case 'f':
      if (hasParameters) {
        cursor.MoveTo(AtLeastOne(p1), AtLeastOne(p0));
      } else {
        cursor.MoveTo(1, 1);
      }
      break;
    case 'J':
      if (hasParameters && p0 == kClearWholeScreen) console.ClearScreen(kBlank, kCurrentAttribute);
      break;
    case 'K':
      console.ClearToLineEnd(kBlank);
      break;
    case 'U':
      cursor.MoveBy(CursorUp, hasParameters ? p0 : 0);
      break;
    case 's':
      cursor.StepCursor(CursorSave);
      break;
    case 'u':
      cursor.StepCursor(CursorRestore);
      break;
    default:
      break;  // 'm' and every final byte not known here
  }
}

}  // namespace tintrove
