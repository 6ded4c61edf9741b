#pragma once
// The console on a Windows console: the screen model of the canvas, shown
// on the console by the console painter with the console's own calls
// (SetConsoleTextAttribute, SetConsoleCursorPosition, the fills,
// WriteConsoleW, the scroll) over its legacy attributes. The model lays
// text out (immediate wrap, CR, LF, BS, TAB, BEL, UTF-8), so that a picture
// stays inside the canvas: the console's buffer is usually wider than the
// 80 columns art was drawn for, and its own wrap would happen at the
// buffer's edge instead. Queries are answered from the model, which takes
// the console's size, cursor and attribute again after every wait, as the
// user may have resized the window meanwhile.
#include <cstddef>

#include "console/console_backend.h"
#include "console/win32/console_painter.h"
#include "platform/system_console.h"
#include "screen/screen_model.h"

namespace tintrove {

class WindowsConsole : public ConsoleBackend {
 public:
  // Draws on `console`; keys from `keyboard` (null: no keyboard).
  WindowsConsole(SystemConsole& console, KeySource* keyboard);
  ~WindowsConsole() override;
  WindowsConsole(const WindowsConsole&) = delete;
  WindowsConsole& operator=(const WindowsConsole&) = delete;

  bool OutputValid() override { return true; }
  bool QueryScreen(ScreenInfo& info) override;
  bool SetAttribute(std::uint16_t attribute) override;
  bool SetCursorPosition(int column, int row) override;
  bool FillCharacters(std::uint8_t byte, long count, int column, int row) override;
  bool FillAttributes(std::uint16_t attribute, long count, int column, int row) override;
  bool WriteHandle(const char* data, std::size_t length) override;
  void WriteStdout(const char* data, std::size_t length) override;
  void FlushStdout() override;
  bool KeyboardPresent() override { return keyboard && keyboard->Present(); }
  bool KeyPending() override;
  int ReadKey() override;
  void Sleep(int milliseconds) override;
  void SetTitle(std::string_view title) override;
  void SetCodePage(OutputCodePage page) override;
  void SetCanvasWidth(int columns) override;
  ScreenModel* Screen() override { return &model; }

 private:
  // Takes in the console as it is, when it may have changed (at the start
  // and after every wait): the model follows the buffer's size, the
  // console's cursor and attribute. False when the console does not
  // answer; every operation then fails as the console's own calls would.
  bool Synchronise();
  // Sizes the model to the canvas inside the buffer last seen.
  void FitModel();
  // Before a wait: the console shows the model, and is asked again after.
  void PrepareWait();

  SystemConsole& console;
  KeySource* keyboard;
  ScreenModel model;
  ConsolePainter painter;
  // The canvas asked for (0: the whole buffer).
  int canvasColumns = 0;
  // The console as last asked: its buffer's size and its window.
  ScreenInfo found;
  // The buffer row that is the model's row 0: above 0 only when the buffer
  // has more rows than a model may hold, which then keeps its lowest ones.
  int firstRow = 0;
  bool synchronised = false;
};

}  // namespace tintrove
