#pragma once
// The command-line scan: switches begin with '/' or '-' ('-' is rewritten
// to '/' in place) and compare whole, ignoring case; everything else is a
// positional argument. On POSIX every positional argument is an input, with
// no limit, "--" ends the switches, "-" is standard input, a switch's number
// is taken by the switch, and an argument typed with a leading '/' that
// matches no switch is a path, because absolute paths begin with '/' (a
// known switch still wins). Where the command line hands patterns over as
// typed, the console's limit of ten positional arguments holds.
#include "config/run_settings.h"

namespace tintrove {

enum class ScanOutcome {
  Run,                // settings complete; go on with the run
  Help,               // a help switch: show the help and end with 0
  Version,            // --version: print the name and version and end with 0
  TooManyParameters,  // an eleventh positional argument: end with 1
};

// Applies every switch to the settings and collects the positional
// arguments (pointers into argv). Stops at the first help switch, or at an
// eleventh positional argument where there is a limit; nothing after them
// is looked at.
ScanOutcome ScanCommandLine(int argc, char** argv, RunSettings& settings);

}  // namespace tintrove
