// The whole program on a real terminal emulator shows what the memory
// console shows: every demo picture and every renderer fixture, run as
// "tintrove FILE /NP" in a pseudo-terminal, leaves on libvterm's screen the
// same glyph, foreground and background in every cell, and the same title,
// as the memory console holds after the same command line went through the
// same command-line scan and input walk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/entry.h"
#include "app/show_inputs.h"
#include "config/run_settings.h"
#include "console/memory_console.h"
#include "e2e/program_session.h"
#include "render/renderer.h"

namespace tintrove::e2e {
namespace {

struct Picture {
  std::string path;
  int columns;
  int rows;
};

void PrintTo(const Picture& picture, std::ostream* out) {
  *out << picture.path << " at " << picture.columns << "x" << picture.rows;
}

// The terminal's palette index for a console colour 0-15: the console
// counts blue 1, green 2, red 4; ANSI counts red 1, green 2, blue 4.
int PaletteIndex(unsigned consoleColour) {
  const unsigned ansi =
      ((consoleColour & 1) << 2) | (consoleColour & 2) | ((consoleColour & 4) >> 2);
  return static_cast<int>(ansi + ((consoleColour & 8) ? 8 : 0));
}

// The program's run after start-up, on a memory console of the given size:
// command-line scan, then the input walk inside the catch-all.
MemoryConsole& RenderOnMemoryConsole(const Picture& picture, int& exitCode) {
  MemoryConsole& console = MemoryConsole::Install(picture.columns, picture.rows);
  SetOutputCodePage(OutputCodePage::Utf8);
  std::vector<std::string> words = {"tintrove", picture.path, "/NP"};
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

std::vector<Picture> AllPictures() {
  std::vector<std::string> paths;
  for (const char* folder : {"/examples", "/tests/render/fixtures"}) {
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(TINTROVE_SOURCE_DIR) + folder)) {
      if (entry.path().extension() == ".ans") paths.push_back(entry.path().string());
    }
  }
  std::sort(paths.begin(), paths.end());
  // The usual window, and a small odd one where the art wraps and scrolls.
  std::vector<Picture> pictures;
  for (const std::string& path : paths) {
    pictures.push_back({path, 80, 25});
    pictures.push_back({path, 43, 13});
  }
  return pictures;
}

class TerminalEqualsModel : public ::testing::TestWithParam<Picture> {};

TEST_P(TerminalEqualsModel, CellByCell) {
  const Picture& picture = GetParam();
  ProgramSession session;
  PtyRunOptions options = session.Options({picture.path, "/NP"});
  options.columns = picture.columns;
  options.rows = picture.rows;
  const PtyRunResult run = testing_support::RunInPty(options);
  ASSERT_FALSE(run.timedOut);
  ASSERT_TRUE(run.exited);

  int modelExitCode = -1;
  const MemoryConsole& model = RenderOnMemoryConsole(picture, modelExitCode);
  EXPECT_EQ(run.exitCode, modelExitCode);
  EXPECT_EQ(run.screen->Title(), model.Title());

  int mismatches = 0;
  for (int row = 0; row < picture.rows; ++row) {
    for (int column = 0; column < picture.columns; ++column) {
      const Cell expected = model.CellAt(column + 1, row + 1);
      const auto shown = run.screen->CellAt(column, row);
      const bool same = shown.glyph == expected.glyph &&
                        shown.foreground.index == PaletteIndex(expected.attribute & 0x0F) &&
                        shown.background.index == PaletteIndex((expected.attribute >> 4) & 0x0F);
      if (!same && ++mismatches <= 5) {
        ADD_FAILURE() << "cell " << column + 1 << "," << row + 1 << ": model U+" << std::hex
                      << static_cast<unsigned>(expected.glyph) << " attribute "
                      << expected.attribute << ", terminal U+" << static_cast<unsigned>(shown.glyph)
                      << std::dec << " fg " << shown.foreground.index << " bg "
                      << shown.background.index << "\nmodel row:    " << model.RowText(row + 1)
                      << "\nterminal row: " << run.screen->RowText(row);
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
  EXPECT_EQ(run.screen->CursorColumn() + 1, model.CursorColumn());
  EXPECT_EQ(run.screen->CursorRow() + 1, model.CursorRow());

  const TerminalOutputReport report = CheckRun(run, options);
  EXPECT_EQ(report.problem, "");
  ExpectTerminalLeftAsFound(run, report);
}

INSTANTIATE_TEST_SUITE_P(DemoArtAndFixtures, TerminalEqualsModel,
                         ::testing::ValuesIn(AllPictures()),
                         [](const ::testing::TestParamInfo<Picture>& info) {
                           std::string name = std::filesystem::path(info.param.path).stem();
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name + "_" + std::to_string(info.param.columns) + "x" +
                                  std::to_string(info.param.rows);
                         });

}  // namespace
}  // namespace tintrove::e2e
