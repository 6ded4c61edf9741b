#pragma once
// The handler for the console's control events (Ctrl+C, Ctrl+Break, close,
// logoff, shutdown), which signals deliver on POSIX. It runs inside a signal
// handler, so it only writes bytes prepared beforehand.
#include "platform/output_file.h"

namespace tintrove {

// Returns true when the event is handled and the process goes on.
bool BreakHandler(int event);

// Where the handler writes, the bytes that put light grey on black in
// force on that output (empty when the output is not a terminal), and the
// line end its lines take there (CR LF while the terminal's output
// processing is off; every LF of the break message is sent as it).
void SetBreakOutput(OutputFile output, const char* resetColourBytes, const char* lineEnd = "\n");
// Changes only the bytes before the message (the scroll view's way out
// goes first while it is open, so that the message lands on the screen
// that stays). Only where they were not empty: an output that is no
// terminal gets none.
void SetBreakResetColour(const char* resetColourBytes);

}  // namespace tintrove
