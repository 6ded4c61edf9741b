#pragma once
// The renderer's cursor object: single-cell steps, moves by a count, absolute
// moves, and the one saved position that save and restore share. Every move
// starts from the console's own cursor position, read afresh; the column and
// row fields only record where the last single step went.
#include <cstdint>

#include "console/console.h"

namespace tintrove {

// One set of bits serves both StepCursor (flags, combined) and MoveBy (one
// direction).
enum CursorFlags : int {
  CursorSave = 0x001,
  CursorRestore = 0x002,
  CursorRight = 0x004,
  CursorLeft = 0x008,
  CursorUp = 0x010,
  CursorDown = 0x020,
  CursorLineStart = 0x100,
  CursorLineEnd = 0x200,
};

// Positions below column or row 1 are raised to 1.
inline int AtLeastOne(int position) { return position < 1 ? 1 : position; }

class ConsoleCursor {
 public:
  // Moves the cursor of `console`, which must outlive it. Takes the
  // console's current position; nothing is saved yet (0, 0).
  explicit ConsoleCursor(Console& console);

  // Goes to the given 1-based position; the console raises values below 1.
  void MoveTo(int column, int row);
  // Moves n cells in one direction (n may be 0 or negative). Left, up and
  // down stop at column or row 1; right is not bounded here.
  void MoveBy(int direction, int n);
  // The same from a column the caller has just read from the console, so
  // that it is not asked for again.
  void MoveBy(int direction, int n, int fromColumn);
  // Restore, then one horizontal step, then one vertical step, then save,
  // each at most once and in that order.
  void StepCursor(int flags);

 private:
  Console& console;

 public:
  std::int32_t column;
  std::int32_t row;
  std::int32_t savedColumn = 0;
  std::int32_t savedRow = 0;

 private:
  void StepHorizontally(int flags);
  void StepVertically(int flags);
};

}  // namespace tintrove
