// The Windows console through its own functions: legacy attributes, the
// screen-buffer calls and WriteConsoleW; keys from ReadConsoleInputW. The
// modes, the title and the attribute found at the start are put back on
// every way out.
#include "platform/system_console.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <vector>

#include "platform/key_codes.h"
#include "platform/terminal_session.h"
#include "platform/win32/console_keys.h"
#include "platform/win32/wide_text.h"

namespace tintrove {

namespace {

// Room for the title found at start; a longer one is kept cut.
constexpr DWORD kTitleRoom = 1024;
// The cells of one rectangle write (4 bytes each).
constexpr int kRectangleBandCells = 12 * 1024;

bool IsConsole(HANDLE handle, DWORD& mode) {
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

COORD At(int column, int row) { return COORD{static_cast<SHORT>(column), static_cast<SHORT>(row)}; }

// What RestoreSystemConsole puts back; filled before anything is changed.
struct FoundState {
  HANDLE output = INVALID_HANDLE_VALUE;
  HANDLE input = INVALID_HANDLE_VALUE;
  DWORD outputMode = 0;
  DWORD inputMode = 0;
  bool haveInputMode = false;
  WORD attribute = 7;
  bool haveAttribute = false;
  wchar_t title[kTitleRoom] = {};
  bool haveTitle = false;
};
FoundState found;
std::atomic<bool> saved{false};
std::atomic<bool> restored{false};

// Keys from the console's input events, one code at a time; the second
// code of an extended key stays queued until it is read.
class ConsoleKeys : public KeySource {
 public:
  explicit ConsoleKeys(HANDLE input) : input(input) {}

  bool Present() const override { return !gone; }

  bool KeyPending() override {
    if (!codes.empty()) return true;
    TakeWaitingEvents();
    return !codes.empty();
  }

  int ReadKey() override {
    while (codes.empty() && !gone) {
      if (WaitForSingleObject(input, INFINITE) != WAIT_OBJECT_0) {
        gone = true;
        break;
      }
      TakeWaitingEvents();
    }
    if (codes.empty()) return keycode::kEnter;
    const int code = codes.front();
    codes.pop_front();
    return code;
  }

  void AwaitInput(int milliseconds) override {
    if (!codes.empty() || gone) return;
    WaitForSingleObject(input, static_cast<DWORD>(milliseconds < 0 ? 0 : milliseconds));
  }

 private:
  // Reads every event that is waiting (never blocks) and queues the codes
  // of its key presses; other events (mouse, focus, size) are dropped.
  void TakeWaitingEvents() {
    for (;;) {
      DWORD waiting = 0;
      if (!GetNumberOfConsoleInputEvents(input, &waiting)) {
        gone = true;
        return;
      }
      if (waiting == 0) return;
      INPUT_RECORD records[32];
      DWORD read = 0;
      if (!ReadConsoleInputW(input, records, 32, &read) || read == 0) {
        gone = true;
        return;
      }
      for (DWORD i = 0; i < read; ++i) {
        if (records[i].EventType != KEY_EVENT) continue;
        const KEY_EVENT_RECORD& key = records[i].Event.KeyEvent;
        ConsoleKeyEvent event;
        event.keyDown = key.bKeyDown != FALSE;
        event.virtualKey = key.wVirtualKeyCode;
        event.character = static_cast<char16_t>(key.uChar.UnicodeChar);
        event.controlState = key.dwControlKeyState;
        int keyCodes[2];
        const int count = ConsoleKeyCodes(event, keyCodes);
        const int repeats = key.wRepeatCount > 0 ? key.wRepeatCount : 1;
        for (int r = 0; r < repeats; ++r) {
          for (int c = 0; c < count; ++c) codes.push_back(keyCodes[c]);
        }
      }
    }
  }

  HANDLE input;
  bool gone = false;
  std::deque<int> codes;
};

// The keyboard over `input`, made once: a process reads one console's keys.
KeySource* KeyboardOf(HANDLE input) {
  static KeySource* keys = new ConsoleKeys(input);
  return keys;
}

class WindowsSystemConsole : public SystemConsole {
 public:
  explicit WindowsSystemConsole(HANDLE output) : output(output) {}

  bool Query(ScreenInfo& screen) override {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(output, &info)) return false;
    screen.bufferColumns = info.dwSize.X;
    screen.bufferRows = info.dwSize.Y;
    screen.cursorColumn = info.dwCursorPosition.X;
    screen.cursorRow = info.dwCursorPosition.Y;
    screen.attribute = info.wAttributes;
    screen.windowLeft = info.srWindow.Left;
    screen.windowTop = info.srWindow.Top;
    screen.windowRight = info.srWindow.Right;
    screen.windowBottom = info.srWindow.Bottom;
    return true;
  }

  bool SetAttribute(std::uint16_t attribute) override {
    return SetConsoleTextAttribute(output, attribute) != FALSE;
  }

  bool SetCursor(int column, int row) override {
    if (column < 0 || row < 0 || column > 0x7FFF || row > 0x7FFF) return false;
    return SetConsoleCursorPosition(output, At(column, row)) != FALSE;
  }

  bool FillCharacter(char16_t glyph, long count, int column, int row) override {
    DWORD written = 0;
    return count <= 0 || FillConsoleOutputCharacterW(output, glyph, static_cast<DWORD>(count),
                                                     At(column, row), &written) != FALSE;
  }

  bool FillAttribute(std::uint16_t attribute, long count, int column, int row) override {
    DWORD written = 0;
    return count <= 0 || FillConsoleOutputAttribute(output, attribute, static_cast<DWORD>(count),
                                                    At(column, row), &written) != FALSE;
  }

  bool Write(const char16_t* text, std::size_t length) override {
    while (length > 0) {
      DWORD written = 0;
      const DWORD piece = static_cast<DWORD>(length > 0x4000 ? 0x4000 : length);
      if (!WriteConsoleW(output, reinterpret_cast<const wchar_t*>(text), piece, &written,
                         nullptr) ||
          written == 0) {
        return false;
      }
      text += written;
      length -= written;
    }
    return true;
  }

  bool PutCell(char16_t glyph, std::uint16_t attribute, int column, int row) override {
    DWORD written = 0;
    const wchar_t character = glyph;
    return WriteConsoleOutputCharacterW(output, &character, 1, At(column, row), &written) &&
           WriteConsoleOutputAttribute(output, &attribute, 1, At(column, row), &written);
  }

  bool ScrollUp(std::uint16_t attribute) override {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(output, &info)) return false;
    const SMALL_RECT moved{0, 1, static_cast<SHORT>(info.dwSize.X - 1),
                           static_cast<SHORT>(info.dwSize.Y - 1)};
    CHAR_INFO fill;
    fill.Char.UnicodeChar = L' ';
    fill.Attributes = attribute;
    if (info.dwSize.Y > 1 &&
        !ScrollConsoleScreenBufferW(output, &moved, nullptr, At(0, 0), &fill)) {
      return false;
    }
    // The row that came in is filled here too: the scroll leaves it to the
    // fill, which not every console applies.
    DWORD written = 0;
    FillConsoleOutputCharacterW(output, L' ', info.dwSize.X, At(0, info.dwSize.Y - 1), &written);
    FillConsoleOutputAttribute(output, attribute, info.dwSize.X, At(0, info.dwSize.Y - 1),
                               &written);
    return true;
  }

