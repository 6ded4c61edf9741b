// The console state and output primitives of console.h, carried out on a
// Console's backend, and the forwarders to the console in use. Each operation keeps the console's
// contract: which ones fetch the output handle themselves, and the fallback value each query gives
// when there is no screen buffer to ask.
#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "console/break_handler.h"
#include "console/console.h"
#include "console/console_backend.h"
#include "console/console_state.h"
#include "console/output_failure.h"
#include "platform/output_file.h"
#include "screen/attribute.h"

namespace tintrove {

namespace {

// Fallbacks when the screen buffer cannot be queried.
constexpr std::int16_t kFallbackWidth = 80;
constexpr std::int16_t kFallbackHeight = 24;
// ClearToLineEnd's width when the window width is unknown (or reads as 0 in
// its 8-bit field): one less than the classic 80 columns.
constexpr int kFallbackLineEnd = 79;
// The most ClearToLineEnd can write: an 8-bit width less a column of 0.
constexpr int kLongestLineEndFill = 255;
// SafeWriteFile writes long texts in pieces of this size (0xCC00).
constexpr std::size_t kWritePiece = 52224;
// ConsolePrintf's formatting buffer holds this many characters plus a NUL.
constexpr std::size_t kPrintfLimit = 10204;

bool HandleUsable(ConsoleHandle handle) { return handle != nullptr && handle != kInvalidHandle; }

}  // namespace

const ScreenInfo* Console::QueryScreenBuffer() {
  if (state.screenKnown) return &state.screen;
  if (!HandleUsable(state.outputHandle) || !backend.QueryScreen(state.screen)) return nullptr;
  state.screenKnown = true;
  return &state.screen;
}

ConsoleHandle Console::Attach() {
  if (state.consoleAttached) return state.outputHandle;
  state.outputHandle = FetchStandardOutputHandle(*this);
  if (state.outputHandle == kInvalidHandle) return nullptr;
  state.consoleAttached = true;
  return state.outputHandle;
}

int Console::SetTextAttribute(std::uint16_t attribute) {
  if (!state.outputHandle) state.outputHandle = FetchStandardOutputHandle(*this);
  if (!HandleUsable(state.outputHandle)) return 0;
  if (!backend.SetAttribute(attribute)) {
    state.screenKnown = false;
    return 0;
  }
  // The backend's screen takes the word as it is given.
  state.screen.attribute = attribute;
  return 1;
}

void Console::SetExactColours(ColourPair exact) { backend.SetExactColours(exact); }

void Console::ForgetExactColours() { backend.ForgetExactColours(); }

std::uint16_t Console::AskTextAttribute() {
  const ScreenInfo* info = QueryScreenBuffer();
  return info ? info->attribute : 0;
}

int Console::SetForeground(int value) {
  return SetTextAttribute(Attribute::ForegroundValueOver(GetTextAttribute(), value));
}

int Console::SetBackground(int value) {
  return SetTextAttribute(Attribute::BackgroundValueUnder(GetTextAttribute(), value));
}

int Console::ResetAttribute() { return SetTextAttribute(Attribute::Reset().Word()); }

int Console::AskCursorColumn() {
  const ScreenInfo* info = QueryScreenBuffer();
  return info ? info->cursorColumn + 1 : 0;
}

int Console::AskCursorRow() {
  const ScreenInfo* info = QueryScreenBuffer();
  return info ? info->cursorRow + 1 : 0;
}

void Console::SetCursor(int column, int row) {
  if (!HandleUsable(state.outputHandle)) return;
  // The console takes 16-bit coordinates: larger values wrap, as they do
  // there, and the buffer check then decides.
  const auto x = static_cast<std::int16_t>(column < 1 ? 0 : column - 1);
  const auto y = static_cast<std::int16_t>(row < 1 ? 0 : row - 1);
  if (!backend.SetCursorPosition(x, y)) {
    state.screenKnown = false;
    return;
  }
  // Placed: the backend's cursor is where it was asked to go.
  state.screen.cursorColumn = x;
  state.screen.cursorRow = y;
}

std::int16_t Console::AskWindowWidth() {
  const ScreenInfo* info = QueryScreenBuffer();
  return info ? WindowWidthOf(*info) : kFallbackWidth;
}

std::int16_t Console::AskWindowHeight() {
  const ScreenInfo* info = QueryScreenBuffer();
  return info ? WindowHeightOf(*info) : kFallbackHeight;
}

int Console::GetConsoleTextInfo(ConsoleTextInfo* record) {
  if (!record) return 0;
  if (!state.consoleAttached) Attach();
  const ScreenInfo* known = QueryScreenBuffer();
  if (!known) return 0;
  const ScreenInfo info = *known;
  record->windowLeft = static_cast<std::uint8_t>(info.windowLeft);
  record->windowTop = static_cast<std::uint8_t>(info.windowTop);
  record->windowRight = static_cast<std::uint8_t>(info.windowRight);
  record->windowBottom = static_cast<std::uint8_t>(info.windowBottom);
  record->attribute = static_cast<std::uint8_t>(Attribute::FromWord(info.attribute).Colours());
  record->fixedZero = 0;
  record->fixedFull = 255;
  record->windowHeight = static_cast<std::uint8_t>(GetWindowHeight());
  record->windowWidth = static_cast<std::uint8_t>(GetWindowWidth());
  record->cursorColumn = static_cast<std::uint8_t>(info.cursorColumn + 1);
  record->cursorRow = static_cast<std::uint8_t>(info.cursorRow + 1);
  return 1;
}

void Console::ClearScreen(int character, int attribute) {
  if (attribute >= 0) SetTextAttribute(static_cast<std::uint16_t>(attribute));
  const ScreenInfo* known = QueryScreenBuffer();
  if (!known) return;
  const ScreenInfo info = *known;
  const long cells = static_cast<long>(info.bufferColumns) * info.bufferRows;
  ConsoleBackend& filled = ChangingBackend();
  filled.FillCharacters(static_cast<std::uint8_t>(character), cells, 0, 0);
  filled.FillAttributes(info.attribute, cells, 0, 0);
  filled.SetCursorPosition(0, 0);
  if (attribute >= 0) ResetAttribute();
}

void Console::ClearToLineEnd(int character) {
  const int fill = (character & 0xFF) != 0 ? (character & 0xFF) : ' ';
  ConsoleTextInfo info{};
  GetConsoleTextInfo(&info);
  // Both operands are the 8-bit fields: a window 256 columns wide reads as
  // 0 and falls back to 79, one 300 wide reads as 44.
  const int count = info.windowWidth != 0 ? info.windowWidth - info.cursorColumn
                                          : kFallbackLineEnd - info.cursorColumn;
  if (count <= 0) return;
  // The fill goes out in one piece, as a text run does. Both fields are
  // 8-bit, so it is never longer than kLongestLineEndFill.
  char run[kLongestLineEndFill];
  std::memset(run, fill, static_cast<std::size_t>(count));
  Write(run, static_cast<std::size_t>(count));
}

void Console::EraseToLineEnd() {
  const ScreenInfo* known = QueryScreenBuffer();
  if (!known) return;
  const ScreenInfo info = *known;
  const long count = info.bufferColumns - info.cursorColumn;
  if (count <= 0) return;
  ConsoleBackend& filled = ChangingBackend();
  filled.FillCharacters(' ', count, info.cursorColumn, info.cursorRow);
  filled.FillAttributes(info.attribute, count, info.cursorColumn, info.cursorRow);
}

void Console::PutCells(int column, int row, const std::uint8_t* glyphs,
                       const std::uint16_t* attributes, int count, const ColourPair* exact) {
  const ScreenInfo* known = QueryScreenBuffer();
  if (!known) return;
  const ScreenInfo info = *known;
  const int left = column - 1;
  const int top = row - 1;
  if (left < 0 || top < 0 || left >= info.bufferColumns || top >= info.bufferRows) return;
  count = std::min(count, info.bufferColumns - left);
  ConsoleBackend& filled = ChangingBackend();
  // The fills take runs: a grid's rows are mostly runs of one attribute and
  // of blanks.
  for (int first = 0, next = 0; first < count; first = next) {
    for (next = first + 1; next < count && attributes[next] == attributes[first];) ++next;
    filled.FillAttributes(attributes[first], next - first, left + first, top);
  }
  for (int first = 0, next = 0; exact && first < count; first = next) {
    for (next = first + 1; next < count && exact[next] == exact[first];) ++next;
    if (exact[first].Extended())
      filled.FillExactColours(exact[first], next - first, left + first, top);
  }
  for (int first = 0, next = 0; first < count; first = next) {
    for (next = first + 1; next < count && glyphs[next] == glyphs[first];) ++next;
    filled.FillCharacters(glyphs[first], next - first, left + first, top);
  }
}

bool Console::SafeWriteFile(const char* text) {
  if (!state.outputHandle) Attach();
  if (!text) return false;
  const std::size_t length = std::strlen(text);
  auto writeOnce = [&](const char* data, std::size_t size) {
    return HandleUsable(state.outputHandle) ? ChangingBackend().WriteHandle(data, size)
                                            : (errno = EBADF, false);
  };
  if (length <= kWritePiece) {
    if (!writeOnce(text, length)) {
      ReportLastError("SafeWriteFile:Error:2", 1);
      return false;
    }
    return true;
  }
  for (std::size_t done = 0; done < length; done += kWritePiece) {
    const std::size_t piece = length - done < kWritePiece ? length - done : kWritePiece;
    if (!writeOnce(text + done, piece)) {
      ReportLastError("SafeWriteFile:Error:1", 1);
      return false;
    }
  }
  return true;
}

void Console::ConsolePrintf(const char* format, ...) {
  char buffer[kPrintfLimit + 1] = {};
  if (!format) return;
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(buffer, sizeof buffer, format, arguments);
  va_end(arguments);
  SafeWriteFile(buffer);
}

void Console::ReportLastError(const char* context, std::int16_t useMessageBox) {
  const int code = errno;
  const char* systemText = std::strerror(code);
  if (useMessageBox) {
    // There is no message box on a terminal: the caption and the system's
    // text go to standard error as one line, after any pending output.
    char caption[kBreakMessageLength + 1];
    std::snprintf(caption, sizeof caption, "%s:GetLastError:%lu", context ? context : "",
                  static_cast<unsigned long>(code));
    char line[2 * kBreakMessageLength + 4];
    const int length =
        std::snprintf(line, sizeof line, "%s %s%s", caption, systemText, ErrorLineEnd());
    Flush();
    OutputFile::StandardError().WriteAll(
        line, static_cast<std::size_t>(length) < sizeof line ? length : sizeof line - 1);
    return;
  }
  char trimmed[kBreakMessageLength + 1];
  std::snprintf(trimmed, sizeof trimmed, "%s", systemText);
  std::size_t end = std::strlen(trimmed);
  while (end > 0 && std::strchr("\r\n.", trimmed[end - 1])) trimmed[--end] = '\0';
  Printf("GetLastError(%li) [%s]\n", static_cast<long>(code), trimmed);
}

// The operations on the console in use.
int SetTextAttribute(std::uint16_t attribute) {
  return CurrentConsoleInline().SetTextAttribute(attribute);
}
int ResetAttribute() { return CurrentConsoleInline().ResetAttribute(); }
int GetCursorColumn() { return CurrentConsoleInline().GetCursorColumn(); }
int GetCursorRow() { return CurrentConsoleInline().GetCursorRow(); }
void SetCursor(int column, int row) { CurrentConsoleInline().SetCursor(column, row); }
std::int16_t GetWindowHeight() { return CurrentConsoleInline().GetWindowHeight(); }
void ClearScreen(int character, int attribute) {
  CurrentConsoleInline().ClearScreen(character, attribute);
}
void ClearToLineEnd(int character) { CurrentConsoleInline().ClearToLineEnd(character); }

}  // namespace tintrove
