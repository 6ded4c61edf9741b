#pragma once
// The terminal the program runs in, as far as the console layer needs it:
// whether standard output is a screen that takes control sequences, the
// keyboard, the window size, the cursor position the shell left, and
// leaving the terminal as it was found on every way out (return, exit, an
// uncaught exception, the ending signals, a suspend).
//
// The keyboard goes with the screen: when standard output is not a
// terminal, the session neither reads the keyboard nor touches the
// terminal's modes (a pager or another program may own the terminal).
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
  // opens the keyboard when standard output is a terminal, installs the
  // handlers that restore the terminal, then enters the keyboard mode.
  // Later calls return the same session.
  static TerminalSession& Begin(const TerminalSequences& sequences);

  // Whether typed input that the system refuses to give back to the
  // terminal at exit is reported on standard error (on by default).
  static void ReportLostTypeAhead(bool report);

  // Standard output is a terminal that takes control sequences.
  virtual bool OutputIsTerminal() const = 0;
  // Standard output is a terminal that takes no control sequences (TERM
  // is "dumb" or not set): text is shown on it as on any terminal, but no
  // sequence may be sent.
  virtual bool OutputIsTextTerminal() const = 0;
  // Whether the terminal has what the scroll view draws with: an alternate
  // screen and scrolls (CSI S, CSI T) inside a scroll region. The Linux
  // kernel's console has neither (its terminfo entry lists no smcup, indn
  // or rin): there the pause stays as it was.
  virtual bool ScrollsInRegions() const { return true; }
  // The keyboard, or null when the process has no terminal to read or
  // standard output is not a terminal.
  virtual KeySource* Keys() = 0;
  // The window's size; false when it cannot be read.
  virtual bool WindowSize(int& columns, int& rows) = 0;
  // Asks the terminal where the cursor is (1-based); false when it does
  // not answer within the time. Keys typed meanwhile are kept for the key
  // reads; those never read are given back to the terminal's input at
  // exit where the system allows it. An answer that comes after the time
  // is dropped, never taken for keys, and the exit waits a short bounded
  // time for it so that it cannot land in the shell.
  virtual bool AskCursorPosition(int timeoutMilliseconds, int& column, int& row) = 0;
  // Writes to standard output, every byte (waiting while the output is
  // full); false with the system's error kept (errno) when it fails.
  virtual bool Write(const char* data, std::size_t length) = 0;
  // The line end of the program's own lines written straight to standard
  // output or standard error rather than painted (the Ctrl+Break text,
  // error lines): CR LF while the terminal's output processing is off for
  // that output, as it then adds no CR of its own; LF otherwise.
  // Makes `sequences` the bytes every way out and every suspend write
  // from now on (the scroll view's own are added while it is open).
  virtual void UseSequences(const TerminalSequences& /*sequences*/) {}
  virtual const char* OutputLineEnd() const { return "\n"; }
  virtual const char* ErrorLineEnd() const { return "\n"; }
};

}  // namespace tintrove
