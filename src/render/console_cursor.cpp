#include "render/console_cursor.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "console/console.h"

namespace tintrove {
namespace {

// Counts come straight from the input and may be anything a 32-bit number
// holds, so the sum is formed in 64 bits and brought back into range rather
// than overflowing.
int OffsetPosition(int position, std::int64_t offset) {
  const std::int64_t target = static_cast<std::int64_t>(position) + offset;
  return static_cast<int>(std::clamp<std::int64_t>(target, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

}  // namespace

ConsoleCursor::ConsoleCursor(Console& moved)
    : console(moved), column(console.GetCursorColumn()), row(console.GetCursorRow()) {}

void ConsoleCursor::MoveTo(int toColumn, int toRow) { console.SetCursor(toColumn, toRow); }

void ConsoleCursor::MoveBy(int direction, int n) {
  MoveBy(direction, n, console.GetCursorColumn());
}

void ConsoleCursor::MoveBy(int direction, int n, int fromColumn) {
  const int c = fromColumn;
  const int r = console.GetCursorRow();
  const std::int64_t count = n;
  switch (direction) {
    case CursorRight:
      console.SetCursor(OffsetPosition(c, count), r);
      break;
    case CursorLeft:
      console.SetCursor(AtLeastOne(OffsetPosition(c, -count)), r);
      break;
    case CursorUp:
      console.SetCursor(c, AtLeastOne(OffsetPosition(r, -count)));
      break;
    case CursorDown:
      console.SetCursor(c, AtLeastOne(OffsetPosition(r, count)));
      break;
    default:
      break;
  }
}

void ConsoleCursor::StepHorizontally(int flags) {
  if (flags & CursorRight) {
    const int c = console.GetCursorColumn();
    row = console.GetCursorRow();
    column = OffsetPosition(c, 1);
    console.SetCursor(column, row);
  } else if (flags & CursorLeft) {
    column = console.GetCursorColumn();
    row = console.GetCursorRow();
    if (column > 1) console.SetCursor(--column, row);
  } else if (flags & CursorLineStart) {
    row = console.GetCursorRow();
    console.SetCursor(1, row);
    column = 1;
  } else if (flags & CursorLineEnd) {
    row = console.GetCursorRow();
    column = console.GetWindowWidth();
    console.SetCursor(column, row);
  }
}

void ConsoleCursor::StepVertically(int flags) {
  if (flags & CursorUp) {
    column = console.GetCursorColumn();
    row = console.GetCursorRow();
    if (row > 1) console.SetCursor(column, --row);
  } else if (flags & CursorDown) {
    column = console.GetCursorColumn();
    row = OffsetPosition(console.GetCursorRow(), 1);
    console.SetCursor(column, row);
  }
}

void ConsoleCursor::StepCursor(int flags) {
  if (flags & CursorRestore) console.SetCursor(savedColumn, savedRow);
  StepHorizontally(flags);
  StepVertically(flags);
  if (flags & CursorSave) {
    savedColumn = console.GetCursorColumn();
    savedRow = console.GetCursorRow();
  }
}

}  // namespace tintrove
