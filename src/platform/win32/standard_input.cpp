// Art piped into the program, read from the standard input handle: the
// bytes arrive as they were sent, with no text-mode translation.
#include <windows.h>

#include "platform/files.h"

namespace tintrove {

namespace {

bool Open(HANDLE input) { return input != nullptr && input != INVALID_HANDLE_VALUE; }

// A console answers for its mode; a character device that is no console
// (NUL, a serial port) is read like a file, as /dev/null is on POSIX.
bool IsConsole(HANDLE input) {
  DWORD mode = 0;
  return Open(input) && GetConsoleMode(input, &mode) != FALSE;
}

}  // namespace

bool StandardInputIsPiped() {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  return Open(input) && !IsConsole(input);
}

bool StandardInputIsTerminal() { return IsConsole(GetStdHandle(STD_INPUT_HANDLE)); }

// A pipe's handle cannot be waited on with a time limit: the read waits
// until bytes come (the keyboard is looked at between reads).
InputPiece ReadStandardInputWithin(char* out, std::size_t count, int) {
  InputPiece piece;
  DWORD got = 0;
  const DWORD wanted = static_cast<DWORD>(count < (1u << 30) ? count : (1u << 30));
  if (!ReadFile(GetStdHandle(STD_INPUT_HANDLE), out, wanted, &got, nullptr)) {
    piece.ended = true;
    piece.failed = GetLastError() != ERROR_BROKEN_PIPE;
    return piece;
  }
  piece.ended = got == 0;
  piece.count = got;
  return piece;
}

}  // namespace tintrove
