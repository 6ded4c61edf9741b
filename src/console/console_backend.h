#pragma once
// What a console must provide so that the operations of console.h can run on
// it: the screen-buffer query, attribute, cursor and fill calls, the raw
// write to the output handle, the standard-output channel, the keyboard, the
// title and sleeping. The terminal, redirected and memory consoles implement
// it; a console over another system's console functions would stand beside
// them without any caller changing.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/console.h"
#include "console/scroll_surface.h"
#include "platform/screen_buffer_info.h"
#include "screen/screen_model.h"

namespace tintrove {

class ConsoleBackend {
 public:
  virtual ~ConsoleBackend() = default;

  // Whether the process has a standard output at all (the console's
  // INVALID_HANDLE_VALUE when not).
  virtual bool OutputValid() = 0;
  // False when the output is not a console (redirected); nothing is filled.
  virtual bool QueryScreen(ScreenInfo& info) = 0;
  virtual bool SetAttribute(std::uint16_t attribute) = 0;
  // The exact colours beside the attribute's console colours, for a
  // console that can show more than sixteen (a terminal of more colours,
  // a memory screen for the exports); the others show the attribute alone
  // and ignore them.
  virtual void SetExactColours(ColourPair /*exact*/) {}
  // A new input: no exact colours are kept from the last one.
  virtual void ForgetExactColours() {}
  // Exact colours for `count` cells from a position, as FillAttributes
  // puts attributes (a grid's own colours); ignored as above.
  virtual void FillExactColours(ColourPair /*exact*/, long /*count*/, int /*column*/, int /*row*/) {
  }
  // Refused (false) outside the buffer.
  virtual bool SetCursorPosition(int column, int row) = 0;
  virtual bool FillCharacters(std::uint8_t byte, long count, int column, int row) = 0;
  virtual bool FillAttributes(std::uint16_t attribute, long count, int column, int row) = 0;
  // One write to the output handle; false with errno set when it failed.
  virtual bool WriteHandle(const char* data, std::size_t length) = 0;

  virtual void WriteStdout(const char* data, std::size_t length) = 0;
  virtual void FlushStdout() = 0;

  // Whether there is a keyboard to wait for; without one no key wait
  // blocks and ReadKey returns Enter (13) at once.
  virtual bool KeyboardPresent() = 0;
  virtual bool KeyPending() = 0;
  virtual int ReadKey() = 0;
  virtual void Sleep(int milliseconds) = 0;
  // The title with control characters already removed, as UTF-8.
  virtual void SetTitle(std::string_view title) = 0;
  virtual void SetCodePage(OutputCodePage page) = 0;
  // The canvas width (0: the whole window); consoles without a screen
  // buffer ignore it.
  virtual void SetCanvasWidth(int /*columns*/) {}
  // The screen model behind the console, where there is one (a terminal,
  // a memory screen), for a picture keeper to watch; null otherwise.
  virtual ScreenModel* Screen() { return nullptr; }
  // The scroll view's screen, where the console can show one (a
  // terminal); null otherwise.
  virtual ScrollSurface* Scroller() { return nullptr; }
};

// The answer to a screen-buffer query for a console whose buffer is a
// screen model: buffer and window are the same. Inline: every cursor and
// colour query of the renderer comes here.
inline ScreenInfo ScreenInfoOf(const ScreenModel& model) {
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