  // WriteConsoleOutputW over the rectangle, in bands of rows: older
  // consoles refuse a cell buffer much past 64 KiB in one call.
  bool FillRectangle(char16_t glyph, std::uint16_t attribute, int left, int top, int right,
                     int bottom) override {
    if (left > right || top > bottom) return true;
    const int width = right - left + 1;
    const int bandRows = std::max(1, kRectangleBandCells / width);
    CHAR_INFO fill;
    fill.Char.UnicodeChar = static_cast<wchar_t>(glyph);
    fill.Attributes = attribute;
    std::vector<CHAR_INFO> cells(
        static_cast<std::size_t>(width) * std::min(bandRows, bottom - top + 1), fill);
    for (int row = top; row <= bottom; row += bandRows) {
      const int rows = std::min(bandRows, bottom - row + 1);
      SMALL_RECT region{static_cast<SHORT>(left), static_cast<SHORT>(row),
                        static_cast<SHORT>(right), static_cast<SHORT>(row + rows - 1)};
      if (!WriteConsoleOutputW(output, cells.data(), At(width, rows), At(0, 0), &region)) {
        return false;
      }
    }
    return true;
  }

  void SetTitle(std::string_view title) override {
    const std::wstring wide = WideFromUtf8(title);
    SetConsoleTitleW(wide.c_str());
  }

