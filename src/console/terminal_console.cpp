#include "console/terminal_console.h"

#include <algorithm>
#include <chrono>

#include "console/break_handler.h"
#include "console/output_failure.h"
#include "platform/control_events.h"
#include "platform/key_codes.h"
#include "platform/output_file.h"
#include "platform/terminal_session.h"
#include "vt/sequences.h"

namespace tintrove {

namespace {

using namespace keycode;
// Text goes into the model this many bytes at a time, so that what is
// painted goes out as it collects: a picture's text run can be as large as
// the file, and its painting is never held whole in memory.
constexpr std::size_t kModelSliceBytes = 16 * 1024;
// A key read looks at the window (and the keyboard) this often, so that a
// resize during the wait is repainted at once.
constexpr int kKeyReadPollMilliseconds = 50;
// The scroll view waits on its keys at most this long at a time, so that a
// resize (which the wait does not see) is repainted within it; a key ends
// the wait at once, and auto-scroll's deadlines end it when they come.
constexpr int kViewPollMilliseconds = 50;

}  // namespace

TerminalConsole::TerminalConsole(PaintSink sink, TerminalSession* session, int columns, int rows)
    : model(columns, rows),
      painter(model, sink),
      scrollPainter(std::move(sink)),
      session(session),
      keyboard(session ? session->Keys() : nullptr),
      windowColumns(columns),
      windowRows(rows) {
  // The first size is taken before painting starts: the terminal already
  // shows what it shows, and nothing needs repainting.
  ReadWindowSize();
  FitModel();
  model.AddObserver(&painter);
}

TerminalConsole::~TerminalConsole() {
  painter.Flush();
  model.RemoveObserver(&painter);
}

void TerminalConsole::ReadWindowSize() {
  int columns = 0;
  int rows = 0;
  if (session && session->WindowSize(columns, rows)) {
    windowColumns = columns;
    windowRows = rows;
  }
}

void TerminalConsole::FollowTerminal() {
  if (!TakeControlNotice()) return;
  // After a suspend the screen holds whatever ran meanwhile.
  if (ConsumeResumed()) painter.Invalidate();
  // The window size is read again only after a resize (SIGWINCH); the
  // model then takes it, as the console's own query would show it.
  if (!ConsumeResized()) return;
  ReadWindowSize();
  FitModel();
  // The terminal has cut, reflowed or scrolled its screen its own way,
  // even where the canvas kept its size: all of it is painted again.
  painter.Invalidate();
}

void TerminalConsole::BeginAtUnknownCursor() {
  plainLines = true;
  model.SetCursor(0, model.Rows() - 1);
}

void TerminalConsole::TakeScreen(bool placed) {
  if (!plainLines) return;
  plainLines = false;
  // Where the shell left the cursor is unknown: text starts on a fresh
  // last row, so nothing on the screen is overwritten.
  if (!placed) painter.Append("\r\n");
}

bool TerminalConsole::WritePlainLines(const char* data, std::size_t length) {
  if (!plainLines || plainText.CodePage() != OutputCodePage::Utf8) return false;
  std::string shown;
  plainText.Translate(data, length, shown);
  painter.Append(shown);
  painter.FlushIfLarge();
  return true;
}

void TerminalConsole::StartAtShellCursor(int timeoutMilliseconds) {
  if (!plainLines || !session) return;
  plainLines = false;
  // The stage set at start goes first: the answer is in its coordinates.
  painter.SendCollected();
  int column = 0;
  int row = 0;
  if (session->AskCursorPosition(timeoutMilliseconds, column, row) &&
      model.SetCursor(column - 1, row - 1)) {
    painter.AssumeCursorAt(column - 1, row - 1);
  } else {
    painter.Append("\r\n");
  }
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

void TerminalConsole::SetColourDepth(ColourDepth depth, bool vgaColours) {
  painter.SetColourDepth(depth, vgaColours);
  scrollPainter.SetColourDepth({depth, vgaColours && depth == ColourDepth::Direct});
}

bool TerminalConsole::SetCursorPosition(int column, int row) {
  const bool placed = model.SetCursor(column, row);
  if (placed) TakeScreen(true);
  return placed;
}

bool TerminalConsole::FillCharacters(std::uint8_t byte, long count, int column, int row) {
  TakeScreen(true);
  return model.FillCharacters(byte, count, column, row);
}

bool TerminalConsole::FillAttributes(std::uint16_t attribute, long count, int column, int row) {
  TakeScreen(true);
  return model.FillAttributes(attribute, count, column, row);
}

bool TerminalConsole::WriteHandle(const char* data, std::size_t length) {
  WriteStdout(data, length);
  return !OutputHasFailed();
}

void TerminalConsole::WriteStdout(const char* data, std::size_t length) {
  // Nearly every text run is a few glyphs between two sequences: their
  // cells go into the model and straight to the painter, the model's only
  // observer, in one step. Whatever they do not take (a line end, the
  // row's last column, a resize or resume to take in first, another
  // observer to tell) goes the general way, in order after them.
  if (!plainLines && !controlNoticePending) {
    const int column = model.CursorColumn();
    const int row = model.CursorRow();
    const std::size_t shown = model.WriteGlyphsUntold(&painter, {data, length});
    if (shown > 0) {
      painter.PaintGlyphs(column, row, static_cast<int>(shown), data);
      if (shown == length) {
        painter.FlushIfLarge();
        return;
      }
      data += shown;
      length -= shown;
    }
  }
  WriteThroughModel(data, length);
}

void TerminalConsole::WriteThroughModel(const char* data, std::size_t length) {
  if (plainLines) {
    if (WritePlainLines(data, length)) return;
    TakeScreen(false);
  }
  // A window resized meanwhile (SIGWINCH) changes where the text goes.
  FollowTerminal();
  if (length <= kModelSliceBytes) {
    model.Write({data, length});
    painter.FlushIfLarge();
    return;
  }
  for (std::size_t done = 0; done < length; done += kModelSliceBytes) {
    model.Write({data + done, std::min(kModelSliceBytes, length - done)});
    painter.FlushIfLarge();
  }
}

void TerminalConsole::FlushStdout() { PaintForWait(); }

void TerminalConsole::PaintForWait() {
  if (plainLines) {
    // Nothing drawn yet: the cursor stays where the shell left it.
    painter.SendCollected();
    return;
  }
  // Continued after a suspend while nothing was written: the shell has
  // drawn over the screen, and a wait must not show that. Resized during
  // the wait: the model takes the new size and the screen is repainted
  // from it at once, not at the next output.
  FollowTerminal();
  painter.Flush();
}

bool TerminalConsole::KeyboardPresent() { return keyboard && keyboard->Present(); }

bool TerminalConsole::KeyPending() {
  PaintForWait();
  return keyboard && keyboard->KeyPending();
}

int TerminalConsole::ReadKey() {
  PaintForWait();
  if (!keyboard) return kEnter;
  // Waits in short steps rather than in the keyboard's blocking read, so
  // that a resize or a resume meanwhile is painted while the key is
  // awaited.
  while (!keyboard->KeyPending()) {
    if (!keyboard->Present()) return kEnter;
    SleepFor(kKeyReadPollMilliseconds);
    PaintForWait();
  }
  return keyboard->ReadKey();
}

void TerminalConsole::Sleep(int milliseconds) {
  PaintForWait();
  SleepFor(milliseconds);
}

void TerminalConsole::SetTitle(std::string_view title) { painter.SetTitle(title); }

void TerminalConsole::SetCodePage(OutputCodePage page) {
  std::string shown;
  plainText.SetCodePage(page, shown);
  if (plainLines) painter.Append(shown);
  model.SetCodePage(page);
}

void TerminalConsole::SetCanvasWidth(int columns) {
  canvasColumns = columns;
  FitModel();
}

}  // namespace tintrove

namespace tintrove {

ScrollSurface* TerminalConsole::Scroller() {
  return session && KeyboardPresent() && session->ScrollsInRegions()
             ? static_cast<ScrollSurface*>(this)
             : nullptr;
}

void TerminalConsole::Open() {
  // What the main screen is to show goes out first: the view's alternate
  // screen keeps it aside until Close.
  PaintForWait();
  TerminalSequences inView;
  inView.leave = vt::kLeaveSequenceInView;
  inView.suspend = vt::kSuspendSequenceInView;
  session->UseSequences(inView);
  SetBreakResetColour(vt::kBreakResetColourInView);
  scrollPainter.Open(windowColumns, windowRows);
}

void TerminalConsole::Close() {
  scrollPainter.Close();
  TerminalSequences usual;
  usual.leave = vt::kLeaveSequence;
  usual.suspend = vt::kSuspendSequence;
  session->UseSequences(usual);
  SetBreakResetColour(vt::kBreakResetColour);
  // Back on the main screen the colours and the cursor are no longer what
  // the painter last sent.
  painter.ForgetPen();
}

void TerminalConsole::WindowSize(int& columns, int& rows) {
  columns = windowColumns;
  rows = windowRows;
}

void TerminalConsole::Show(const Picture& picture, int top, int left) {
  scrollPainter.Show(picture, top, left);
}

void TerminalConsole::ShowStatus(std::string_view text) { scrollPainter.ShowStatus(text); }

void TerminalConsole::ShowOverlay(const std::vector<std::string>& lines) {
  scrollPainter.ShowOverlay(lines);
}

int TerminalConsole::ReadKeyWithin(int milliseconds) {
  scrollPainter.Flush();
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    if (TakeControlNotice()) {
      bool changed = false;
      if (ConsumeResumed()) {
        // The shell drew on the main screen meanwhile, and the view was
        // left for the suspend: both are painted again.
        painter.Invalidate();
        scrollPainter.Invalidate();
        changed = true;
      }
      if (ConsumeResized()) {
        ReadWindowSize();
        FitModel();
        painter.Invalidate();
        scrollPainter.Resize(windowColumns, windowRows);
        changed = true;
      }
      if (changed) return kWindowChanged;
    }
    // A terminal gone ends the walk as ESC does.
    if (!keyboard || !keyboard->Present()) return kEscape;
    if (keyboard->KeyPending()) {
      const int first = keyboard->ReadKey();
      if (first != kExtendedPrefix && first != kFunctionPrefix) return first;
      // The second code comes with its prefix; without one the prefix is
      // what it is, and the view is never held waiting for another key.
      if (!keyboard->KeyPending()) return first;
      const int second = keyboard->ReadKey();
      return first == kExtendedPrefix ? Extended(second) : Function(second);
    }
    int wait = kViewPollMilliseconds;
    if (milliseconds >= 0) {
      const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now() - start)
                              .count();
      if (waited >= milliseconds) return kTimeUp;
      wait = std::min<int>(wait, static_cast<int>(milliseconds - waited));
    }
    keyboard->AwaitInput(wait);
  }
}

}  // namespace tintrove
