#pragma once
// The terminal's keyboard mode: keys arrive one at a time, unechoed, with
// Enter as CR (13). The modes found at start are kept and put back by the
// destructor, and by the signal handlers through the saved copy.
#include <termios.h>

namespace tintrove {

class TerminalMode {
 public:
  // Saves the modes of `fd`; does nothing when `fd` is not a terminal.
  explicit TerminalMode(int fd);
  ~TerminalMode();
  TerminalMode(const TerminalMode&) = delete;
  TerminalMode& operator=(const TerminalMode&) = delete;

  bool Saved() const { return saved; }
  const termios& Original() const { return original; }
  // Non-canonical, no echo, CR not turned into LF; signals (Ctrl+C, Ctrl+\,
  // Ctrl+Z) stay on.
  void EnterKeyMode();
  // For a terminal the program paints, which is this one: its output
  // processing (OPOST: LF sent as CR LF, and the like) is cleared with the
  // keyboard mode and put back with it, since every CR the painting needs
  // is sent as one. Call before EnterKeyMode.
  void ClearOutputProcessing() { paintsOutput = true; }
  // The modes EnterKeyMode applies in place of `modes`.
  termios AppliedModeOf(const termios& modes) const;
  // Enters the keyboard mode again when the modes were changed under the
  // program, as long as it is the terminal's foreground job; otherwise
  // leaves the terminal alone.
  void EnsureKeyMode();
  void Restore();

 private:
  int fd;
  bool saved = false;
  bool entered = false;
  bool paintsOutput = false;
  termios original{};
};

// The key mode for a set of modes: what EnterKeyMode applies.
termios KeyModeOf(const termios& modes);
// Whether the modes are a key mode (as KeyModeOf makes it).
bool IsKeyMode(const termios& modes);

}  // namespace tintrove
