#pragma once
// Runs a program in a pseudo-terminal of a chosen size, as if a person ran
// it in a terminal window: keys are typed on a script, everything the
// program writes is collected and shown on a libvterm screen (which also
// answers the program's terminal questions), signals can be sent, and a
// timeout kills a program that hangs. The terminal's modes are read before
// and after the run so that tests can see the program left them as found.
#include <signal.h>
#include <termios.h>

#include <memory>
#include <string>
#include <vector>

#include "support/program_launch.h"
#include "support/virtual_terminal.h"

namespace tintrove::testing_support {

struct PtyStep {
  // Wait until the output so far contains this text (empty: no wait) ...
  std::string waitFor;
  // ... then this many milliseconds more ...
  int delayMilliseconds = 0;
  // ... then type these bytes, and/or send this signal to the program ...
  std::string keys;
  int signal = 0;
  // ... and/or resize the terminal window to this many columns and rows
  // (0: no resize); the program gets SIGWINCH as from a real terminal.
  int resizeColumns = 0;
  int resizeRows = 0;
  // ... and/or close the terminal, as when its window is closed: the
  // program's session is hung up. Nothing is read after this.
  bool hangUp = false;
  // ... and/or suspend (TCOOFF) or resume (TCOON) the terminal's output
  // with tcflow, as Ctrl+S and Ctrl+Q do (0: neither) ...
  int flow = 0;
  // ... and/or stop or go on reading what the program writes, as a
  // terminal on a stalled link does ...
  bool stopReading = false;
  bool resumeReading = false;
  // ... and/or put the terminal's modes back to those it had at the start,
  // as a shell does when it hands the terminal back to a job with fg.
  bool restoreStartModes = false;
};

// The program, its arguments, environment, privileges and time limit come
// from the launch; the rest describes the terminal it runs in.
struct PtyRunOptions : ProgramLaunch {
  int columns = 80;
  int rows = 24;
  std::vector<PtyStep> steps;
  // Whether the virtual terminal's answers (cursor reports) are sent back.
  bool answerQueries = true;
  // Shown on the virtual terminal before the program starts (what a shell
  // left on the screen).
  std::string initialScreen;
  // The answers go back this long after the question came (a slow link).
  int answerDelayMilliseconds = 0;
  // The terminal's open file is non-blocking from the start (O_NONBLOCK),
  // as a program that crashed can leave it.
  bool nonBlocking = false;
  // The terminal's output is stopped from the start, as after Ctrl+S (a
  // step's flow TCOON lets it go on).
  bool outputStopped = false;
};

struct PtyRunResult : ProgramEnd {
  std::string output;  // every byte the program wrote
  termios modesBefore{};
  termios modesAfter{};
  std::unique_ptr<VirtualTerminal> screen;
  // What is left in the terminal's input after the end, unread: typed
  // ahead and not taken, or given back to the terminal by the program.
  std::string inputLeft;
  // From the last signal sent (or hang-up) to the program's end; -1 when
  // none was sent.
  long signalToEndMilliseconds = -1;
  // From the start to the program's end.
  long endMilliseconds = -1;
};

PtyRunResult RunInPty(const PtyRunOptions& options);

// Whether two sets of terminal modes are the same in every field a program
// can change (flags, control characters, speeds).
bool SameModes(const termios& a, const termios& b);

}  // namespace tintrove::testing_support
