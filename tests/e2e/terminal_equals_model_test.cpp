// The whole program on a real terminal emulator shows what the memory
// console shows: every demo picture and every renderer fixture, run as
// "tintrove FILE /NP" in a pseudo-terminal, leaves on libvterm's screen the
// same glyph, foreground and background in every cell, the same cursor and
// the same title as the memory console holds after the same command line
// went through the same command-line scan and input walk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/memory_console_rendering.h"
#include "e2e/program_session.h"
#include "support/corpus_files.h"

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

class TerminalIsModel : public ::testing::TestWithParam<Picture> {};

TEST_P(TerminalIsModel, CellByCell) {
  const Picture& picture = GetParam();
  ProgramSession session;
  PtyRunOptions options = session.Options({picture.path, "/NP"});
  options.columns = picture.columns;
  options.rows = picture.rows;
  const PtyRunResult run = testing_support::RunInPty(options);
  ASSERT_FALSE(run.timedOut);
  ASSERT_TRUE(run.exited);

  int modelExitCode = -1;
  const auto model =
      RenderOnMemoryConsole({picture.path, "/NP"}, picture.columns, picture.rows, modelExitCode);
  EXPECT_EQ(run.exitCode, modelExitCode);
  ExpectTerminalShowsModel(*run.screen, *model);

  const TerminalOutputReport report = CheckRun(run, options);
  EXPECT_EQ(report.problem, "");
  ExpectTerminalLeftAsFound(run, report);
}

// Real art from the corpus beside the repository, when it is there: the
// same comparison over pictures made by others' tools.
std::vector<Picture> CorpusPictures() {
  std::vector<Picture> pictures;
  for (const std::string& path :
       testing_support::CorpusFiles(std::string(TINTROVE_CORPUS_DIR) + "/real", {".ans"})) {
    pictures.push_back({path, 80, 25});
  }
  return pictures;
}

// The corpus's grid files (BIN, XBin, ArtWorx, iCE Draw, TundraDraw): put
// on the screen a row of cells at a time, in the usual window and in a small
// one that crops them.
std::vector<Picture> GridPictures() {
  std::vector<Picture> pictures;
  for (const std::string& path :
       testing_support::CorpusFiles(std::string(TINTROVE_CORPUS_DIR) + "/formats",
                                    {".xb", ".bin", ".adf", ".idf", ".tnd"})) {
    pictures.push_back({path, 80, 25});
    pictures.push_back({path, 43, 13});
  }
  return pictures;
}

// Corpus files that show what the loader and the canvas do (the trailer,
// NULs, iCE colours, a record 40 columns wide, one claiming 8,272), also in
// a window wider than the canvas: the terminal shows the model's canvas cell
// by cell, and right of it nothing of what the shell left there, in the
// terminal's own colours. The comparison at 80x25 is in RealArt.
const char* const kWideWindowFiles[] = {
    "ansilove__ansilove.js/del-sixt.ans",
    "ansilove__ansilove/bs-alove.ans",
    "cwensley__pablodraw/zO-pablo.ans",
    "ansilove__ansilove/bs-ansilove.ans",
    "cwensley__pablodraw/Pencil.ans",
    "NuSkooler__enigma-bbs/40/2FACONFSCR.ans",
    "ansilove__ansilove.js/ungenannt_blackflag.ans",
};

constexpr int kWideColumns = 100;
constexpr int kWideRows = 25;

std::vector<Picture> WideWindowPictures() {
  std::vector<Picture> pictures;
  const std::string corpus = std::string(TINTROVE_CORPUS_DIR) + "/real/";
  if (!std::filesystem::is_directory(corpus)) return pictures;
  for (const char* file : kWideWindowFiles)
    pictures.push_back({corpus + file, kWideColumns, kWideRows});
  return pictures;
}

// A shell's screen: text in colours over every cell, then the colours back
// to the terminal's own.
std::string ShellScreen(int columns, int rows) {
  std::string screen = "\x1b[0;33;44m";
  for (int row = 1; row <= rows; ++row) {
    screen +=
        "\x1b[" + std::to_string(row) + ";1H" + std::string(static_cast<std::size_t>(columns), 's');
  }
  return screen + "\x1b[0m";
}

class WideWindow : public ::testing::TestWithParam<Picture> {};

TEST_P(WideWindow, CanvasCellsOnly) {
  const Picture& picture = GetParam();
  ASSERT_TRUE(std::filesystem::is_regular_file(picture.path)) << "missing from the corpus";
  ProgramSession session;
  PtyRunOptions options = session.Options({picture.path, "/NP"});
  options.columns = picture.columns;
  options.rows = picture.rows;
  options.initialScreen = ShellScreen(picture.columns, picture.rows);
  const PtyRunResult run = testing_support::RunInPty(options);
  ASSERT_FALSE(run.timedOut);
  ASSERT_TRUE(run.exited);
  const testing_support::VirtualTerminal& terminal = *run.screen;

  int modelExitCode = -1;
  const auto model =
      RenderOnMemoryConsole({picture.path, "/NP"}, picture.columns, picture.rows, modelExitCode);
  EXPECT_EQ(run.exitCode, modelExitCode);
  ASSERT_EQ(model->Columns(), 80) << "the canvas of every one of these files";
  ASSERT_EQ(model->Rows(), terminal.Rows());

  // Right of the 80-column canvas the shell's text is gone: blanks in the
  // terminal's own colours.
  ExpectTerminalShowsModel(terminal, *model, testing_support::BeyondTheModel::DefaultBlanks);

  const TerminalOutputReport report = CheckRun(run, options);
  EXPECT_EQ(report.problem, "");
  ExpectTerminalLeftAsFound(run, report);
}

INSTANTIATE_TEST_SUITE_P(Samples, TerminalIsModel, ::testing::ValuesIn(AllPictures()),
                         [](const ::testing::TestParamInfo<Picture>& info) {
                           std::string name = std::filesystem::path(info.param.path).stem();
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name + "_" + std::to_string(info.param.columns) + "x" +
                                  std::to_string(info.param.rows);
                         });

// Corpus names are long and not unique once cut to identifiers: numbered.
INSTANTIATE_TEST_SUITE_P(RealArt, TerminalIsModel, ::testing::ValuesIn(CorpusPictures()),
                         [](const ::testing::TestParamInfo<Picture>& info) {
                           return "corpus_" + std::to_string(info.index);
                         });

// Numbered too; in the order of GridPictures.
INSTANTIATE_TEST_SUITE_P(GridFiles, TerminalIsModel, ::testing::ValuesIn(GridPictures()),
                         [](const ::testing::TestParamInfo<Picture>& info) {
                           return "grid_" + std::to_string(info.index);
                         });

// Empty when the corpus is absent.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(WideWindow);
INSTANTIATE_TEST_SUITE_P(RealArt, WideWindow, ::testing::ValuesIn(WideWindowPictures()),
                         [](const ::testing::TestParamInfo<Picture>& info) {
                           std::string name = std::filesystem::path(info.param.path).stem();
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace tintrove::e2e
