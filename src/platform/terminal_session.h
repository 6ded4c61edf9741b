#pragma once
// The terminal the program runs in, as far as the console layer needs it:
// whether standard output is a screen that takes control sequences, the
// keyboard, the window size, the cursor position the shell left, and
// leaving the terminal as it was found on every way out (return, exit, an
// uncaught exception, the ending signals, a suspend).
#include <cstddef>

#include "platform/key_source.h"

namespace tintrove {

// The bytes of our own that put the terminal's looks back; they come from
// the layer that chose the sequences, the session only writes them.
struct TerminalSequences {
  const char* leave = "";    // on the way out
  const char* suspend = "";  // before a suspend
};

class TerminalSession {
 public:
  virtual ~TerminalSession() = default;

  // Starts the process's session once: finds out what standard output is,
  // opens the keyboard, installs the handlers that restore the terminal,
  // then enters the keyboard mode. Later calls return the same session.
  static TerminalSession& Begin(const TerminalSequences& sequences);

  // Standard output is a terminal that takes control sequences.
  virtual bool OutputIsTerminal() const = 0;
  // The keyboard, or null when the process has no terminal to read.
  virtual KeySource* Keys() = 0;
  // The window's size; false when it cannot be read.
  virtual bool WindowSize(int& columns, int& rows) = 0;
  // Asks the terminal where the cursor is (1-based); false when it does
  // not answer within the time. Keys typed meanwhile are kept.
  virtual bool AskCursorPosition(int timeoutMilliseconds, int& column, int& row) = 0;
  // Writes to standard output, every byte.
  virtual void Write(const char* data, std::size_t length) = 0;
};

}  // namespace tintrove
