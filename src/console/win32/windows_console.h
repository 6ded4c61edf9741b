#pragma once
// The console on a Windows console: every operation is the console's own
// call (GetConsoleScreenBufferInfo, SetConsoleTextAttribute,
// SetConsoleCursorPosition, the fills, WriteConsoleW), over its legacy
// attributes. Text is laid out here by the console's rules (immediate wrap,
// CR, LF, BS, TAB, BEL), so that a picture stays inside the canvas: the
// console's buffer is usually wider than the 80 columns art was drawn for,
// and its own wrap would happen at the buffer's edge instead.
#include <cstddef>
#include <optional>
#include <string>

#include "console/console_backend.h"
#include "platform/system_console.h"
#include "text/utf8_decoder.h"

namespace tintrove {

class WindowsConsole : public ConsoleBackend {
 public:
  // Draws on `console`; keys from `keyboard` (null: no keyboard).
  WindowsConsole(SystemConsole& console, KeySource* keyboard);

  bool OutputValid() override { return true; }
  bool QueryScreen(ScreenInfo& info) override;
  bool SetAttribute(std::uint16_t attribute) override;
  bool SetCursorPosition(int column, int row) override;
  bool FillCharacters(std::uint8_t byte, long count, int column, int row) override;
  bool FillAttributes(std::uint16_t attribute, long count, int column, int row) override;
  bool WriteHandle(const char* data, std::size_t length) override;
  void WriteStdout(const char* data, std::size_t length) override;
  void FlushStdout() override {}
  bool KeyboardPresent() override { return keyboard && keyboard->Present(); }
  bool KeyPending() override;
  int ReadKey() override;
  void Sleep(int milliseconds) override;
  void SetTitle(std::string_view title) override;
  void SetCodePage(OutputCodePage page) override;
  void SetCanvasWidth(int columns) override;

 private:
  // The layout of one write: where the cursor is and what the run of
  // glyphs waiting to be written holds.
  struct Layout {
    int column = 0;
    int row = 0;
    int columns = 0;  // the canvas
    int rows = 0;     // the buffer
    std::uint16_t attribute = 7;
    int runColumn = 0;
    std::u16string run;
    bool cursorMoved = false;
  };

  // What the console holds as far as this backend knows: asked once, then
  // kept up to date by its own calls (nothing else draws on the console
  // while the program runs), and asked again after every wait.
  bool Screen(ScreenInfo& screen);
  // The canvas inside a buffer `bufferColumns` wide.
  int CanvasColumns(int bufferColumns) const;
  // A fill of `count` cells from (column, row) on the canvas, carried out
  // by `fillCells(length, x, y)` as runs of the console's own buffer.
  template <typename FillCells>
  bool FillOnCanvas(long count, int column, int row, FillCells fillCells);
  bool StartLayout(Layout& layout);
  void WriteText(const char* data, std::size_t length);
  void WriteCp437Byte(Layout& layout, std::uint8_t byte);
  void Put(Layout& layout, char16_t glyph);
  void FlushRun(Layout& layout);
  void AdvanceLine(Layout& layout);
  void PlaceCursor(Layout& layout);
  void NoteCursor(const Layout& layout);
  void ShowLoneBytes(Layout& layout, const Utf8Decoder::Result& result);
  // Shows what an unfinished UTF-8 sequence holds, as the screen model does
  // before any other console operation.
  void FlushPendingSequence();

  SystemConsole& console;
  KeySource* keyboard;
  OutputCodePage codePage = OutputCodePage::Cp437;
  Utf8Decoder decoder;
  int canvasColumns = 0;
  std::optional<ScreenInfo> known;
};

}  // namespace tintrove
