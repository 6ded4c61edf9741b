// The terminal modes of a run on a pseudo-terminal: the keyboard mode, and
// for a terminal the program paints the output processing (OPOST) cleared
// with it, so that a LF leaves as a LF and the painter's own CR LF as CR
// LF; both put back as they were found.
#include "platform/posix/terminal_mode.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace tintrove {
namespace {

// A pseudo-terminal pair, closed at the end.
class PseudoTerminal {
 public:
  PseudoTerminal() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
    const char* name = ptsname(master);
    if (name) slave = open(name, O_RDWR | O_NOCTTY);
  }
  ~PseudoTerminal() {
    if (slave >= 0) close(slave);
    if (master >= 0) close(master);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  bool Open() const { return master >= 0 && slave >= 0; }
  int Slave() const { return slave; }

  // What a program writing `bytes` on the terminal side shows the other.
  std::string Passes(const std::string& bytes) const {
    if (write(slave, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) return "";
    std::string seen;
    char chunk[256];
    pollfd ready{master, POLLIN, 0};
    while (poll(&ready, 1, 200) > 0) {
      const ssize_t n = read(master, chunk, sizeof chunk);
      if (n <= 0) break;
      seen.append(chunk, static_cast<std::size_t>(n));
      if (seen.size() >= bytes.size() * 2) break;
    }
    return seen;
  }

  termios Modes() const {
    termios modes{};
    tcgetattr(slave, &modes);
    return modes;
  }

 private:
  int master = -1;
  int slave = -1;
};

bool SameFlags(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag;
}

TEST(TerminalMode, PaintingStopsOutputProcessingUntilRestored) {
  PseudoTerminal terminal;
  ASSERT_TRUE(terminal.Open());
  const termios found = terminal.Modes();
  ASSERT_NE(found.c_oflag & OPOST, 0u) << "a fresh terminal processes its output";
  {
    TerminalMode mode(terminal.Slave());
    mode.ClearOutputProcessing();
    mode.EnterKeyMode();
    const termios painting = terminal.Modes();
    EXPECT_EQ(painting.c_oflag & OPOST, 0u);
    EXPECT_TRUE(IsKeyMode(painting));
    EXPECT_EQ(terminal.Passes("a\nb\r\nc"), "a\nb\r\nc");
  }
  EXPECT_TRUE(SameFlags(terminal.Modes(), found));
  EXPECT_EQ(terminal.Passes("a\nb"), "a\r\nb");
}

TEST(TerminalMode, AKeyboardAloneLeavesTheOutputProcessingOn) {
  PseudoTerminal terminal;
  ASSERT_TRUE(terminal.Open());
  const termios found = terminal.Modes();
  {
    TerminalMode mode(terminal.Slave());
    mode.EnterKeyMode();
    EXPECT_NE(terminal.Modes().c_oflag & OPOST, 0u);
    EXPECT_TRUE(IsKeyMode(terminal.Modes()));
    EXPECT_EQ(terminal.Passes("a\nb"), "a\r\nb");
  }
  EXPECT_TRUE(SameFlags(terminal.Modes(), found));
}

}  // namespace
}  // namespace tintrove
