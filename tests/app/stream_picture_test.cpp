// Drawing a file as it is read gives the screen the whole file at once
// gives: every block size from one byte up, over inputs that put each kind
// of sequence and text run across a block's end, under the settings that
// change how the scan takes its steps, and over the corpus's real art.
#include "app/stream_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bytes/sauce.h"
#include "config/run_settings.h"
#include "console/console.h"
#include "console/memory_console.h"
#include "support/corpus_files.h"
#include "support/memory_screen_text.h"
#include "support/temp_folder.h"

namespace tintrove {
namespace {

constexpr int kColumns = 80;
constexpr int kRows = 25;

std::string ScreenWhole(const RunSettings& settings, std::string bytes) {
  MemoryConsole console(kColumns, kRows, MemoryConsole::Installed);
  CurrentConsole().Attach();
  Renderer renderer(CurrentConsole(), settings);
  const std::size_t picture = FindPictureEnd(bytes);
  renderer.RenderInput(bytes.data(), picture, InputOptions{});
  return testing::MemoryScreenText(console);
}

std::string ScreenStreamed(const RunSettings& settings, const std::string& path, std::size_t size,
                           std::size_t blockBytes) {
  MemoryConsole console(kColumns, kRows, MemoryConsole::Installed);
  CurrentConsole().Attach();
  Renderer renderer(CurrentConsole(), settings);
  FileBlocks file(path.c_str(), static_cast<std::int64_t>(size));
  StreamPicture(renderer, file, size, InputOptions{}, blockBytes);
  return testing::MemoryScreenText(console);
}

struct Case {
  const char* name;
  std::string bytes;
};

std::vector<Case> Cases() {
  using namespace std::string_literals;
  std::string longRun(200, '\xDB');
  std::string longString = "\x1b]4;1;rgb:" + std::string(300, 'f') + "\x07";
  return {
      {"colours and moves", "\x1b[0;1;33;44mHello\x1b[2;3H\x1b[31mX\x1b[5C\xB0\xB1\r\nY"},
      {"long text run", "\x1b[32m" + longRun + "\x1b[0m" + longRun},
      {"terminal strings",
       "A" + longString + "B\x1b]0;title\x1b\\C\x1b]2;t\x1b[1mD\x1bPq#0\x1b\\E"},
      {"music and a command",
       "a\x1b[MT120 L8 CDE\x0E"
       "b\x1b[Mc\x1b[2Md\x1b[N\x1b[1me"},
      {"other escapes",
       "a\x1b"
       "7b\x1b(Bc\x1b"
       "8\x1b\x1b[1md"},
      {"general bodies", "\x1b[?25l\x1b[38:5:196mx\x1b[=7h\x1b[1;2;3;4;5;6;7Hy\x1b[ 1qz"},
      {"bells and NULs",
       "a\x07"
       "b\x00"
       "c\x1b[1m\x07\x07"
       "d\0"s},
      {"cut at the end", "text\x1b[1;3"},
      {"lone escape at the end", "text\x1b"},
      {"string left open", "x\x1b]2;never ends"},
      {"end-of-file mark",
       "before\x1b[1m\x1A"
       "after\x1b[2J"},
  };
}

// The scan's steps change with these: text substituted, wrapped, stripped
// or listed one byte at a time, sequences traced or only listed.
std::vector<RunSettings> SettingsToTry() {
  std::vector<RunSettings> all(6);
  all[1].fixMode = 1;
  all[2].wrapWidth = 7;
  all[3].stripCrLf = 1;
  all[4].plainText = true;
  all[5].listCodes = true;
  all[5].translateCodes = true;
  return all;
}

TEST(StreamPicture, EveryBlockSizeDrawsTheScreenOfTheWholeFile) {
  const testing::TempFolder temp;
  const std::vector<RunSettings> settingsToTry = SettingsToTry();
  for (const Case& c : Cases()) {
    const std::string path = temp.Write("case.ans", c.bytes);
    for (std::size_t s = 0; s < settingsToTry.size(); ++s) {
      const std::string whole = ScreenWhole(settingsToTry[s], c.bytes);
      for (const std::size_t block : {1, 2, 3, 5, 8, 13, 64, 4096}) {
        SCOPED_TRACE(std::string(c.name) + ", settings " + std::to_string(s) + ", blocks of " +
                     std::to_string(block));
        ASSERT_EQ(ScreenStreamed(settingsToTry[s], path, c.bytes.size(), block), whole);
      }
    }
  }
}

TEST(StreamPictureCorpus, RealArtDrawsAsWhole) {
  const std::vector<std::string> paths =
      testing_support::CorpusFiles(std::string(TINTROVE_CORPUS_DIR) + "/real");
  if (paths.empty()) GTEST_SKIP() << "no corpus beside the repository";
  for (const std::string& path : paths) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const SauceTrailer trailer = ReadSauceTrailer(bytes.size(), bytes);
    const std::string picture = bytes.substr(0, trailer.trailerStart);
    const std::string whole = ScreenWhole(RunSettings{}, picture);
    for (const std::size_t block : {61, 4096}) {
      SCOPED_TRACE(path + ", blocks of " + std::to_string(block));
      EXPECT_EQ(ScreenStreamed(RunSettings{}, path, trailer.trailerStart, block), whole);
    }
  }
}

TEST(FileBlocks, ReadsTailThenFromStartNoFurtherThanTheSize) {
  const testing::TempFolder temp;
  const std::string path = temp.Write("pic.ans", "0123456789");
  FileBlocks file(path.c_str(), 8);
  ASSERT_TRUE(file.Opened());
  EXPECT_EQ(file.Tail(3), "567");
  char out[16] = {};
  EXPECT_EQ(file.Read(out, 5), 5u);
  EXPECT_EQ(std::string(out, 5), "01234");
  EXPECT_EQ(file.Read(out, 16), 3u);
  EXPECT_EQ(std::string(out, 3), "567");
  EXPECT_EQ(file.Read(out, 16), 0u);
  // A folder is no file to read.
  FileBlocks folder(temp.Path().c_str(), 4096);
  EXPECT_FALSE(folder.Opened());
  EXPECT_EQ(folder.Tail(3), "");
  EXPECT_EQ(folder.Read(out, 16), 0u);
}

}  // namespace
}  // namespace tintrove
