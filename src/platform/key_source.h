#pragma once
// Where keys come from: the terminal's keyboard on POSIX, the console's
// input on Windows. Codes are those of key_codes.h, one at a time; the
// second code of an extended key stays pending until it is read.
namespace tintrove {

class KeySource {
 public:
  virtual ~KeySource() = default;
  // False once the keyboard has gone away.
  virtual bool Present() const = 0;
  // Whether a key code is waiting; never blocks for long.
  virtual bool KeyPending() = 0;
  // The next key code; blocks until there is one, Enter (13) once the
  // keyboard has gone away.
  virtual int ReadKey() = 0;
  // Waits at most `milliseconds` for input, returning as soon as some
  // comes: a loop that also keeps deadlines of its own waits here rather
  // than in short sleeps.
  virtual void AwaitInput(int milliseconds) = 0;
};

}  // namespace tintrove
