#pragma once
// The in-memory console: the same screen model as the terminal's, of a
// chosen size, with no terminal behind it. Tests install it to drive the
// renderer, the driver and the pager and then read every cell, the cursor,
// the title and what was waited on; a scripted key queue stands in for the
// keyboard and sleeps only advance a counter.
//
// Its Console (Operations()) starts afresh, as at process start: no output
// handle is cached and the console is not attached, so until Attach or a
// first SetTextAttribute (ResetAttribute, SetForeground, ...) the queries
// give their fallback values (80 columns, 24 rows, position 0, attribute 0)
// and SetCursor does nothing. Call Attach() first to start as the driver
// leaves the console before the first input.
//
// A memory console is drawn on through its Console; it becomes the console
// in use (for the operations that act on the console in use: the help, the
// whole driver run from the command line) only when made `Installed`, until
// it goes.
#include <cstdint>
#include <initializer_list>
#include <string>

#include "console/console.h"
#include "screen/cell.h"

namespace tintrove {

class ScreenModel;

class MemoryConsole {
 public:
  enum Use { NotInstalled, Installed };

  // A fresh memory console of the given size (blank cells in attribute 7,
  // cursor at 1,1, attribute 7, code page 437, empty key queue); with
  // `Installed` the console in use until it is destroyed.
  MemoryConsole(int columns, int rows, Use use = NotInstalled);

  // The console operations on this screen.
  Console& Operations();
  // The screen model behind it, for a picture keeper to watch.
  ScreenModel& Model();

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

  // Number of writes of the standard-output channel (Console::Write,
  // Printf, PutChar) that reached it.
  int StdoutWriteCount() const;
  // Number of writes to the output handle (SafeWriteFile's pieces).
  int HandleWriteCount() const;
  int BellCount() const;
  // Total milliseconds asked of its Console::Sleep.
  std::int64_t SleptMilliseconds() const;

  // Scripted keys, read in order. They are typed while the program waits:
  // each key arrives (KeyPending turns true) at the program's next sleep
  // (Console::Sleep, or the polling sleep of a key wait) once the keys
  // before it were read, one key per sleep; an extended key's prefix (0 or
  // 224) arrives together with the code after it. So PushKeys({' ', 27})
  // answers two pauses in turn, and WaitForKey's discarding of keys typed
  // in advance does not eat them. ReadKey takes the next scripted code
  // whether it has arrived or not. When the queue is empty KeyPending is
  // false, and ReadKey returns 13 as with no keyboard (so a test never
  // hangs); `KeysRead` tells how many scripted codes were consumed.
  void PushKeys(std::initializer_list<int> codes);
  // Keys typed in advance: pending at once, before the keys still to come.
  void PushPendingKeys(std::initializer_list<int> codes);
  int KeysRead() const;

  ~MemoryConsole();
  MemoryConsole(const MemoryConsole&) = delete;
  MemoryConsole& operator=(const MemoryConsole&) = delete;

  struct Impl;

 private:
  Impl* impl;
};

}  // namespace tintrove
