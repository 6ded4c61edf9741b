// The help as the program shows it. Written whole (what "tintrove /? >
// file" and a pipe get), it is compared with fixtures/help.golden, made
// from the program's own output that way. Every line must keep to one row
// of an 80-column window, as the pager's page arithmetic assumes.
//
// After a deliberate change to the help text, rewrite the golden file with
//   TINTROVE_UPDATE_GOLDEN=1 ./build/tests/help/help_tests
// and read its diff before committing it.
#include "help/help_text.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "console/console.h"
#include "console/console_state.h"
#include "console/memory_console.h"
#include "console/redirected_console.h"
#include "help/pager.h"
#include "support/golden_file.h"

namespace tintrove {
namespace {

using testing_support::MatchesGoldenFile;
using testing_support::UpdatingGoldenFiles;

const std::string kGoldenPath =
    std::string(TINTROVE_SOURCE_DIR) + "/tests/help/fixtures/help.golden";

// Every byte the help writes when standard output is a file, as ShowHelp
// does when the console cannot page: a redirected console over an unlinked
// temporary file.
std::string HelpWrittenToAFile() {
  char path[] = "/tmp/tintrove-help-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return "";
  unlink(path);
  {
    RedirectedConsole console(OutputFile::FromNative(fd), nullptr);
    ScopedConsole scope(console);
    WriteLinesWhole(HelpLines, kHelpLineCount);
    StdoutFlush();
  }
  std::string written;
  char chunk[4096];
  off_t at = 0;
  for (ssize_t got; (got = pread(fd, chunk, sizeof chunk, at)) > 0; at += got) {
    written.append(chunk, static_cast<std::size_t>(got));
  }
  close(fd);
  return written;
}

TEST(HelpText, WrittenWholeMatchesTheGoldenFile) {
  const std::string written = HelpWrittenToAFile();
  ASSERT_FALSE(written.empty()) << "nothing written";
  EXPECT_TRUE(MatchesGoldenFile(written, kGoldenPath));
  if (UpdatingGoldenFiles()) GTEST_SKIP() << "golden file rewritten: " << kGoldenPath;
}

// The pager counts one row per line. A line longer than 79 columns wraps
// (the console moves to the next row on writing into the last column), so
// its page would need more rows than the window has.
TEST(HelpText, EveryLineTakesOneRowOfAnEightyColumnWindow) {
  for (int index = 0; index < kHelpLineCount; ++index) {
    MemoryConsole console(80, 4, MemoryConsole::Installed);
    WriteLinesWhole(&HelpLines[index], 1);
    EXPECT_EQ(console.CursorRow(), 2)
        << "help line " << index + 1 << " (" << std::string(HelpLines[index]).size()
        << " columns) takes " << console.CursorRow() - 1 << " rows";
  }
}

}  // namespace
}  // namespace tintrove
