#pragma once
// The console layer: every colour change, cursor move, screen clear, window
// query, key wait and title change of the rest of the program goes through
// these operations, and all other text goes through the standard-output
// channel below. Which console is behind them (a real terminal painted from
// a screen model, a redirected stream, or an in-memory screen for tests) is
// chosen once at start and hidden here.
//
// Columns and rows are 1-based screen-buffer positions. The attribute word is
// the console's: bits 0-3 foreground (1 blue, 2 green, 4 red, 8 intensity),
// bits 4-7 background; 7 is light grey on black.
#include <cstddef>
#include <cstdint>

#include "platform/key_codes.h"
#include "platform/screen_buffer_info.h"
#include "screen/colour_pairs.h"
#include "text/code_page.h"

namespace tintrove {

using ConsoleHandle = void*;

struct ConsoleTextInfo {
  std::uint8_t windowLeft;
  std::uint8_t windowTop;
  std::uint8_t windowRight;
  std::uint8_t windowBottom;
  std::uint8_t attribute;
  std::uint8_t fixedZero;
  std::uint8_t fixedFull;
  std::uint8_t windowHeight;
  std::uint8_t windowWidth;
  std::uint8_t cursorColumn;
  std::uint8_t cursorRow;
};

class ConsoleBackend;

// The per-console state the operations keep: the cached output handle,
// whether the console was attached, and the system error of the last failed
// console call (for ReportLastError).
struct ConsoleState {
  ConsoleHandle outputHandle = nullptr;
  bool consoleAttached = false;
  int lastError = 0;
  // The backend's last answer to a screen query, kept up to date by the
  // cursor moves and attribute changes made since, so that a run of the
  // art's cursor and colour commands asks the backend once. Any other
  // operation may change the screen and forgets it.
  ScreenInfo screen;
  bool screenKnown = false;
};

// One console and its operations: the renderer, its cursor commands and
// the driver draw on the Console they are given, so that several can exist
// at once (a picture shown while another is exported, two screens in one
// test). A fresh Console has no handle cached and is not attached, as at
// process start.
class Console {
 public:
  explicit Console(ConsoleBackend& backend) : backend(backend) {}
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Whoever reaches the backend directly may change its screen: the
  // answer kept from the last query is forgotten.
  ConsoleBackend& Backend() { return ChangingBackend(); }
  ConsoleState& State() { return state; }

  // Console state and output primitives.
  ConsoleHandle Attach();
  int SetTextAttribute(std::uint16_t attribute);
  // The queries answer inline from the answer kept since the last query;
  // only without one do they ask the backend (out of line). The art's
  // cursor and colour commands ask them several times a command.
  std::uint16_t GetTextAttribute() {
    return state.screenKnown ? state.screen.attribute : AskTextAttribute();
  }
  // The art's exact colours beside the attribute's (see
  // ConsoleBackend::SetExactColours): the attribute and the answers to the
  // queries stay as they are.
  void SetExactColours(ColourPair exact);
  void ForgetExactColours();
  int SetForeground(int value);
  int SetBackground(int value);
  int ResetAttribute();
  int GetCursorColumn() {
    return state.screenKnown ? state.screen.cursorColumn + 1 : AskCursorColumn();
  }
  int GetCursorRow() { return state.screenKnown ? state.screen.cursorRow + 1 : AskCursorRow(); }
  void SetCursor(int column, int row);
  std::int16_t GetWindowWidth() {
    return state.screenKnown ? WindowWidthOf(state.screen) : AskWindowWidth();
  }
  std::int16_t GetWindowHeight() {
    return state.screenKnown ? WindowHeightOf(state.screen) : AskWindowHeight();
  }
  int GetConsoleTextInfo(ConsoleTextInfo* info);
  void ClearScreen(int character, int attribute);
  // Writes the fill character from the cursor up to, not including, the
  // window's last column, and leaves the cursor after it (the pager's
  // line clear; redirected output gets 79 characters).
  void ClearToLineEnd(int character);
  // The art's line erase: blanks from the cursor through the canvas's last
  // column in the attribute in force; the cursor does not move and nothing
  // wraps. Without a screen (redirected output) nothing is written.
  void EraseToLineEnd();
  // A grid's cells put in one row from (`column`, `row`) on, 1-based, as
  // they are: each byte is its glyph (no control is carried out), the
  // cursor does not move and nothing wraps; cells past the canvas's last
  // column are left out. Without a screen (redirected output) nothing is
  // written. `exact`, when given, holds each cell's exact colours beside
  // its attribute (a grid's own palette or colours).
  void PutCells(int column, int row, const std::uint8_t* glyphs, const std::uint16_t* attributes,
                int count, const ColourPair* exact = nullptr);
  bool SafeWriteFile(const char* text);
  void ConsolePrintf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void ReportLastError(const char* context, std::int16_t useMessageBox);
  // The canvas: how many columns of the window the screen buffer uses, from
  // the left (0: all of them). Art is drawn on a canvas as wide as the
  // screen it was made for, so that its wrapping, cursor moves and clears
  // land where they did there; the window's columns right of it are left
  // to the terminal. Narrowed to the window when the window is narrower.
  // The window size queries answer with the buffer, that is the canvas.
  void SetCanvasWidth(int columns);

