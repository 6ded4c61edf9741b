#pragma once
// Paints the scroll view on a terminal: a picture's rows in the window's
// rows above one status row, in the alternate screen. A move of the top row
// by less than a view is sent as the terminal's own scroll (CSI S or CSI T
// inside a scroll region over the picture rows) plus the rows it brings in,
// never as a repaint; only a new size, a pan, a jump or the keys' overlay
// repaints the picture rows. The status row is in the terminal's default
// colours, made safe and cut to the window's width, and only its cells that
// changed are sent again.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "screen/picture.h"
#include "vt/paint_buffer.h"
#include "vt/terminal_painter.h"

namespace tintrove {

class ScrollPainter {
 public:
  explicit ScrollPainter(PaintSink sink) : sink(std::move(sink)) {}

  // Takes the alternate screen, hides the cursor, turns autowrap off and
  // the mouse's reports on, in a window of this size. The first Show
  // paints it all.
  void Open(int windowColumns, int windowRows);
  // The window took a new size: the next Show repaints everything.
  void Resize(int windowColumns, int windowRows);
  // Shows `picture` from row `top` and column `left`.
  void Show(const Picture& picture, int top, int left);
  // The status row: `text` as UTF-8; control characters and bidirectional
  // overrides are dropped and it is cut to the window's width.
  void ShowStatus(std::string_view text);
  // Lines shown over the picture, in the default colours, until the next
  // Show (which then repaints the picture rows).
  void ShowOverlay(const std::vector<std::string>& lines);
  // Everything after the last screen change was shown once more (after a
  // suspend, the shell drew over it): enters the view again and repaints.
  void Invalidate();
  // Puts the terminal back as it was before Open.
  void Close();
  // Sends what is collected.
  void Flush();
  // The terminal's colour depth and /VGA, as the main painter has them.
  void SetColourDepth(ExtendedColours colours);

 private:
  int ViewRows() const { return windowRows > 1 ? windowRows - 1 : 1; }
  void MoveTo(int column, int row);
  void UseDefaultColours();
  // A cell's attribute word, and its exact colours when its pair names
  // some (an index into `pairs`).
  void UseColours(std::uint16_t word, std::uint16_t pair, const ColourPairTable& pairs);
  void PaintRow(const Picture& picture, int pictureRow, int left, int windowRow);
  void PaintStatusCells(int first, int end);

  PaintSink sink;
  PaintBuffer buffer;
  int windowColumns = 80;
  int windowRows = 25;
  bool open = false;
  // The next Show paints every picture row (and the status row).
  bool repaint = true;
  int shownTop = 0;
  int shownLeft = 0;
  // The colour pair in force (Attribute::Colours); -1: the default
  // colours; -2: unknown. With exact colours, the pair index beside it.
  int coloursInForce = -2;
  std::uint16_t pairInForce = 0;
  // How exact colours and, under /VGA, the sixteen go out.
  ExtendedColours extended;
  // The status row's cells as shown, one UTF-8 character each.
  std::vector<std::string> statusShown;
  std::vector<std::string> statusWanted;
};

// The status row's text as shown: safe characters only, one cell each,
// at most `columns` of them.
std::vector<std::string> StatusCells(std::string_view text, int columns);

}  // namespace tintrove
