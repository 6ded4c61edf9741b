#pragma once
// Keys from the terminal: a non-blocking pending test and a blocking read
// that deliver the codes of DecodeKey one at a time, the second code of an
// extended key staying pending until it is read. The terminal's replies
// that arrive among the keys (a late cursor report among them) are
// consumed and never become keys.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "platform/key_source.h"

namespace tintrove {

class TerminalMode;

class Keyboard : public KeySource {
 public:
  // The terminal to read keys from: standard input when it is a terminal,
  // otherwise /dev/tty. Null when the process has no terminal at all.
  static std::unique_ptr<Keyboard> OpenTerminal();

  // Reads from `fd`, closing it at the end when `owned`.
  Keyboard(int fd, bool owned);
  ~Keyboard() override;
  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;

  int Fd() const { return fd; }
  // The keyboard mode that every key wait makes sure of (null: none).
  void SetMode(TerminalMode* keyMode) { mode = keyMode; }
  // False once the terminal has gone away (end of input or a read error).
  bool Present() const override { return !closed; }
  // Whether a key code is waiting. Never blocks, except for the short wait
  // that tells a lone ESC from the start of a key sequence.
  bool KeyPending() override;
  // The next key code; blocks until there is one. Returns Enter (13) once
  // the terminal has gone away.
  int ReadKey() override;
  void AwaitInput(int milliseconds) override;
  // Gives bytes back to the keyboard, to be decoded before any new input
  // (typed keys that arrived while the program waited for a terminal
  // report).
  void Unread(const std::string& bytes);

  // A cursor report was asked for and has not come yet: when it does, it
  // is dropped.
  void ExpectCursorReport() { ++reportsDue; }
  bool CursorReportDue() const { return reportsDue > 0; }
  // Reads what the terminal sends until no report is due or the time is
  // up, keeping the keys that come meanwhile.
  void AwaitCursorReports(int milliseconds);
  // The bytes read from the terminal and not yet decoded into keys, in
  // order (typed ahead); the keyboard forgets them.
  std::string TakeUnreadBytes();

 private:
  void ReadAvailable();
  void DecodeBuffered(bool inputStopped);
  void EnsureKeyMode();

  int fd;
  bool owned;
  bool closed = false;
  int reportsDue = 0;
  TerminalMode* mode = nullptr;
  std::string raw;
  std::deque<int> codes;
};

// How long a lone ESC waits for the rest of a key sequence before it counts
// as the ESC key: terminals send a sequence in one burst, people cannot type
// that fast.
inline constexpr int kEscapeWaitMilliseconds = 50;

}  // namespace tintrove