  // Keyboard waits and window title.
  std::int16_t WaitForKey(const char* prompt, std::int16_t newline);
  std::int16_t PromptForKey(const char* prompt);
  int WaitForKeyTimed(std::int32_t milliseconds);
  void ResetTitleAndIcon();
  // The runtime's keyboard: a non-blocking pending test and an unechoed
  // blocking read that delivers extended keys as two codes (224 or 0, then
  // the key's own code). With no keyboard at all, ReadKey returns 13 at
  // once.
  bool KeyPending();
  int ReadKey();
  // The rest of a key whose first code was `first`: after an extended
  // key's prefix (0 or 224) its second code is read at once, and the key
  // comes back whole (keycode::Extended, keycode::Function); any other
  // code comes back as it is.
  int CompleteKey(int first);
  // True when the console shows a screen and has a keyboard to answer
  // prompts: false for redirected output and when no terminal gives keys.
  bool IsInteractive();
  // True when the console shows a screen (a terminal, the Windows console,
  // a memory screen): false for a file or a pipe.
  bool ShowsScreen();
  // Sets the window title; control characters are removed before it is
  // sent.
  void SetTitle(const char* title);
  void Sleep(int milliseconds);

  // The standard-output channel: text runs, messages, prompts and the
  // help. On a terminal it feeds the same screen model as the operations
  // above, in the order the calls are made, so no byte is held back across
  // a console operation.
  void Write(const char* data, std::size_t length);
  void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void PutChar(int c);
  void Flush();
  // The code page of what is written next (see text/code_page.h).
  // Redirected output is the bytes unchanged either way.
  void SetOutputCodePage(OutputCodePage codePage);

 private:
  // The screen's state: the answer kept since the last query when there is
  // one, else the backend's; null when the backend has no screen buffer.
  const ScreenInfo* QueryScreenBuffer();
  // The queries above with no answer kept: the backend is asked.
  std::uint16_t AskTextAttribute();
  int AskCursorColumn();
  int AskCursorRow();
  std::int16_t AskWindowWidth();
  std::int16_t AskWindowHeight();
  static std::int16_t WindowWidthOf(const ScreenInfo& info) {
    return static_cast<std::int16_t>(info.windowRight - info.windowLeft + 1);
  }
  static std::int16_t WindowHeightOf(const ScreenInfo& info) {
    return static_cast<std::int16_t>(info.windowBottom - info.windowTop + 1);
  }
  // The backend, for an operation that may change its screen (a write, a
  // fill, a wait, a new size): the kept answer is forgotten.
  ConsoleBackend& ChangingBackend() {
    state.screenKnown = false;
    return backend;
  }

  ConsoleBackend& backend;
  ConsoleState state;
};

// The console in use: the one installed last (see console_state.h), or,
// with none installed, one with no output, no screen and no keyboard. The
// operations below act on it; start-up, the help and the signal handling
// use them, everything that draws a picture is given its Console.
Console& CurrentConsole();

// The operations on the console in use that the help pager, the program's
// own messages and the way out use.
int SetTextAttribute(std::uint16_t attribute);
int ResetAttribute();
int GetCursorColumn();
int GetCursorRow();
void SetCursor(int column, int row);
std::int16_t GetWindowHeight();
void ClearScreen(int character, int attribute);
void ClearToLineEnd(int character);
std::int16_t PromptForKey(const char* prompt);
void ResetTitleAndIcon();
int ReadKey();
bool ConsoleIsInteractive();
void StdoutPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void StdoutFlush();
void SetOutputCodePage(OutputCodePage codePage);

// Installs the control-event handler (Ctrl+C, Ctrl+Break, the close and
// shutdown events); `message` is printed when it acts.
int InstallBreakHandler(const char* message);

// Chooses the console from what standard output is (terminal, redirected)
// and enters the terminal's keyboard mode; restores everything at exit.
void ConsoleStartup();
// For runs that draw where the shell left the cursor (echo mode, no
// clearing): asks the terminal where that is, before anything is drawn.
// Other runs never ask, so they read no keyboard before their first wait.
void StartAtShellCursor();
// How many colours the terminal shows, and whether the sixteen go out as
// their VGA RGB colours there (only at direct colour). The Windows
// console keeps its sixteen.
void SetTerminalColours(ColourDepth depth, bool vgaColours);

}  // namespace tintrove
