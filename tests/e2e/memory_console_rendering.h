#pragma once
// What the memory console shows after the program's own run on a command
// line: the same command-line scan and input walk as the program, on an
// in-memory screen of a chosen size, and the cell-by-cell comparison of
// that screen with a terminal emulator's.
#include <memory>
#include <string>
#include <vector>

#include "console/memory_console.h"
#include "support/terminal_model_comparison.h"
#include "support/virtual_terminal.h"

namespace tintrove::e2e {

// Runs the command line (without the program name) on a fresh memory
// console of the given size; returns the console, still in use, and sets
// the exit code.
std::unique_ptr<MemoryConsole> RenderOnMemoryConsole(const std::vector<std::string>& arguments,
                                                     int columns, int rows, int& exitCode);

// Every cell of the terminal holds the model's glyph, foreground and
// background (and right of a narrower model, with DefaultBlanks, a blank
// in the terminal's own colours), and the cursor and the title are the
// model's.
void ExpectTerminalShowsModel(
    const testing_support::VirtualTerminal& terminal, const MemoryConsole& model,
    testing_support::BeyondTheModel beyond = testing_support::BeyondTheModel::Nothing);

}  // namespace tintrove::e2e
