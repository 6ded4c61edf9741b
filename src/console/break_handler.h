#pragma once
// The handler for the console's control events (Ctrl+C, Ctrl+Break, close,
// logoff, shutdown), which signals deliver on POSIX. It runs inside a signal
// handler, so it only writes bytes prepared beforehand.
#include "platform/output_file.h"

namespace tintrove {

// Returns true when the event is handled and the process goes on.
bool BreakHandler(int event);

// Where the handler writes, and the bytes that put light grey on black in
// force on that output (empty when the output is not a terminal).
void SetBreakOutput(OutputFile output, const char* resetColourBytes);

}  // namespace tintrove
