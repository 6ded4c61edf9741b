#include "console/terminal_console.h"

#include <algorithm>

#include "platform/control_events.h"
#include "platform/key_codes.h"
#include "platform/output_file.h"
#include "platform/terminal_session.h"

namespace tintrove {

namespace {

using keycode::kEnter;
// Text goes into the model this many bytes at a time, so that what is
// painted goes out as it collects: a picture's text run can be as large as
// the file, and its painting is never held whole in memory.
constexpr std::size_t kModelSliceBytes = 16 * 1024;

}  // namespace

TerminalConsole::TerminalConsole(PaintSink sink, TerminalSession* session, int columns, int rows)
    : model(columns, rows),
      painter(model, std::move(sink)),
      session(session),
      keyboard(session ? session->Keys() : nullptr),
      windowColumns(columns),
      windowRows(rows) {
  // The first size is taken before painting starts: the terminal already
  // shows what it shows, and nothing needs repainting.
  FollowTerminal();
  model.SetObserver(&painter);
}

TerminalConsole::~TerminalConsole() {
  painter.Flush();
  model.SetObserver(nullptr);
}

void TerminalConsole::FollowTerminal() {
  if (ConsumeResumed()) painter.Invalidate();
  int columns = 0;
  int rows = 0;
  if (session && session->WindowSize(columns, rows)) {
    windowColumns = columns;
    windowRows = rows;
  }
  FitModel();
}

void TerminalConsole::FitModel() {
  const int columns = canvasColumns > 0 ? std::min(canvasColumns, windowColumns) : windowColumns;
  painter.SetWindowColumns(windowColumns);
  model.Resize(columns, windowRows);
}

bool TerminalConsole::QueryScreen(ScreenInfo& info) {
  FollowTerminal();
  info = ScreenInfoOf(model);
  return true;
}

bool TerminalConsole::SetAttribute(std::uint16_t attribute) {
  model.SetAttribute(attribute);
  return true;
}

bool TerminalConsole::SetCursorPosition(int column, int row) {
  return model.SetCursor(column, row);
}

bool TerminalConsole::FillCharacters(std::uint8_t byte, long count, int column, int row) {
  return model.FillCharacters(byte, count, column, row);
}

bool TerminalConsole::FillAttributes(std::uint16_t attribute, long count, int column, int row) {
  return model.FillAttributes(attribute, count, column, row);
}

bool TerminalConsole::WriteHandle(const char* data, std::size_t length) {
  WriteStdout(data, length);
  return true;
}

void TerminalConsole::WriteStdout(const char* data, std::size_t length) {
  // After a suspend the screen holds whatever ran meanwhile; a window
  // resized meanwhile (SIGWINCH) changes where the text goes.
  if (ConsumeResumed()) painter.Invalidate();
  if (ConsumeResized()) FollowTerminal();
  for (std::size_t done = 0; done < length; done += kModelSliceBytes) {
    model.Write({data + done, std::min(kModelSliceBytes, length - done)});
    painter.FlushIfLarge();
  }
}

void TerminalConsole::FlushStdout() { PaintForWait(); }

void TerminalConsole::PaintForWait() {
  // Continued after a suspend while nothing was written: the shell has
  // drawn over the screen, and a wait must not show that.
  if (ConsumeResumed()) painter.Invalidate();
  painter.Flush();
}

bool TerminalConsole::KeyboardPresent() { return keyboard && keyboard->Present(); }

bool TerminalConsole::KeyPending() {
  PaintForWait();
  return keyboard && keyboard->KeyPending();
}

int TerminalConsole::ReadKey() {
  PaintForWait();
  return keyboard ? keyboard->ReadKey() : kEnter;
}

void TerminalConsole::Sleep(int milliseconds) {
  PaintForWait();
  SleepFor(milliseconds);
}

void TerminalConsole::SetTitle(std::string_view title) { painter.SetTitle(title); }

void TerminalConsole::SetCodePage(OutputCodePage page) { model.SetCodePage(page); }

void TerminalConsole::SetCanvasWidth(int columns) {
  canvasColumns = columns;
  FitModel();
}

}  // namespace tintrove
