// Files at the sizes where the load and the text buffer change course: an
// empty file ends the run with code 3 and names the file by its full path;
// one byte is a picture of one cell; 8,192 bytes fill the text buffer's
// chunk exactly, and one byte more starts a second chunk. The pictures
// show on the terminal as on the memory console, to the last byte.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "e2e/memory_console_rendering.h"
#include "e2e/program_session.h"

namespace tintrove::e2e {
namespace {

// The text buffer collects text runs in chunks of this size.
constexpr std::size_t kChunkBytes = 8192;
constexpr const char* kEndMark = "<END>";

// Numbered lines of text, cut so that the end mark is the file's last bytes.
std::string TextOfSize(std::size_t size) {
  std::string text;
  for (int line = 1; text.size() < size; ++line) {
    char numbered[96];
    std::snprintf(numbered, sizeof numbered, "line %04d: the quick brown fox jumps over\r\n", line);
    text += numbered;
  }
  const std::string mark = kEndMark;
  text.resize(size - mark.size());
  return text + mark;
}

struct SizeCase {
  const char* name;
  std::size_t size;
  std::string groupedSize;
};

void PrintTo(const SizeCase& sizeCase, std::ostream* out) { *out << sizeCase.name; }

const SizeCase kPictures[] = {
    {"OneByte", 1, "1"},
    {"OneChunk", kChunkBytes, "8,192"},
    {"OneChunkAndAByte", kChunkBytes + 1, "8,193"},
};

class FileSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(FileSizes, WholeAsOnMemoryConsole) {
  const SizeCase& sizeCase = GetParam();
  ProgramSession session;
  const std::string content = sizeCase.size == 1 ? "X" : TextOfSize(sizeCase.size);
  ASSERT_EQ(content.size(), sizeCase.size);
  const std::string path = session.Temp().Write("picture.ans", content);
  const PtyRunResult run = session.Run({path, "/NP"});
  ASSERT_FALSE(run.timedOut);
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.screen->Title(), "File 1:  picture.ans  (" + sizeCase.groupedSize + " bytes)");
  const std::string lastBytes = sizeCase.size == 1 ? "X" : kEndMark;
  bool lastShown = false;
  for (int row = 0; row < run.screen->Rows(); ++row) {
    lastShown = lastShown || run.screen->RowText(row).find(lastBytes) != std::string::npos;
  }
  EXPECT_TRUE(lastShown) << "the file's last bytes are not on the screen";

  int modelExitCode = -1;
  const auto model = RenderOnMemoryConsole({path, "/NP"}, 80, 24, modelExitCode);
  EXPECT_EQ(modelExitCode, 0);
  ExpectTerminalShowsModel(*run.screen, *model);
  EXPECT_EQ(CheckTerminalOutput(run.output, 80, 24).problem, "");
}

INSTANTIATE_TEST_SUITE_P(Sizes, FileSizes, ::testing::ValuesIn(kPictures),
                         [](const ::testing::TestParamInfo<SizeCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(FileSizes, EmptyFileEndsWithCodeThreeAndItsFullPath) {
  ProgramSession session;
  session.Temp().Write("empty.ans", "");
  // Typed with a detour; the message names the file by its full path.
  const PtyRunResult run = session.Run({session.Temp() / "sub/../empty.ans", "/NP"});
  ASSERT_FALSE(run.timedOut);
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.exitCode, 3);
  std::string screen;
  for (int row = 0; row < run.screen->Rows(); ++row) screen += run.screen->RowText(row);
  EXPECT_NE(screen.find("Error: File " + (session.Temp() / "empty.ans") + " is empty"),
            std::string::npos)
      << screen;
  const TerminalOutputReport report = CheckTerminalOutput(run.output, 80, 24);
  EXPECT_EQ(report.problem, "");
  ExpectTerminalLeftAsFound(run, report);
}

}  // namespace
}  // namespace tintrove::e2e
