#pragma once
// The console on a real terminal: the screen model, painted onto the
// terminal by the painter. Queries are answered from the model; the window
// size is the terminal's, read afresh when asked.
#include <cstddef>
#include <memory>

#include "console/console_backend.h"
#include "platform/key_source.h"
#include "screen/screen_model.h"
#include "vt/terminal_painter.h"

namespace tintrove {

class TerminalSession;

class TerminalConsole : public ConsoleBackend {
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

  ScreenModel& Model() { return model; }
  TerminalPainter& Painter() { return painter; }

 private:
  void FollowTerminal();
  // Sizes the model to the canvas inside the window.
  void FitModel();
  // Sends what is painted so far, the whole screen after a resume.
  void PaintForWait();

  ScreenModel model;
  TerminalPainter painter;
  TerminalSession* session;
  KeySource* keyboard;
  // The window's size as last read, and the canvas asked for (0: all).
  int windowColumns;
  int windowRows;
  int canvasColumns = 0;
};

}  // namespace tintrove
