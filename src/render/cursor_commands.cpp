// The cursor and erase commands: every control sequence other than SGR,
// one named command per final byte.
#include "console/console.h"
#include "render/renderer.h"

namespace tintrove {
namespace {

constexpr int kBlank = 0x20;
constexpr int kCurrentAttribute = -1;  // ClearScreen keeps the console's colours
constexpr int kClearWholeScreen = 2;

// One sequence carried out on a console with the renderer's cursor. A
// sequence with parameter 0 (ESC [ 0A) counts as having parameters.
class CursorCommand {
 public:
  CursorCommand(Console& console, ConsoleCursor& cursor, const CsiCommand& command)
      : console(console),
        cursor(cursor),
        hasParameters(command.paramCount > 0),
        p0(command.params[0]),
        p1(command.params[1]) {}

  void MoveUp() { MoveByCountOrStep(CursorUp); }

  // Only the starting row is checked: a longer move may end below the
  // window.
  void MoveDown() {
    if (console.GetCursorRow() >= console.GetWindowHeight()) return;
    MoveByCountOrStep(CursorDown);
  }

  // Only the starting column is checked, as for MoveDown; the move
  // starts from the column read for it.
  void MoveForward() {
    const int column = console.GetCursorColumn();
    if (column >= console.GetWindowWidth()) return;
    if (hasParameters) {
      cursor.MoveBy(CursorRight, p0, column);
    } else {
      cursor.StepCursor(CursorRight);
    }
  }

  void MoveBack() { MoveByCountOrStep(CursorLeft); }

  // Without a count this is a line feed, which scrolls at the bottom; a
  // count moves down within the buffer and never scrolls.
  void NextLine() {
    if (hasParameters) {
      cursor.MoveBy(CursorDown, p0);
      console.Write("\r", 1);
    } else {
      console.Write("\n", 1);
    }
  }

  void PreviousLine() {
    cursor.MoveBy(CursorUp, hasParameters ? p0 : 1);
    console.Write("\r", 1);
  }

  void MoveToColumn() { cursor.MoveTo(hasParameters ? p0 : 1, console.GetCursorRow()); }

  void MoveToPosition() {
    if (hasParameters) {
      cursor.MoveTo(AtLeastOne(p1), AtLeastOne(p0));
    } else {
      cursor.MoveTo(1, 1);
    }
  }

  // Only ESC [ 2 J clears; the partial erases of the display do nothing.
  void EraseInDisplay() {
    if (hasParameters && p0 == kClearWholeScreen) console.ClearScreen(kBlank, kCurrentAttribute);
  }

  // From the cursor through the canvas's last column, whatever the
  // parameter; the cursor stays, so text after it goes on in place.
  void EraseInLine() { console.EraseToLineEnd(); }

  // Up by the count; without one nothing moves.
  void MoveUpByCount() { cursor.MoveBy(CursorUp, hasParameters ? p0 : 0); }
  void SaveCursor() { cursor.StepCursor(CursorSave); }
  void RestoreCursor() { cursor.StepCursor(CursorRestore); }

 private:
  // With a count, moves by it (0 and negative counts included); without
  // one, one step.
  void MoveByCountOrStep(int direction) {
    if (hasParameters) {
      cursor.MoveBy(direction, p0);
    } else {
      cursor.StepCursor(direction);
    }
  }

  Console& console;
  ConsoleCursor& cursor;
  const bool hasParameters;
  const int p0;
  const int p1;
};

}  // namespace

void Renderer::ExecuteCursorCommand(const CsiCommand& sequence) {
  CursorCommand command(console, cursor, sequence);
  // clang-format off
  switch (sequence.finalByte) {
    case 'A': command.MoveUp(); break;
    case 'B': command.MoveDown(); break;
    case 'C': command.MoveForward(); break;
    case 'D': command.MoveBack(); break;
    case 'E': command.NextLine(); break;
    case 'F': command.PreviousLine(); break;
    case 'G': command.MoveToColumn(); break;
    case 'H': command.MoveToPosition(); break;
    case 'f': command.MoveToPosition(); break;
    case 'J': command.EraseInDisplay(); break;
    case 'K': command.EraseInLine(); break;
    case 'U': command.MoveUpByCount(); break;
    case 's': command.SaveCursor(); break;
    case 'u': command.RestoreCursor(); break;
    default: break;  // 'm' and every final byte not known here
  }
  // clang-format on
}

}  // namespace tintrove