  // The keys of the console's input, found when the console was opened.
  KeySource* Keys() override { return found.haveInputMode ? KeyboardOf(found.input) : nullptr; }

 private:
  HANDLE output;
};

// The console's input: standard input when it is the console, else the
// console's own (CONIN$), as a terminal program opens /dev/tty when its
// standard input is a file or a pipe. The handle opened here stays open
// for the life of the process: the keyboard and the exit handlers use it.
HANDLE ConsoleInput(DWORD& mode) {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  if (IsConsole(input, mode)) return input;
  input = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, 0, nullptr);
  if (IsConsole(input, mode)) return input;
  if (input != INVALID_HANDLE_VALUE) CloseHandle(input);
  return INVALID_HANDLE_VALUE;
}

void SaveFoundState(HANDLE output, DWORD outputMode) {
  found.output = output;
  found.outputMode = outputMode;
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleScreenBufferInfo(output, &info)) {
    found.attribute = info.wAttributes;
    found.haveAttribute = true;
  }
  found.haveTitle = GetConsoleTitleW(found.title, kTitleRoom) > 0;
  DWORD inputMode = 0;
  HANDLE input = ConsoleInput(inputMode);
  if (input != INVALID_HANDLE_VALUE) {
    found.input = input;
    found.inputMode = inputMode;
    found.haveInputMode = true;
  }
  saved = true;
}

}  // namespace

SystemConsole* SystemConsole::OpenStandardOutput() {
  static SystemConsole* console = []() -> SystemConsole* {
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (!IsConsole(output, mode)) return nullptr;
    SaveFoundState(output, mode);
    // Legacy output: processed, wrapping at the end of a row, and never
    // the VT mode (whose late wrap would put text elsewhere than the
    // console's own rules do).
    SetConsoleMode(output, (mode | ENABLE_PROCESSED_OUTPUT | ENABLE_WRAP_AT_EOL_OUTPUT) &
                               ~static_cast<DWORD>(ENABLE_VIRTUAL_TERMINAL_PROCESSING));
    if (found.haveInputMode) {
      // Keys as key events with their virtual key codes; Ctrl+C stays a
      // control event for the handler.
      SetConsoleMode(
          found.input,
          (found.inputMode | ENABLE_PROCESSED_INPUT) &
              ~static_cast<DWORD>(ENABLE_VIRTUAL_TERMINAL_INPUT | ENABLE_LINE_INPUT |
                                  ENABLE_ECHO_INPUT | ENABLE_MOUSE_INPUT | ENABLE_WINDOW_INPUT));
    }
    return new WindowsSystemConsole(output);
  }();
  return console;
}

KeySource* SystemConsoleKeys() {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  return IsConsole(input, mode) ? KeyboardOf(input) : nullptr;
}

void RestoreSystemConsole() {
  if (!saved || restored.exchange(true)) return;
  SetConsoleMode(found.output, found.outputMode);
  if (found.haveInputMode) SetConsoleMode(found.input, found.inputMode);
  if (found.haveAttribute) SetConsoleTextAttribute(found.output, found.attribute);
  if (found.haveTitle) SetConsoleTitleW(found.title);
}

// The console keeps typed input for the shell itself: nothing is given back
// and nothing can be lost.
void TerminalSession::ReportLostTypeAhead(bool) {}

}  // namespace tintrove
