#include "support/virtual_terminal.h"

#include <vterm.h>

#include <algorithm>

namespace tintrove::testing_support {

namespace {

TerminalColour ColourOf(const VTermColor& colour, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) {
    return TerminalColour{-1};
  }
  if (VTERM_COLOR_IS_INDEXED(&colour)) return TerminalColour{colour.indexed.idx};
  return TerminalColour{-2, (std::uint32_t{colour.rgb.red} << 16) |
                                (std::uint32_t{colour.rgb.green} << 8) | colour.rgb.blue};
}

}  // namespace

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

VirtualTerminal::VirtualTerminal(int columns, int rows) : columns(columns), rows(rows) {
  vt = vterm_new(rows, columns);
  vterm_set_utf8(vt, 1);
  screen = vterm_obtain_screen(vt);
  // As every terminal in use has it: the scroll view draws there.
  vterm_screen_enable_altscreen(screen, 1);
  static VTermScreenCallbacks callbacks = {};
  callbacks.settermprop = [](VTermProp prop, VTermValue* value, void* user) {
    auto* self = static_cast<VirtualTerminal*>(user);
    if (prop == VTERM_PROP_TITLE && value->string) self->title = value->string;
    if (prop == VTERM_PROP_CURSORVISIBLE) self->cursorVisible = value->boolean != 0;
    return 1;
  };
  callbacks.bell = [](void* user) {
    ++static_cast<VirtualTerminal*>(user)->bells;
    return 1;
  };
  callbacks.sb_pushline = [](int, const VTermScreenCell*, void* user) {
    ++static_cast<VirtualTerminal*>(user)->scrolledOff;
    return 1;
  };
  vterm_screen_set_callbacks(screen, &callbacks, this);
  vterm_screen_reset(screen, 1);
}

VirtualTerminal::~VirtualTerminal() { vterm_free(vt); }

namespace {

// How many bytes at the end of `bytes` begin a UTF-8 character that is not
// complete yet.
std::size_t IncompleteUtf8Tail(const std::string& bytes) {
  const std::size_t lookBack = std::min<std::size_t>(bytes.size(), 3);
  for (std::size_t back = 1; back <= lookBack; ++back) {
    const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return length > back ? back : 0;
  }
  return 0;
}

}  // namespace

void VirtualTerminal::Feed(const std::string& bytes) {
  // libvterm misreads a character whose bytes arrive in two writes (it
  // shows U+FFFD), where a real terminal waits for the rest; a read from
  // the terminal can end anywhere, so the start of a character is held
  // back until its rest has come.
  std::string whole = pendingUtf8 + bytes;
  const std::size_t tail = IncompleteUtf8Tail(whole);
  pendingUtf8 = whole.substr(whole.size() - tail);
  whole.resize(whole.size() - tail);
  if (!whole.empty()) vterm_input_write(vt, whole.data(), whole.size());
}

void VirtualTerminal::Resize(int newColumns, int newRows) {
  columns = newColumns;
  rows = newRows;
  vterm_set_size(vt, rows, columns);
}

std::string VirtualTerminal::TakeAnswers() {
  std::string answers;
  char chunk[256];
  std::size_t got;
  while ((got = vterm_output_read(vt, chunk, sizeof chunk)) > 0) answers.append(chunk, got);
  return answers;
}

TerminalCell VirtualTerminal::CellAt(int column, int row) const {
  VTermScreenCell cell{};
  VTermPos pos{row, column};
  vterm_screen_get_cell(screen, pos, &cell);
  TerminalCell result;
  result.glyph = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
  result.foreground = ColourOf(cell.fg, true);
  result.background = ColourOf(cell.bg, false);
  return result;
}

std::string VirtualTerminal::RowText(int row) const {
  std::string text;
  for (int column = 0; column < columns; ++column) AppendUtf8(text, CellAt(column, row).glyph);
  return text;
}

TerminalColour VirtualTerminal::PenForeground() const {
  VTermValue value{};
  vterm_state_get_penattr(vterm_obtain_state(vt), VTERM_ATTR_FOREGROUND, &value);
  return ColourOf(value.color, true);
}

TerminalColour VirtualTerminal::PenBackground() const {
  VTermValue value{};
  vterm_state_get_penattr(vterm_obtain_state(vt), VTERM_ATTR_BACKGROUND, &value);
  return ColourOf(value.color, false);
}

int VirtualTerminal::CursorColumn() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt), &pos);
  return pos.col;
}

int VirtualTerminal::CursorRow() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt), &pos);
  return pos.row;
}

}  // namespace tintrove::testing_support
