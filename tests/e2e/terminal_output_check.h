#pragma once
// A strict check of everything the program wrote to a terminal: valid UTF-8
// and, among the control codes, only those the program itself emits, with
// the parameters it uses. Anything else (a byte of the input passed
// through, a sequence the program never makes) is a problem, reported with
// its place in the output.
//
// What the program emits, and so all that is allowed:
// - printable characters as UTF-8 (no C0 or C1 control, no DEL);
// - CR and LF (line ends and explicit wraps), BEL (a bell in the art);
// - SGR with both colours after a reset (ESC [ 0 ; fg ; bg m), with only
//   the changed ones (ESC [ fg m, ESC [ bg m, ESC [ fg ; bg m), or the
//   reset alone (ESC [ 0 m) on the way out; fg 30-37 or 90-97, bg 40-47 or
//   100-107;
// - cursor position ESC [ row ; column H inside the screen, erase display
//   ESC [ 2 J, the cursor question ESC [ 6 n, cursor show ESC [ ? 25 h;
// - title push ESC [ 22 ; 0 t and pop ESC [ 23 ; 0 t;
// - the stage set at start, as one unit: ESC 7, origin mode off ESC [ ? 6 l,
//   full scroll margins ESC [ r, insert mode off ESC [ 4 l, ESC 8;
// - OSC 2 ; title BEL with a title free of control characters;
// - the scroll view's: alternate screen, cursor hidden, autowrap and the
//   mouse's SGR reports on and off (ESC [ ? 1049/25/7/1000/1006 h or l), its
//   scroll region ESC [ 1 ; n r over fewer rows than the screen, scrolls
//   ESC [ n S and ESC [ n T, the erase to the row's end ESC [ K;
// - CAN just before the break's colour reset (ESC [ 0 ; 37 ; 40 m) or the
//   reset on the way out (ESC [ 0 m) or the view's way out, which ends any sequence or character
//   a signal cut short.
#include <string>

namespace tintrove::e2e {

struct TerminalOutputReport {
  // Empty when every byte is one the program emits; otherwise what was
  // found, where, and the bytes around it.
  std::string problem;
  // The title stack operations in order: '+' for a push, '-' for a pop.
  std::string titleStack;
  int titlesSet = 0;
  int stagesSet = 0;  // the stage set at start (see above)
};

// `columns` and `rows` bound the cursor positions (the largest size the
// terminal had during the run).
TerminalOutputReport CheckTerminalOutput(const std::string& output, int columns, int rows);

}  // namespace tintrove::e2e
