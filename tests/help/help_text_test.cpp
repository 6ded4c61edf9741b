// The help as the program shows it. Written whole (what "tintrove /? >
// file" and a pipe get), it is compared with fixtures/help.golden, made
// from the program's own output that way; paged, every line must keep to
// one row of an 80-column window, as the pager's page arithmetic assumes.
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

// A line longer than 79 columns wraps (the console moves to the next row on
// writing into the last column), so a page would need more rows than the
// pager gives it and the lines after it would be pushed down.
TEST(HelpText, EveryLineTakesOneRowOfAnEightyColumnWindow) {
  // Tall enough for every line on one page; ESC closes the pager at its
  // prompt after the last line.
  MemoryConsole console(80, kHelpLineCount + 2);
  console.PushKeys({keycode::kEscape});
  PageLines(HelpLines, kHelpLineCount, kHelpBannerAttribute);
  for (int index = 0; index < kHelpLineCount; ++index) {
    std::string row = console.RowText(index + 1);
    row.erase(row.find_last_not_of(' ') + 1);
    std::string line = HelpLines[index];
    line.erase(line.find_last_not_of(' ') + 1);
    ASSERT_EQ(row, line) << "help line " << index + 1 << " is not on row " << index + 1 << " ("
                         << std::string(HelpLines[index]).size() << " columns)";
  }
}

}  // namespace
}  // namespace tintrove
