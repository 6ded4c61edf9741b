// Art piped in, longer than what is read whole: drawn as it comes, the
// SAUCE trailer at its end never drawn and its record still used for
// /INFO; the same bytes as the file gives. The reader is also fed through
// a pipe in pieces to check the held-back trailer at every cut.
#include "app/piped_input.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/pty_run.h"
#include "support/run_without_terminal.h"
#include "support/temp_folder.h"

namespace tintrove {
namespace {

using testing::TempFolder;
using testing_support::ProgramLaunch;
using testing_support::ProgramOutput;
using testing_support::RunWithoutTerminal;

// A SAUCE record (with a one-line comment block) titled `title`.
std::string SauceTrailer(const std::string& title, std::size_t fileSize) {
  std::string comment = "COMNT" + std::string(64, ' ');
  comment.replace(5, 7, "comment");
  std::string record(128, ' ');
  record.replace(0, 7, "SAUCE00");
  record.replace(7, title.size(), title);
  record.replace(90, 4, std::string(reinterpret_cast<const char*>(&fileSize), 4));
  record[94] = 1;   // character data
  record[95] = 1;   // ANSi
  record[104] = 1;  // one comment line
  for (int i = 96; i < 104; ++i) record[i] = 0;
  for (int i = 105; i < 128; ++i) record[i] = 0;
  return "\x1a" + comment + record;
}

// Picture bytes of `size`: coloured text lines, no 0x1A.
std::string Picture(std::size_t size) {
  std::string picture;
  for (int line = 0; picture.size() < size; ++line) {
    picture += "\x1b[1;" + std::to_string(31 + line % 7) + "mLine " + std::to_string(line) + "\r\n";
  }
  picture.resize(size);
  return picture;
}

class PipedInputTest : public ::testing::Test {
 protected:
  ProgramOutput Run(std::vector<std::string> arguments, const std::string& input) {
    ProgramLaunch launch;
    launch.program = TINTROVE_PROGRAM;
    launch.arguments = std::move(arguments);
    launch.environment = {"XDG_CONFIG_HOME=" + (temp / "xdg")};
    launch.standardInputFile = input;
    launch.timeoutMilliseconds = 60000;
    return RunWithoutTerminal(launch);
  }
  TempFolder temp;
};

TEST_F(PipedInputTest, LongInputDrawsAsItsFileDoesWithoutTrailer) {
  const std::string picture = Picture(3 * kWholePipedBytes + 12345);
  const std::string art =
      temp.Write("long.ans", picture + SauceTrailer("Piped Title", picture.size()));
  const ProgramOutput fromFile = Run({art, "/NP"}, "");
  const ProgramOutput fromPipe = Run({"-", "/NP"}, art);
  ASSERT_EQ(fromPipe.exitCode, 0) << fromPipe.err;
  ASSERT_EQ(fromFile.exitCode, 0) << fromFile.err;
  // Redirected, the text goes out without the sequences: every line.
  EXPECT_NE(fromPipe.out.find("Line 0\r\n"), std::string::npos);
  EXPECT_EQ(fromPipe.out.size(), fromFile.out.size());
  EXPECT_TRUE(fromPipe.out == fromFile.out) << "the piped picture differs from its file's";
  EXPECT_EQ(fromPipe.out.find("SAUCE00"), std::string::npos);
  EXPECT_EQ(fromPipe.out.find("COMNT"), std::string::npos);

  const ProgramOutput info = Run({"-", "/INFO"}, art);
  ASSERT_EQ(info.exitCode, 0) << info.err;
  EXPECT_NE(info.out.find("Piped Title"), std::string::npos) << info.out;
}

// The reader over a real pipe written in odd pieces: whatever the cuts,
// the bytes given out are the picture and nothing of the trailer, and the
// record is found at the end.
TEST(PipedInputReader, GivesPictureHoldsBackTrailerAtEveryCut) {
  const std::string picture = Picture(kWholePipedBytes + 54321);
  const std::string whole = picture + SauceTrailer("Cut", picture.size());
  for (const std::size_t piece : {std::size_t{1} << 10, std::size_t{65537}, std::size_t{700000}}) {
    SCOPED_TRACE(piece);
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const int savedInput = dup(STDIN_FILENO);
    ASSERT_GE(savedInput, 0);
    ASSERT_EQ(dup2(pipeFds[0], STDIN_FILENO), STDIN_FILENO);
    close(pipeFds[0]);
    std::string given;
    std::optional<SauceRecord> record;
    {
      // The writer runs beside the reader, as a program piping in does.
      const int writeFd = pipeFds[1];
      std::thread writer([&] {
        for (std::size_t at = 0; at < whole.size(); at += piece) {
          const std::size_t length = std::min(piece, whole.size() - at);
          std::size_t done = 0;
          while (done < length) {
            const ssize_t wrote = write(writeFd, whole.data() + at + done, length - done);
            if (wrote <= 0) break;
            done += static_cast<std::size_t>(wrote);
          }
        }
        close(writeFd);
      });
      PipedInput input(nullptr);
      ASSERT_EQ(input.ReadHead(), PipedInput::Start::Streamed);
      char block[4096];
      for (std::size_t got; (got = input.Read(block, sizeof block)) > 0;) given.append(block, got);
      writer.join();
      record = input.Record();
      EXPECT_EQ(input.BytesSoFar(), whole.size());
    }
    ASSERT_EQ(dup2(savedInput, STDIN_FILENO), STDIN_FILENO);
    close(savedInput);
    // The 0x1A in front of the trailer ends the picture; it is not drawn
    // (the renderer's picture end stops there), but the reader gives it.
    EXPECT_EQ(given.size(), picture.size() + 1);
    EXPECT_TRUE(given == picture + "\x1a");
    ASSERT_TRUE(record.has_value());
  }
}

// Input that keeps the program waiting (a pipe from a program that sends
// nothing yet): ESC or q typed meanwhile ends the walk at once.
TEST_F(PipedInputTest, EscapeOrQEndsTheWaitForPipedInput) {
  const std::string fifo = temp / "input.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  for (const char* key : {"\x1b", "q"}) {
    SCOPED_TRACE(key[0] == 'q' ? "q" : "ESC");
    testing_support::PtyRunOptions options;
    options.program = TINTROVE_PROGRAM;
    options.arguments = {"-"};
    options.environment = {"XDG_CONFIG_HOME=" + (temp / "xdg"), "TERM=xterm"};
    options.standardInputFile = fifo;
    options.steps = {{"", 300, key}};
    options.timeoutMilliseconds = 20000;
    const testing_support::PtyRunResult run = testing_support::RunInPty(options);
    ASSERT_FALSE(run.timedOut) << "the wait for piped input did not look at the keyboard";
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(run.exitCode, 0);
  }
}

}  // namespace
}  // namespace tintrove
