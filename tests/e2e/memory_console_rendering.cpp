#include "e2e/memory_console_rendering.h"

#include <gtest/gtest.h>

#include "app/command_line.h"
#include "app/entry.h"
#include "app/show_inputs.h"
#include "config/run_settings.h"
#include "console/console.h"
#include "render/renderer.h"

namespace tintrove::e2e {

std::unique_ptr<MemoryConsole> RenderOnMemoryConsole(const std::vector<std::string>& arguments,
                                                     int columns, int rows, int& exitCode) {
  auto console = std::make_unique<MemoryConsole>(columns, rows, MemoryConsole::Installed);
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
    Renderer renderer(CurrentConsole(), settings);
    return ShowInputs(settings, renderer);
  });
  return console;
}

namespace {

// The memory console's screen as the terminal comparison takes it.
testing_support::ModelScreen ModelScreenOf(const MemoryConsole& console) {
  testing_support::ModelScreen screen;
  screen.columns = console.Columns();
  screen.rows = console.Rows();
  for (int row = 1; row <= console.Rows(); ++row) {
    for (int column = 1; column <= console.Columns(); ++column) {
      screen.cells.push_back(console.CellAt(column, row));
    }
  }
  return screen;
}

}  // namespace

void ExpectTerminalShowsModel(const testing_support::VirtualTerminal& terminal,
                              const MemoryConsole& model, testing_support::BeyondTheModel beyond) {
  EXPECT_TRUE(testing_support::CompareTerminalWithModel(terminal, ModelScreenOf(model), beyond));
  EXPECT_EQ(terminal.CursorColumn() + 1, model.CursorColumn());
  EXPECT_EQ(terminal.CursorRow() + 1, model.CursorRow());
  EXPECT_EQ(terminal.Title(), model.Title());
}

}  // namespace tintrove::e2e
