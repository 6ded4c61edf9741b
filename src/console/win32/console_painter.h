#pragma once
// Shows on a Windows console what the screen model holds, with the
// console's own calls, as the terminal painter does with escape codes. The
// model is the canvas: its columns are the buffer's leftmost ones, its rows
// the buffer's lowest ones (all of them unless the buffer is taller than a
// model may be). Glyphs written along a row collect into one run that goes
// out as one WriteConsoleW; the console never wraps or scrolls by itself:
// a glyph in the buffer's last column is put in place without the console's
// write, and a scroll is the painter's own, in the attribute in force.
// Fills are painted from the model's cells once they are complete; a clear
// of the whole screen clears whole rows, while a line erase stays on the
// canvas. Right of a canvas narrower than the buffer, what a clear or a
// scroll blanks is left in the console's own attribute (the one it had
// before the program drew), as the terminal painter leaves it in the
// terminal's default colours: the picture's colours stop at its edge.
#include <cstdint>
#include <string>

#include "platform/system_console.h"
#include "screen/screen_model.h"

namespace tintrove {

class ConsolePainter : public ScreenObserver {
 public:
  ConsolePainter(const ScreenModel& model, SystemConsole& console);

  // Where the model lies in the console's buffer: the buffer's width, and
  // the buffer row that is the model's row 0.
  void SetPlacement(int bufferColumns, int firstRow);
  // What the console was found to hold: its cursor (in buffer coordinates)
  // and the attribute in force.
  void AssumeConsole(int column, int row, std::uint16_t attribute);
  // The console's own attribute, for the blanks right of the canvas.
  void SetOutsideAttribute(std::uint16_t attribute) { outsideAttribute = attribute; }
  // Carries out what is collected (the run, a fill), then puts the
  // console's cursor and attribute where the model has them: before every
  // wait, when the user may look or resize, and on the way out.
  void Flush();
  // Carries out what is collected, before the model changes its shape.
  void PaintPending();

  void CellWritten(int column, int row) override;
  void CellsWritten(int column, int row, int count, const char* bytes) override;
  void LineAdvanced(int row, bool scrolled) override;
  void CellsFilled(int first, int count) override;
  void BellRung() override;
  void Resized() override;
  // A fill followed by text is painted before the text changes its cells.
  void WriteStarting() override { PaintPendingFill(); }

 private:
  // Makes the run the one that glyphs from (column, row) in `attribute`
  // join: the run collected so far when they go on from it, else a new
  // one, the old one written first.
  void JoinRun(int column, int row, std::uint16_t attribute);
  bool ContinuesRun(int column, int row, std::uint16_t attribute) const;
  void FlushRun();
  void PaintPendingFill() {
    if (fillEnd != fillFirst) PaintFill();
  }
  void PaintFill();
  // Blanks in the console's own attribute from the canvas's right edge to
  // the buffer's, over the model's rows.
  void BlankRightOfCanvas();
  bool CanvasNarrowerThanBuffer() const { return bufferColumns > model.Columns(); }
  void UseAttribute(std::uint16_t attribute);
  void MoveCursor(int column, int bufferRow);

  const ScreenModel& model;
  SystemConsole& console;
  int bufferColumns;
  int firstRow = 0;
  std::uint16_t outsideAttribute = 7;
  // The console's cursor (buffer coordinates) and attribute, as far as
  // known.
  bool cursorKnown = false;
  int cursorColumn = 0;
  int cursorRow = 0;
  bool attributeKnown = false;
  std::uint16_t attributeInForce = 0;
  // The glyphs not yet written: from (runColumn, runRow) of the model on.
  std::u16string run;
  int runColumn = 0;
  int runRow = 0;
  std::uint16_t runAttribute = 0;
  // Cells filled and not yet painted, row-major in the model.
  int fillFirst = 0;
  int fillEnd = 0;  // empty when equal to fillFirst
};

}  // namespace tintrove
