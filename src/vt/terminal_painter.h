#pragma once
// Shows on a real terminal what the screen model holds. Every change the
// model reports is turned into bytes of our choosing: glyphs as UTF-8 (never
// a byte of the input), colours as explicit SGR codes with only the changes
// sent, wrap and scroll as an explicit CR LF so that the terminal's deferred
// wrap never decides a position, and cursor moves only when a change needs
// them. The bytes collect in one buffer that goes out with few writes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

#include "screen/screen_model.h"
#include "text/cp437.h"
#include "vt/paint_buffer.h"
#include "vt/sgr_writer.h"

namespace tintrove {

// Where painted bytes go: the terminal, or a benchmark's or test's buffer.
using PaintSink = std::function<void(const char* data, std::size_t length)>;

class TerminalPainter : public ScreenObserver {
 public:
  TerminalPainter(const ScreenModel& model, PaintSink sink);

  void CellWritten(int column, int row) override;
  void CellsWritten(int column, int row, int count, const char* bytes) override {
    if (count > 0) PaintGlyphs(column, row, count, bytes);
  }
  void LineAdvanced(int row, bool scrolled) override;
  void CellsFilled(int first, int count) override;
  void BellRung() override;
  void Resized() override;
  // A clear followed at once by text still goes out as the terminal's
  // erase: the fill is painted before the text changes any cell of it.
  void WriteStarting() override { PaintPendingFill(); }
  // A pen with a pair is named whole next time: its index may now name
  // other colours.
  void ColourPairsRestarted() override {
    if (attributeInForce >= kColourPens) attributeInForce = kUnknownPen;
  }

  // Shows `count` glyphs the model put from (column, row) on along the row
  // in its attribute in force, the code page 437 glyphs of `bytes`: what
  // CellsWritten does, for the console that writes a text run's glyphs into
  // the model untold (ScreenModel::WriteGlyphsUntold) and hands them here
  // directly. Inline: it runs for nearly every text run.
  void PaintGlyphs(int cellColumn, int cellRow, int count, const char* bytes) {
    PaintPendingFill();
    if (!positionKnown || pendingWrap || column != cellColumn || row != cellRow) {
      MoveTo(cellColumn, cellRow);
    }
    // The cells were written in the attribute in force.
    UseColours(model.Attribute(), model.Pair());
    // The glyphs are those of the bytes: their UTF-8 comes packed from a
    // table, one store each. Room for a whole store is left after the last.
    char* const start = buffer.Room(static_cast<std::size_t>(count) * kCp437Utf8Room);
    char* const end = PutCp437Utf8Run(reinterpret_cast<const std::uint8_t*>(bytes), count, start);
    buffer.Commit(static_cast<std::size_t>(end - start));
    column += count;
    if (column == model.Columns()) {
      column = model.Columns() - 1;
      pendingWrap = true;
    }
  }

  // Sends what is collected, with the terminal's cursor put where the
  // model's is: before every wait and on the way out.
  void Flush();
  // Sends what is collected as it stands, the cursor left where it is.
  void SendCollected() { SendBuffer(); }
  // Sends the collected bytes once they pass the buffer limit.
  void FlushIfLarge() {
    if (buffer.size() >= kBufferLimit) SendBuffer();
  }
  // Starts from a known cursor position (the one the terminal reported).
  void AssumeCursorAt(int column, int row);
  // Forgets what the terminal shows (after a suspend, when the shell drew
  // over it, or a resize, when the terminal cut or reflowed it its own
  // way): the next flush erases the whole window, right of the canvas too,
  // and paints the whole model again.
  void Invalidate();
  // Forgets the colours and the cursor position the terminal has (another
  // screen was shown meanwhile); the cells stay as they are.
  void ForgetPen() {
    attributeInForce = kUnknownPen;
    positionKnown = false;
    pendingWrap = false;
  }
  void SetTitle(std::string_view title);
  // The terminal's width. When the model (the canvas) is narrower, what is
  // right of it is left in the terminal's own colours: erases and scrolls
  // go out in the default colours, and the canvas part is then filled.
  void SetWindowColumns(int columns) { windowColumns = columns; }
  // How many colours the terminal shows, and whether the sixteen go out as
  // their VGA RGB colours (only at direct colour). The colours are named
  // whole next time.
  void SetColourDepth(ColourDepth depth, bool vga);
  ColourDepth Depth() const { return extended.depth; }
  // Bytes of our own that must go out in order with the painting.
  void Append(std::string_view bytes) { buffer.append(bytes); }

