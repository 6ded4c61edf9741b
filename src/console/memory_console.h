#pragma once
// The in-memory console: the same screen model as the terminal's, of a
// chosen size, with no terminal behind it. Tests install it to drive the
// renderer, the driver and the pager and then read every cell, the cursor,
// the title and what was waited on; a scripted key queue stands in for the
// keyboard and sleeps only advance a counter.
#include <cstdint>
#include <initializer_list>
#include <string>

namespace tintrove {

struct Cell {
  char32_t glyph = U' ';
  std::uint16_t attribute = 7;
  bool operator==(const Cell&) const = default;
};

class MemoryConsole {
 public:
  // Replaces whatever console is in use with a fresh memory console of the
  // given size (blank cells in attribute 7, cursor at 1,1, attribute 7,
  // code page 437, empty key queue) and returns it. The console stays
  // installed until the next Install.
  static MemoryConsole& Install(int columns, int rows);

  int Columns() const;
  int Rows() const;
  Cell CellAt(int column, int row) const;  // 1-based
  // The row's glyphs as UTF-8, all columns.
  std::string RowText(int row) const;
  // The row's attributes as one hex digit pair per cell ("07" ...), without
  // separators, for golden-screen comparisons.
  std::string RowAttributes(int row) const;
  int CursorColumn() const;  // 1-based
  int CursorRow() const;     // 1-based
  std::uint16_t Attribute() const;
  std::string Title() const;

  // Number of StdoutWrite/StdoutPrintf/StdoutPutChar calls that reached it.
  int StdoutWriteCount() const;
  int BellCount() const;
  // Total milliseconds asked of SleepMilliseconds while installed.
  std::int64_t SleptMilliseconds() const;

  // Scripted keys, read in order. When the queue is empty KeyPending is
  // false, and ReadKey returns 13 as with no keyboard (so a test never
  // hangs); `KeysRead` tells how many scripted codes were consumed.
  void PushKeys(std::initializer_list<int> codes);
  int KeysRead() const;

  MemoryConsole();
  ~MemoryConsole();

 private:
  struct Impl;
  Impl* impl;
};

}  // namespace tintrove
