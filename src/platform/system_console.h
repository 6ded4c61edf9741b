#pragma once
// The system's own text console, where the system has one (the Windows
// console): the screen-buffer query, the attribute, the cursor, the fills,
// scrolling, text written at the cursor, the title and the keyboard, over
// the console's legacy attributes (never its VT mode). It is opened once,
// when standard output is such a console, and what it changes (modes,
// title, attribute) is put back by RestoreSystemConsole on every way out.
// Only the Windows build provides it; the code that uses it is built there.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/key_source.h"
#include "platform/screen_buffer_info.h"

namespace tintrove {

class SystemConsole {
 public:
  // The console that standard output is, opened once, with its modes,
  // title and attribute saved; null when standard output is a file, a
  // pipe or nothing.
  static SystemConsole* OpenStandardOutput();

  virtual ~SystemConsole() = default;
  virtual bool Query(ScreenInfo& screen) = 0;
  virtual bool SetAttribute(std::uint16_t attribute) = 0;
  // Refused (false) outside the buffer.
  virtual bool SetCursor(int column, int row) = 0;
  virtual bool FillCharacter(char16_t glyph, long count, int column, int row) = 0;
  virtual bool FillAttribute(std::uint16_t attribute, long count, int column, int row) = 0;
  // UTF-16 text at the cursor in the attribute in force, through the
  // console's processed output; callers keep every write inside a row.
  virtual bool Write(const char16_t* text, std::size_t length) = 0;
  // One cell, without moving the cursor or wrapping.
  virtual bool PutCell(char16_t glyph, std::uint16_t attribute, int column, int row) = 0;
  // The whole buffer one row up; the new last row blank in `attribute`.
  virtual bool ScrollUp(std::uint16_t attribute) = 0;
  // The rectangle from (left, top) to (right, bottom), inclusive, all
  // `glyph` in `attribute`: a block of columns across many rows in a few
  // calls rather than one fill a row.
  virtual bool FillRectangle(char16_t glyph, std::uint16_t attribute, int left, int top, int right,
                             int bottom) = 0;
  // The title, given as UTF-8.
  virtual void SetTitle(std::string_view title) = 0;
  // The console's keyboard: standard input when it is the console, else
  // the console's own input (standard input is then a file or a pipe);
  // null when there is none.
  virtual KeySource* Keys() = 0;
};

// The keyboard of the console that standard input is, or null when it is
// none; opened once.
KeySource* SystemConsoleKeys();

// Puts back the modes, title and attribute the console had when it was
// opened. Only the first call acts; safe from the control handler's thread.
void RestoreSystemConsole();

}  // namespace tintrove
