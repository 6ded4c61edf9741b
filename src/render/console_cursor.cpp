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

ConsoleCursor::ConsoleCursor() : column(GetCursorColumn()), row(GetCursorRow()) {}

void ConsoleCursor::MoveTo(int toColumn, int toRow) { SetCursor(toColumn, toRow); }

void ConsoleCursor::MoveBy(int direction, int n) { MoveBy(direction, n, GetCursorColumn()); }

void ConsoleCursor::MoveBy(int direction, int n, int fromColumn) {
  const int c = fromColumn;
  const int r = GetCursorRow();
  const std::int64_t count = n;
  switch (direction) {
    case CursorRight:
      SetCursor(OffsetPosition(c, count), r);
      break;
    case CursorLeft:
      SetCursor(AtLeastOne(OffsetPosition(c, -count)), r);
      break;
    case CursorUp:
      SetCursor(c, AtLeastOne(OffsetPosition(r, -count)));
      break;
    case CursorDown:
      SetCursor(c, AtLeastOne(OffsetPosition(r, count)));
      break;
    default:
      break;
  }
}

void ConsoleCursor::StepHorizontally(int flags) {
  if (flags & CursorRight) {
    const int c = GetCursorColumn();
    row = GetCursorRow();
    column = OffsetPosition(c, 1);
    SetCursor(column, row);
  } else if (flags & CursorLeft) {
    column = GetCursorColumn();
    row = GetCursorRow();
    if (column > 1) SetCursor(--column, row);
  } else if (flags & CursorLineStart) {
    row = GetCursorRow();
    SetCursor(1, row);
    column = 1;
  } else if (flags & CursorLineEnd) {
    row = GetCursorRow();
    column = GetWindowWidth();
    SetCursor(column, row);
  }
}

void ConsoleCursor::StepVertically(int flags) {
  if (flags & CursorUp) {
    column = GetCursorColumn();
    row = GetCursorRow();
    if (row > 1) SetCursor(column, --row);
  } else if (flags & CursorDown) {
    column = GetCursorColumn();
    row = OffsetPosition(GetCursorRow(), 1);
    SetCursor(column, row);
  }
}

void ConsoleCursor::StepCursor(int flags) {
  if (flags & CursorRestore) SetCursor(savedColumn, savedRow);
  StepHorizontally(flags);
  StepVertically(flags);
  if (flags & CursorSave) {
    savedColumn = GetCursorColumn();
    savedRow = GetCursorRow();
  }
}

}  // namespace tintrove
