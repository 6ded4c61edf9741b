#pragma once
// The comparison at the heart of the terminal tests: a terminal emulator's
// screen against the console model's, cell by cell, in glyph, foreground
// and background. The model counts its colour bits the console's way (blue
// 1, red 4); the terminal holds ANSI palette indexes (red 1, blue 4).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/cell.h"
#include "support/virtual_terminal.h"

namespace tintrove::testing_support {

// A console screen as a model holds it.
struct ModelScreen {
  int columns = 0;
  int rows = 0;
  std::vector<Cell> cells;  // row by row from the top left

  const Cell& At(int column, int row) const { return cells[row * columns + column]; }  // 0-based
  // The row's glyphs as UTF-8.
  std::string RowText(int row) const;
};

// The ANSI palette index (0-15) a terminal shows for a console colour 0-15.
int PaletteIndex(int consoleColour);

// What the terminal may show right of a model narrower than itself (a
// canvas narrower than the window).
enum class BeyondTheModel {
  Nothing,        // the terminal must be exactly as wide as the model
  DefaultBlanks,  // blanks in the terminal's own colours, and nothing else
};

// Succeeds when the terminal has the model's rows (and columns, or more
// with BeyondTheModel::DefaultBlanks) and every cell shows the model's
// glyph in the model's foreground and background. Otherwise the message
// tells how many cells differ and describes the first few (column and row
// counted from 1, both glyphs and both pairs of colours), with the model's
// and the terminal's text of each row they are on.
::testing::AssertionResult CompareTerminalWithModel(
    const VirtualTerminal& terminal, const ModelScreen& model,
    BeyondTheModel beyond = BeyondTheModel::Nothing);

}  // namespace tintrove::testing_support
