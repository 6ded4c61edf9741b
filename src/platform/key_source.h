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
};

}  // namespace tintrove
