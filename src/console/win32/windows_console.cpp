#include "console/win32/windows_console.h"

#include <algorithm>

#include "platform/key_codes.h"
#include "platform/output_file.h"

namespace tintrove {

WindowsConsole::WindowsConsole(SystemConsole& console, KeySource* keyboard)
    : console(console), keyboard(keyboard), model(1, 1), painter(model, console) {
  // The first look is taken before painting starts: the console already
  // shows what it shows, in its own attribute, which is also what the
  // blanks right of the canvas keep.
  if (Synchronise()) painter.SetOutsideAttribute(found.attribute);
  model.AddObserver(&painter);
}

WindowsConsole::~WindowsConsole() {
  if (synchronised) painter.Flush();
  model.RemoveObserver(&painter);
}

bool WindowsConsole::Synchronise() {
  if (synchronised) return true;
  ScreenInfo screen;
  if (!console.Query(screen) || screen.bufferColumns < 1 || screen.bufferRows < 1) return false;
  found = screen;
  FitModel();
  // A cursor right of the canvas (where the shell may have left it) is
  // taken as the canvas's last column, and one above the model's rows (in
  // a buffer taller than a model may be) as its first row; the painter
  // knows where the console's own cursor is and moves it before writing.
  const int column = std::min(screen.cursorColumn, model.Columns() - 1);
  const int row = std::clamp(screen.cursorRow - firstRow, 0, model.Rows() - 1);
  // Only a change is passed on: the model shows an unfinished UTF-8
  // sequence on a cursor move or an attribute change, and a wait alone
  // must not cut one.
  if (column != model.CursorColumn() || row != model.CursorRow()) model.SetCursor(column, row);
  if (screen.attribute != model.Attribute()) model.SetAttribute(screen.attribute);
  painter.AssumeConsole(screen.cursorColumn, screen.cursorRow, screen.attribute);
  synchronised = true;
  return true;
}

void WindowsConsole::FitModel() {
  const int columns =
      canvasColumns > 0 ? std::min(canvasColumns, found.bufferColumns) : found.bufferColumns;
  // A model of the right size is left alone: a resize would show an
  // unfinished UTF-8 sequence, and a wait alone must not cut one.
  const int fittedColumns = std::clamp(columns, 1, kMaxScreenColumns);
  const int fittedRows = std::clamp(found.bufferRows, 1, MaxScreenRows(fittedColumns));
  if (fittedColumns != model.Columns() || fittedRows != model.Rows()) {
    // What is collected goes out in the shape it was collected in.
    painter.PaintPending();
    model.Resize(columns, found.bufferRows);
  }
  firstRow = found.bufferRows - model.Rows();
  painter.SetPlacement(found.bufferColumns, firstRow);
}

void WindowsConsole::PrepareWait() {
  if (synchronised) painter.Flush();
  // While the program waits the user may resize the window or the console
  // may reflow: it is asked again afterwards.
  synchronised = false;
}

bool WindowsConsole::QueryScreen(ScreenInfo& info) {
  if (!Synchronise()) return false;
  info = ScreenInfoOf(model);
  // The window is the console's, as last seen, within the canvas.
  info.windowLeft = found.windowLeft;
  info.windowRight = std::min(found.windowRight, model.Columns() - 1);
  info.windowTop = std::max(found.windowTop - firstRow, 0);
  info.windowBottom = std::clamp(found.windowBottom - firstRow, 0, model.Rows() - 1);
  return true;
}

bool WindowsConsole::SetAttribute(std::uint16_t attribute) {
  if (!Synchronise()) return false;
  model.SetAttribute(attribute);
  return true;
}

bool WindowsConsole::SetCursorPosition(int column, int row) {
  return Synchronise() && model.SetCursor(column, row);
}

bool WindowsConsole::FillCharacters(std::uint8_t byte, long count, int column, int row) {
  return Synchronise() && model.FillCharacters(byte, count, column, row);
}

bool WindowsConsole::FillAttributes(std::uint16_t attribute, long count, int column, int row) {
  return Synchronise() && model.FillAttributes(attribute, count, column, row);
}

bool WindowsConsole::WriteHandle(const char* data, std::size_t length) {
  WriteStdout(data, length);
  return true;
}

void WindowsConsole::WriteStdout(const char* data, std::size_t length) {
  if (Synchronise()) model.Write({data, length});
}

void WindowsConsole::FlushStdout() {
  if (synchronised) painter.Flush();
}

bool WindowsConsole::KeyPending() {
  PrepareWait();
  return keyboard && keyboard->KeyPending();
}

int WindowsConsole::ReadKey() {
  PrepareWait();
  return keyboard ? keyboard->ReadKey() : keycode::kEnter;
}

void WindowsConsole::Sleep(int milliseconds) {
  PrepareWait();
  SleepFor(milliseconds);
}

void WindowsConsole::SetTitle(std::string_view title) { console.SetTitle(title); }

void WindowsConsole::SetCodePage(OutputCodePage page) {
  Synchronise();
  model.SetCodePage(page);
}

void WindowsConsole::SetCanvasWidth(int columns) {
  canvasColumns = columns;
  // The model keeps the cursor inside the canvas.
  if (Synchronise()) FitModel();
}

}  // namespace tintrove
