#pragma once
// The console on a real terminal: the screen model, painted onto the
// terminal by the painter. Queries are answered from the model; the window
// size is the terminal's, read afresh when asked.
#include <cstddef>
#include <memory>

#include "console/console_backend.h"
#include "console/screen_model.h"
#include "console/terminal_painter.h"

namespace tintrove {

class Keyboard;

class TerminalConsole : public ConsoleBackend {
 public:
  // Paints into `sink`. `windowFd` is asked for the window size (-1: the
  // size stays columns x rows); keys come from `keyboard` (null: none).
  TerminalConsole(PaintSink sink, int windowFd, int columns, int rows, Keyboard* keyboard);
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

  ScreenModel& Model() { return model; }
  TerminalPainter& Painter() { return painter; }

 private:
  void FollowTerminal();
  // Sends what is painted so far, the whole screen after a resume.
  void PaintForWait();

  ScreenModel model;
  TerminalPainter painter;
  int windowFd;
  Keyboard* keyboard;
};

// Makes a terminal console of a fixed size that paints into `sink` the
// console in use, with no keyboard: for benchmarks (a sink that drops the
// bytes) and for tests that feed the bytes to a terminal emulator.
void InstallPaintingConsole(int columns, int rows, PaintSink sink);

}  // namespace tintrove