 private:
  // Collected bytes are sent once there are this many.
  static constexpr std::size_t kBufferLimit = 64 * 1024;

  void SendBuffer();
  // The next flush paints every cell of the model.
  void ForgetCells();
  void MoveTo(int column, int row);
  // Takes the attribute word and exact colour pair of a cell or of the
  // model: only the colour that changes is sent. Inline: nearly every text
  // run comes here, and most of them with a new colour. A pen with a pair,
  // a pen unknown, or any change under the VGA colours (changeLimit 0)
  // takes the whole sequence instead of the table's change.
  void UseColours(std::uint16_t word, std::uint16_t pair) {
    // The colour bits of the attribute and the whole pair, from one word.
    const std::uint32_t colours = StyleOf(word, pair) & kPenBits;
    if (colours == attributeInForce) return;
    if ((attributeInForce | colours) >= changeLimit) {
      SendWholeColours(word, pair);
      return;
    }
    const SgrChangeEntry& change =
        SgrChangeBetween(static_cast<int>(attributeInForce), static_cast<int>(colours));
    // Copied as a whole entry, one fixed-size copy; the length is kept.
    std::memcpy(buffer.Room(kSgrChangeRoom), &change, kSgrChangeRoom);
    buffer.Commit(change.length);
    attributeInForce = colours;
  }
  // Both colours after a reset, for when the terminal's are unknown; for a
  // pair or the VGA colours, both colours as such.
  [[gnu::noinline]] void SendWholeColours(std::uint16_t word, std::uint16_t pair);
  void PutGlyph(char32_t glyph);
  // Paints what was filled and not yet shown; the test is inline, since
  // every change the model reports makes it.
  void PaintPendingFill() {
    if (eraseFirst || fillEnd != fillFirst) PaintFill();
  }
  void PaintFill();
  void PaintCells(int first, int end);
  bool AllBlankIn(int first, int end, Cell& blank) const;
  bool CanvasNarrowerThanWindow() const { return windowColumns > model.Columns(); }
  // Back to the terminal's default colours (for what lies right of the
  // canvas), then the cursor's row blank in `attribute` across the canvas.
  void UseDefaultColours();
  void EraseCanvasRow(std::uint16_t attribute, std::uint16_t pair);

  const ScreenModel& model;
  PaintSink sink;
  PaintBuffer buffer;
  bool positionKnown = false;
  int column = 0;
  int row = 0;
  // After a glyph in the last column the terminal waits to wrap; any
  // further output first moves the cursor explicitly.
  bool pendingWrap = false;
  // The pen: the colours (Attribute::Colours) with the exact colour pair
  // above the attribute word's other bits (see StyleOf); kUnknownPen when
  // the terminal's colours are unknown. The pens of the sixteen alone are
  // below kColourPens.
  static constexpr std::uint32_t kPenBits = 0xFFFF00FF;
  static constexpr std::uint32_t kColourPens = 0x100;
  static constexpr std::uint32_t kUnknownPen = 0xFFFFFFFF;
  std::uint32_t attributeInForce = kUnknownPen;
  // The pens below this take the table's changes (see UseColours).
  std::uint32_t changeLimit = kColourPens;
  ExtendedColours extended;
  int windowColumns = 0;
  int fillFirst = 0;
  int fillEnd = 0;          // empty when equal to fillFirst
  bool eraseFirst = false;  // see Invalidate
  // The model's size when last seen, to tell a narrowed canvas.
  int modelColumns;
  int modelRows;
};

}  // namespace tintrove
