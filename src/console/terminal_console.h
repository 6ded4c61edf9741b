#pragma once
// The console on a real terminal: the screen model, painted onto the
// terminal by the painter. Queries are answered from the model; the window
// size is the terminal's, read at start and again after each resize.
#include <cstddef>
#include <memory>

#include "console/console_backend.h"
#include "console/shown_text.h"
#include "platform/key_source.h"
#include "screen/screen_model.h"
#include "vt/scroll_painter.h"
#include "vt/terminal_painter.h"

namespace tintrove {

class TerminalSession;

class TerminalConsole : public ConsoleBackend, private ScrollSurface {
 public:
  // Paints into `sink`. The window size and the keys come from `session`;
  // with none (benchmarks, tests) the size stays columns x rows and there
  // is no keyboard.
  TerminalConsole(PaintSink sink, TerminalSession* session, int columns, int rows);
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  bool OutputValid() override { return true; }
  bool QueryScreen(ScreenInfo& info) override;
  bool SetAttribute(std::uint16_t attribute) override;
  // Kept only when the terminal shows more than sixteen colours.
  void SetExactColours(ColourPair exact) override {
    if (ShowsExactColours()) model.SetExactColours(exact);
  }
  void ForgetExactColours() override { model.ForgetExactColours(); }
  void FillExactColours(ColourPair exact, long count, int column, int row) override {
    if (ShowsExactColours()) model.FillExactColours(exact, count, column, row);
  }
  bool ShowsExactColours() const { return painter.Depth() != ColourDepth::Sixteen; }
  bool SetCursorPosition(int column, int row) override;
  bool FillCharacters(std::uint8_t byte, long count, int column, int row) override;
  bool FillAttributes(std::uint16_t attribute, long count, int column, int row) override;
  bool WriteHandle(const char* data, std::size_t length) override;
  void WriteStdout(const char* data, std::size_t length) override;
  void FlushStdout() override;
  bool KeyboardPresent() override;
  bool KeyPending() override;
  int ReadKey() override;
  void Sleep(int milliseconds) override;
  void SetTitle(std::string_view title) override;
  void SetCodePage(OutputCodePage page) override;
  void SetCanvasWidth(int columns) override;
  ScreenModel* Screen() override { return &model; }
  // The scroll view, in the terminal's alternate screen: only with a
  // keyboard to drive it.
  ScrollSurface* Scroller() override;

  ScreenModel& Model() { return model; }
  TerminalPainter& Painter() { return painter; }
  // How many colours the terminal shows, and whether the sixteen go out
  // as their VGA RGB colours (only at direct colour).
  void SetColourDepth(ColourDepth depth, bool vgaColours);

  // The terminal's cursor is wherever the shell left it, and the screen
  // is the shell's: until something takes the screen (a clear or another
  // fill, a cursor move, StartAtShellCursor), the program's own lines go
  // out as plain text at that cursor, in the terminal's own colours, with
  // no cursor move and no question to the terminal. Text in code page 437
  // (a picture) takes the screen too, starting on a fresh last row. A
  // console made without this draws on its screen from the start.
  void BeginAtUnknownCursor();
  // Starts drawing where the shell left the cursor, asking the terminal
  // for it (at most `timeoutMilliseconds`), for runs that draw at the
  // cursor. Only before anything was drawn; otherwise, and when the
  // terminal does not answer, drawing starts on a fresh last row.
  void StartAtShellCursor(int timeoutMilliseconds);

 private:
  void ReadWindowSize();
  // Takes in a resume or a resize that happened since the last look: the
  // model follows the new size, and the screen is painted again.
  void FollowTerminal();
  // Ends the plain lines: from here on the painter shows the model.
  // `placed` when the cursor was put somewhere explicitly; otherwise the
  // model's text starts on a fresh last row.
  void TakeScreen(bool placed);
  // While the screen is the shell's, a line of ours goes out as it is
  // written: true when `data` was sent so.
  bool WritePlainLines(const char* data, std::size_t length);
  // Text by way of the model's processed output, its observers told of
  // every change; in slices, painted as they collect.
  [[gnu::noinline]] void WriteThroughModel(const char* data, std::size_t length);
  // Sizes the model to the canvas inside the window.
  void FitModel();
  // Sends what is painted so far, the whole screen after a resume.
  void PaintForWait();

  // The scroll view (ScrollSurface).
  void Open() override;
  void Close() override;
  void WindowSize(int& columns, int& rows) override;
  void Show(const Picture& picture, int top, int left) override;
  void ShowStatus(std::string_view text) override;
  void ShowOverlay(const std::vector<std::string>& lines) override;
  int ReadKeyWithin(int milliseconds) override;

  ScreenModel model;
  TerminalPainter painter;
  ScrollPainter scrollPainter;
  TerminalSession* session;
  KeySource* keyboard;
  // The window's size as last read, and the canvas asked for (0: all).
  int windowColumns;
  int windowRows;
  int canvasColumns = 0;
  // The screen is the shell's and our lines are plain text (see
  // BeginAtUnknownCursor).
  bool plainLines = false;
  // The plain lines' glyphs (LF as CR LF: our painting takes the
  // terminal's own output processing off).
  ShownText plainText{"\r\n"};
};

}  // namespace tintrove
