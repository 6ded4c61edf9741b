#include "help/pager.h"

#include <algorithm>

#include "console/console.h"
#include "platform/conventions.h"

namespace tintrove {
namespace {

using keycode::kExtendedPrefix;

// ESC closes the pager; on POSIX 'q' does too, as in every pager there.
bool ClosesThePager(int key) {
  return key == keycode::kEscape || (kPosixConventions && (key == 'q' || key == 'Q'));
}

// The two rows below a page hold the More prompt and the line break after
// the key that answers it.
constexpr int kRowsBelowPage = 2;
constexpr std::uint16_t kEndPromptAttribute = 0x70;  // black on light grey
constexpr std::uint16_t kBrightForeground = 0x0F;
constexpr int kBlank = ' ';
constexpr int kCurrentAttribute = -1;

// Lines per page: the window less the prompt rows, but at most the line
// count. A window of fewer than three rows still pages one line at a time.
int PageSize(int windowHeight, std::int32_t count) {
  return std::max(1, std::min(windowHeight - kRowsBelowPage, static_cast<int>(count)));
}

void ClearPage() { ClearScreen(kBlank, kCurrentAttribute); }

void DrawLine(const char* const* lines, std::int32_t index, std::uint16_t bannerAttribute) {
  if (index == 0) {
    SetTextAttribute(bannerAttribute | kBrightForeground);
    StdoutPrintf("%-79s", lines[0]);
    ResetAttribute();
    StdoutPrintf("\n");
  } else {
    StdoutPrintf("%s\r\n", lines[index]);
  }
}

// Writes "\r" and blanks the row: what ESC leaves behind at either prompt.
// The blanking leaves the cursor in the last column; a final "\r" brings it
// back to the start of the blank row, so that the shell's prompt which
// follows the program starts there and not in the last column.
void CloseAtPromptRow() {
  StdoutPrintf("\r");
  ClearToLineEnd(kBlank);
  StdoutPrintf("\r");
}

// Blanks the More prompt's row and puts the cursor back at its start, where
// the next line is written.
void ErasePromptRow() {
  const int column = GetCursorColumn();
  const int row = GetCursorRow() - 1;
  SetCursor(column, row);
  ClearToLineEnd(kBlank);
  SetCursor(column, row);
}

// Holds the More prompt after line `line`; returns the index of the next
// line to draw, or -1 when the user closed the pager.
std::int32_t HoldMorePrompt(std::int32_t line, int pageSize, std::int32_t count) {
  StdoutFlush();
  const int key = PromptForKey(kMorePrompt);
  ErasePromptRow();
  if (ClosesThePager(key)) {
    CloseAtPromptRow();
    return -1;
  }
  if (key != kExtendedPrefix) return line + 1;
  switch (ReadKey()) {
    case keycode::kHome:
      ClearPage();
      return 0;
    case keycode::kUp:
    case keycode::kPageUp:
      ClearPage();
      return std::max(0, line + 1 - 2 * pageSize);
    case keycode::kEnd:
      ClearPage();
      return count - count % pageSize;
    case keycode::kDown:
    case keycode::kPageDown:
      ClearPage();
      return line + 1;
    default:
      return line + 1;
  }
}

// Holds the End prompt; returns false when the user closed the pager,
// otherwise true with `start` set to where the next pass begins.
bool HoldEndPrompt(std::int32_t& start, int pageSize, std::int32_t count) {
  SetTextAttribute(kEndPromptAttribute);
  StdoutPrintf("%s", kEndPrompt);
  ResetAttribute();
  ClearToLineEnd(kBlank);
  StdoutFlush();
  const int key = ReadKey();
  // A keyboard that went away (the terminal hung up under nohup, say)
  // answers every read with Enter, and only ESC leaves the pager: close it
  // as ESC would rather than draw the text again for ever.
  if (ClosesThePager(key) || !ConsoleIsInteractive()) {
    CloseAtPromptRow();
    return false;
  }
  if (key == kExtendedPrefix) {
    const int second = ReadKey();
    if (second == keycode::kUp || second == keycode::kPageUp) {
      start = std::max(0, count - count % pageSize - pageSize);
    } else if (second == keycode::kHome) {
      start = 0;
    }
  }
  ResetAttribute();
  ClearPage();
  return true;
}

}  // namespace

int PageLines(const char* const* lines, std::int32_t count, std::uint16_t bannerAttribute) {
  if (lines == nullptr || lines[0] == nullptr || count < 1) return 0;
  ResetAttribute();
  ClearPage();
  std::int32_t start = 0;
  int windowHeight = GetWindowHeight();
  int pageSize = PageSize(windowHeight, count);
  for (;;) {
    std::int32_t line = start;
    while (line < count) {
      pageSize = PageSize(windowHeight, count);
      DrawLine(lines, line, bannerAttribute);
      StdoutFlush();
      if (line > 0 && (line + 1) % pageSize == 0) {
        line = HoldMorePrompt(line, pageSize, count);
        if (line < 0) return keycode::kEscape;
      } else {
        ++line;
      }
      windowHeight = GetWindowHeight();
    }
    StdoutFlush();
    if (!HoldEndPrompt(start, pageSize, count)) return keycode::kEscape;
  }
}

void WriteLinesWhole(const char* const* lines, std::int32_t count) {
  if (lines == nullptr) return;
  for (std::int32_t index = 0; index < count && lines[index] != nullptr; ++index) {
    StdoutPrintf("%s\n", lines[index]);
  }
  StdoutFlush();
}

}  // namespace tintrove
