#include "e2e/memory_console_rendering.h"

#include <gtest/gtest.h>

#include "app/command_line.h"
#include "app/entry.h"
#include "app/show_inputs.h"
#include "config/run_settings.h"
#include "console/console.h"
#include "render/renderer.h"
#include "screen/attribute.h"

namespace tintrove::e2e {

namespace {

// Mismatching cells reported before the rest are only counted.
constexpr int kReportedMismatches = 5;

// The terminal's palette index for a console colour 0-15: the console
// counts blue 1, green 2, red 4; ANSI counts red 1, green 2, blue 4.
int PaletteIndex(unsigned consoleColour) {
  return SwapRedAndBlue(static_cast<int>(consoleColour & 7)) + ((consoleColour & 8) ? 8 : 0);
}

}  // namespace

std::unique_ptr<MemoryConsole> RenderOnMemoryConsole(const std::vector<std::string>& arguments,
                                                     int columns, int rows, int& exitCode) {
  auto console = std::make_unique<MemoryConsole>(columns, rows);
  // As at the program's start: its own messages are UTF-8.
  SetOutputCodePage(OutputCodePage::Utf8);
  std::vector<std::string> words = {"tintrove"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  RunSettings settings;
  EXPECT_EQ(ScanCommandLine(static_cast<int>(words.size()), argv.data(), settings),
            ScanOutcome::Run);
  exitCode = RunInsideCatchAll([&settings] {
    Renderer renderer(settings);
    return ShowInputs(settings, renderer);
  });
  return console;
}

void ExpectTerminalShowsModel(const testing_support::VirtualTerminal& terminal,
                              const MemoryConsole& model) {
  ASSERT_EQ(terminal.Columns(), model.Columns());
  ASSERT_EQ(terminal.Rows(), model.Rows());
  int mismatches = 0;
  for (int row = 0; row < model.Rows(); ++row) {
    for (int column = 0; column < model.Columns(); ++column) {
      const Cell expected = model.CellAt(column + 1, row + 1);
      const auto shown = terminal.CellAt(column, row);
      const bool same = shown.glyph == expected.glyph &&
                        shown.foreground.index == PaletteIndex(expected.attribute & 0x0F) &&
                        shown.background.index == PaletteIndex((expected.attribute >> 4) & 0x0F);
      if (!same && ++mismatches <= kReportedMismatches) {
        ADD_FAILURE() << "cell " << column + 1 << "," << row + 1 << ": model U+" << std::hex
                      << static_cast<unsigned>(expected.glyph) << " attribute "
                      << expected.attribute << ", terminal U+" << static_cast<unsigned>(shown.glyph)
                      << std::dec << " fg " << shown.foreground.index << " bg "
                      << shown.background.index << "\nmodel row:    " << model.RowText(row + 1)
                      << "\nterminal row: " << terminal.RowText(row);
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
  EXPECT_EQ(terminal.CursorColumn() + 1, model.CursorColumn());
  EXPECT_EQ(terminal.CursorRow() + 1, model.CursorRow());
  EXPECT_EQ(terminal.Title(), model.Title());
}

}  // namespace tintrove::e2e
