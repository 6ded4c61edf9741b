#pragma once
// The program's entry: start-up, settings from the configuration file and
// the command line, the check for an input, and the run inside one
// catch-all that turns an escaping exception into exit code 5.
#include <functional>

namespace tintrove {

// The version comes from the build (the project's version in CMake).
inline constexpr const char* kVersionLine =
    "tintrove " TINTROVE_VERSION
    "\n"
    "PNG export font: IBM VGA 8x16 of the Ultimate Oldschool PC Font Pack "
    "(Px_IBM_VGA8), (c) 2015-2016 VileR, CC BY-SA 4.0\n";

// Runs the whole program and returns the process's exit code. May end the
// process itself when the help is shown (exit code 0).
int RunTintrove(int argc, char** argv);

// Runs `run` and returns its exit code; an exception that escapes it is
// reported with the progress marker ("tintrove: Caught exception after line
// N") and gives exit code 5.
int RunInsideCatchAll(const std::function<int()>& run);

// Registered with atexit: leaves the console attribute at light grey on
// black on every way out through the runtime's exit.
void ResetColourAtExit();

}  // namespace tintrove
