#pragma once
// A real terminal emulator (libvterm) to feed program output into and read
// the resulting screen back: glyph, colours per cell, cursor, title, and the
// answers the terminal sends back (cursor reports).
#include <cstdint>
#include <string>

struct VTerm;
struct VTermScreen;

namespace tintrove::testing_support {

// A colour as the terminal holds it: the palette index (0-255) for the
// indexed colours, or -1 for the terminal's default colour, or -2 for RGB,
// whose components are then in `rgb` (0xRRGGBB).
struct TerminalColour {
  int index = -1;
  std::uint32_t rgb = 0;
  bool operator==(const TerminalColour&) const = default;
};

struct TerminalCell {
  char32_t glyph = U' ';
  TerminalColour foreground;
  TerminalColour background;
};

// Appends the character's UTF-8 bytes.
void AppendUtf8(std::string& out, char32_t c);

class VirtualTerminal {
 public:
  VirtualTerminal(int columns, int rows);
  ~VirtualTerminal();
  VirtualTerminal(const VirtualTerminal&) = delete;
  VirtualTerminal& operator=(const VirtualTerminal&) = delete;

  void Feed(const std::string& bytes);
  // Changes the window size, as a user dragging the window does.
  void Resize(int newColumns, int newRows);
  // What the terminal answers (for example to ESC [ 6 n), taken once.
  std::string TakeAnswers();

  int Columns() const { return columns; }
  int Rows() const { return rows; }
  TerminalCell CellAt(int column, int row) const;  // 0-based
  // The row's glyphs as UTF-8.
  std::string RowText(int row) const;
  int CursorColumn() const;  // 0-based
  int CursorRow() const;
  bool CursorVisible() const { return cursorVisible; }
  // The colours the terminal writes new text in.
  TerminalColour PenForeground() const;
  TerminalColour PenBackground() const;
  const std::string& Title() const { return title; }
  int Bells() const { return bells; }
  int ScrolledOff() const { return scrolledOff; }

 private:
  int columns;
  int rows;
  VTerm* vt = nullptr;
  VTermScreen* screen = nullptr;
  // Filled by libvterm's callbacks.
  std::string title;
  // The first bytes of a UTF-8 character whose rest has not come yet.
  std::string pendingUtf8;
  bool cursorVisible = true;
  int bells = 0;
  int scrolledOff = 0;
};

}  // namespace tintrove::testing_support
