// The redirected console: queries fall back, screen operations do nothing,
// and text goes out as the raw bytes, in the order it was written.
#include "console/redirected_console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "console/console.h"
#include "console/console_state.h"

namespace tintrove {
namespace {

// A redirected console writing into an unlinked temporary file.
class RedirectedConsoleTest : public testing::Test {
 protected:
  // Checks a console whose output is redirected: it writes into an unlinked temporary file, and
  // that file is read back to see the exact bytes. SetUp builds the RedirectedConsole on the
  // file's descriptor and makes it current through ScopedConsole. TearDown drops the scope before
  // the console, since the scope refers to it, and closes the descriptor last. Written flushes the
  // standard-output buffer and reads the whole file from offset 0. The failure tests run in death
  // tests that write into a pipe whose reading end is closed, and they expect exit code 4 with the
  // error line on standard error.
  void SetUp() override {
    char path[] = "/tmp/tintrove-redirected-XXXXXX";
    fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    // Unlinking at once leaves the file reachable only through the descriptor, so nothing stays
    // behind in /tmp.
    unlink(path);
    console.emplace(OutputFile::FromNative(fd), nullptr);
    scope.emplace(*console);
  }
  void TearDown() override {
    scope.reset();
    console.reset();
    close(fd);
  }
  std::string Written() {
    // Text from Write and StdoutPrintf can wait in a buffer; without the flush it would be missing
    // from the file.
    StdoutFlush();
    std::string text;
    char chunk[4096];
    ssize_t got;
    off_t at = 0;
    // pread reads from its own offset, so the position the console's writes left in the file does
    // not matter.
    while ((got = pread(fd, chunk, sizeof chunk, at)) > 0) {
      text.append(chunk, static_cast<std::size_t>(got));
      at += got;
    }
    return text;
  }
  int fd = -1;
  std::optional<RedirectedConsole> console;
  std::optional<ScopedConsole> scope;
};

TEST_F(RedirectedConsoleTest, QueriesFallBackEvenWhenAttached) {
  EXPECT_NE(CurrentConsole().Attach(), nullptr);
  EXPECT_EQ(SetTextAttribute(0x1E), 0);
  EXPECT_EQ(ResetAttribute(), 0);
  EXPECT_EQ(CurrentConsole().GetTextAttribute(), 0);
  EXPECT_EQ(CurrentConsole().GetWindowWidth(), 80);
  EXPECT_EQ(GetWindowHeight(), 24);
  EXPECT_EQ(GetCursorColumn(), 0);
  EXPECT_EQ(GetCursorRow(), 0);
  ConsoleTextInfo info{};
  info.windowWidth = 99;
  EXPECT_EQ(CurrentConsole().GetConsoleTextInfo(&info), 0);
  // Returning 0 leaves the caller's struct as it was: the 99 set above survives.
  EXPECT_EQ(info.windowWidth, 99);  // untouched
  SetCursor(3, 3);
  ClearScreen(' ', 0x1F);
  EXPECT_EQ(Written(), "");
}

TEST_F(RedirectedConsoleTest, ClearToLineEndWrites79) {
  ClearToLineEnd(0);
  EXPECT_EQ(Written(), std::string(79, ' '));
}

TEST_F(RedirectedConsoleTest, TextIsTheRawBytesInOrder) {
  // The count 8 covers 'a', the four bytes of the escape, 0x01, 0xB0 and the line feed; the escape
  // passes through as plain bytes.
  CurrentConsole().Write("a\x1b[0m\x01\xb0\n", 8);
  CurrentConsole().SafeWriteFile("b\r\n");
  StdoutPrintf("%c", 'c');
  SetOutputCodePage(OutputCodePage::Utf8);
  CurrentConsole().Write("\xc3\xa9\xff", 3);
  CurrentConsole().SetTitle("title");
  CurrentConsole().ConsolePrintf("%d", 7);
  // The title set above adds nothing, and the code page switch does not change the UTF-8 or 0xFF
  // bytes.
  EXPECT_EQ(Written(),
            "a\x1b[0m\x01\xb0\nb\r\nc\xc3\xa9\xff"
            "7");
}

TEST_F(RedirectedConsoleTest, SafeWriteFileWritesOnceUpTo52224) {
  const std::string exact(52224, 'x');
  // 52224 bytes go out in a single handle write; one more byte makes the next call take two
  // writes, for a total of 3.
  EXPECT_TRUE(CurrentConsole().SafeWriteFile(exact.c_str()));
  EXPECT_EQ(console->HandleWriteCount(), 1);
  const std::string more(52225, 'y');
  EXPECT_TRUE(CurrentConsole().SafeWriteFile(more.c_str()));
  EXPECT_EQ(console->HandleWriteCount(), 3);
  EXPECT_EQ(Written(), exact + more);
}

TEST_F(RedirectedConsoleTest, ConsolePrintfCutsAt10204) {
  const std::string text(20000, 'z');
  // Only the first 10204 characters of the formatted text are written; the rest is dropped.
  CurrentConsole().ConsolePrintf("%s", text.c_str());
  EXPECT_EQ(Written(), std::string(10204, 'z'));
}

TEST_F(RedirectedConsoleTest, NoKeyboardNeverBlocks) {
  EXPECT_FALSE(CurrentConsole().KeyPending());
  EXPECT_EQ(ReadKey(), 13);
  EXPECT_EQ(CurrentConsole().WaitForKey("More", 1), 13);
  EXPECT_EQ(PromptForKey(nullptr), 13);
  EXPECT_EQ(CurrentConsole().WaitForKeyTimed(99), 0);
  EXPECT_EQ(CurrentConsole().WaitForKeyTimed(250), 0);
  // Every read returns 13 and both timed waits return 0 without waiting; all that is written is
  // "More" and two line breaks.
  EXPECT_EQ(Written(), "More\n\n");
}

// Output that cannot be delivered is never success: the run ends with the
// reason on standard error and exit code 4, whichever write met the
// failure (the raw write, the buffered text, a text larger than the
// buffer).
TEST(RedirectedConsoleFailure, FailedWriteEndsRunWithCodeFour) {
  // The "threadsafe" style runs each death test in a fresh run of the test binary instead of a
  // bare fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Write {
    const char* name;
    void (*write)();
  };
  const Write writes[] = {
      {"SafeWriteFile", [] { CurrentConsole().SafeWriteFile("lost"); }},
      {"flushed text",
       [] {
         CurrentConsole().Write("lost", 4);
         StdoutFlush();
       }},
      {"large text",
       [] {
         const std::string large(256 * 1024, 'x');
         CurrentConsole().Write(large.data(), large.size());
       }},
  };
  for (const Write& write : writes) {
    EXPECT_EXIT(
        {
          int pipeFds[2];
          if (pipe(pipeFds) != 0) std::_Exit(99);
          close(pipeFds[0]);
          signal(SIGPIPE, SIG_IGN);
          RedirectedConsole console(OutputFile::FromNative(pipeFds[1]), nullptr);
          ScopedConsole scope(console);
          write.write();
          std::_Exit(0);  // not reached when the failure ends the run
        },
        testing::ExitedWithCode(4), "^Error: Cannot write output: Broken pipe\n$")
        << write.name;
  }
}

TEST(RedirectedConsoleFailure, NoStandardOutputMeansNoHandle) {
  RedirectedConsole console(OutputFile::FromNative(987), nullptr);
  ScopedConsole scope(console);
  // Attach gives no handle here, and asking again does not change that.
  EXPECT_EQ(CurrentConsole().Attach(), nullptr);
  EXPECT_EQ(CurrentConsole().Attach(), nullptr);
  testing::internal::CaptureStderr();
  // The failed write returns false and leaves "SafeWriteFile:Error:2" on standard error.
  EXPECT_FALSE(CurrentConsole().SafeWriteFile("x"));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("SafeWriteFile:Error:2"),
            std::string::npos);
}

}  // namespace
}  // namespace tintrove
