#pragma once
// Keys from the terminal: a non-blocking pending test and a blocking read
// that deliver the codes of DecodeKey one at a time, the second code of an
// extended key staying pending until it is read.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "platform/key_source.h"

namespace tintrove {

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
  // False once the terminal has gone away (end of input or a read error).
  bool Present() const override { return !closed; }
  // Whether a key code is waiting. Never blocks, except for the short wait
  // that tells a lone ESC from the start of a key sequence.
  bool KeyPending() override;
  // The next key code; blocks until there is one. Returns Enter (13) once
  // the terminal has gone away.
  int ReadKey() override;
  // Gives bytes back to the keyboard, to be decoded before any new input
  // (typed keys that arrived while the program waited for a terminal
  // report).
  void Unread(const std::string& bytes);

 private:
  void ReadAvailable();
  void DecodeBuffered(bool inputStopped);

  int fd;
  bool owned;
  bool closed = false;
  std::string raw;
  std::deque<int> codes;
};

// How long a lone ESC waits for the rest of a key sequence before it counts
// as the ESC key: terminals send a sequence in one burst, people cannot type
// that fast.
inline constexpr int kEscapeWaitMilliseconds = 50;

}  // namespace tintrove
