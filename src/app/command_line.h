#pragma once
// The command-line scan: switches begin with '/' or '-' ('-' is rewritten
// to '/' in place) and compare whole, ignoring case; everything else is a
// positional argument. On POSIX every positional argument is an input, with
// no limit, "--" ends the switches, "-" is standard input, a switch's number
// is taken by the switch, and an argument that begins with '/' or '-' and
// matches no switch is an input when it names an existing file, folder or
// matching pattern (as typed or with ".ans" added), because absolute paths
// begin with '/' (a known switch still wins). Any other such argument is
// an unknown switch, everywhere. Where the command line hands patterns over
// as typed, the console's limit of ten positional arguments holds.
#include <string>

#include "config/run_settings.h"

namespace tintrove {

enum class ScanOutcome {
  Run,                // settings complete; go on with the run
  Help,               // a help switch: show the help and end with 0
  Version,            // --version: print the name and version and end with 0
  TooManyParameters,  // an eleventh positional argument: end with 1
  BadValue,           // a switch's value missing or unusable: end with 1
  UnknownSwitch,      // an argument like a switch that is none and names no input: end with 1
};

// Applies every switch to the settings and collects the positional
// arguments (pointers into argv). Stops at the first help switch, at an
// eleventh positional argument where there is a limit, or at a switch
// whose value is missing or unusable; nothing after them is looked at.
//
// The switches that take a value ("/COLS", "/EXPORT", "/OUTPUT",
// "/FONTURL", "/EMBEDFONT") take the next argument as it is, whatever it
// looks like (a word, "-", a path beginning with '/'), or the text after
// '=' ("/EXPORT=html"). For BadValue, `problem` receives the line that
// names the switch and what it takes.
ScanOutcome ScanCommandLine(int argc, char** argv, RunSettings& settings,
                            std::string* problem = nullptr);

}  // namespace tintrove
