// Runs the built program as a separate process, with no terminal and no
// keyboard, and checks what it writes to standard output and its exit code.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "help/help_text.h"
#include "support/run_without_terminal.h"
#include "support/temp_folder.h"

namespace tintrove {
namespace {

using testing::ReplaceAll;
using testing::TempFolder;
using testing_support::ProgramLaunch;
using testing_support::ProgramOutput;
using testing_support::RunWithoutTerminal;

constexpr const char* kUsage = ": use Tintrove /? for help\n";

// A folder {cur} with files of every kind the walk meets, and an empty
// configuration folder, so that no user configuration takes part.
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::permissions(temp.Path(), std::filesystem::perms::all &
                                                  ~std::filesystem::perms::others_write &
                                                  ~std::filesystem::perms::group_write);
    cur = temp.MakeFolder("cur");
    temp.MakeFolder("xdg");
    temp.Write("cur/a.ans", "Hello");
    temp.Write("cur/nul.ans", std::string("AB\0CD", 5));
    temp.Write("cur/-dash.ans", "dash");
    temp.Write("cur/sub.ans", "Pic\x1anotes after the end-of-file mark");
    temp.Write("cur/empty.ans", "");
    temp.Write("cur/wide.ans", "ABCDEF");
    temp.Write("cur/locked.ans", "SECRET");
    chmod((cur + "/locked.ans").c_str(), 0);
    temp.Write("cur/mix/a.ans", "A");
    temp.MakeFolder("cur/mix/sub.ans");
    ASSERT_EQ(mkfifo((cur + "/mix/fifo.ans").c_str(), 0644), 0);
    temp.Write("cur/mix/z.ans", "Z");
  }

  ProgramOutput Run(const std::vector<std::string>& args, const std::string& configFolder = "xdg",
                    bool withoutPrivileges = false) {
    ProgramLaunch launch;
    launch.program = withoutPrivileges ? ProgramNobodyCanRun() : TINTROVE_PROGRAM;
    launch.arguments = args;
    launch.folder = cur;
    launch.environment = {"PATH=/usr/bin:/bin", "HOME=" + temp.Path(),
                          "XDG_CONFIG_HOME=" + (temp / configFolder), "TERM=xterm", "LANG=C.UTF-8"};
    launch.replaceEnvironment = true;
    launch.withoutPrivileges = withoutPrivileges;
    launch.timeoutMilliseconds = 60000;
    return RunWithoutTerminal(launch);
  }

  // A copy of the program in the scratch folder: nobody cannot reach the
  // build folder of a clone in a home folder only its owner may enter.
  std::string ProgramNobodyCanRun() {
    const std::string copy = temp / "tintrove";
    std::filesystem::copy_file(TINTROVE_PROGRAM, copy,
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::permissions(
        copy, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                  std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                  std::filesystem::perms::others_exec);
    return copy;
  }

  std::string Expand(const std::string& text) const { return ReplaceAll(text, "{cur}", cur); }

  TempFolder temp;
  std::string cur;
};

struct ProcessCase {
  std::vector<std::string> args;
  std::string out;  // {cur} stands for the current folder
  int exitCode;
};

std::vector<std::string> ElevenFiles() {
  std::vector<std::string> files;
  for (int index = 0; index < 11; ++index) files.push_back("f" + std::to_string(index) + ".ans");
  return files;
}

std::string ElevenMissing() {
  std::string messages;
  for (int index = 0; index < 11; ++index) {
    messages += "Error: No files matching {cur}/f" + std::to_string(index) + ".ans\n";
  }
  return messages;
}

std::vector<std::string> With(std::vector<std::string> args, const std::string& extra) {
  args.push_back(extra);
  return args;
}

TEST_F(ProgramTest, ExitCodesAndMessages) {
  const std::string notSpecified = std::string("Error: File not specified ") + kUsage;
  const ProcessCase cases[] = {
      {{}, notSpecified, 1},
      {{"/Q"}, "", 1},
      // Every name is an input: each missing one gets its message, and the
      // code is that of the first failure.
      {ElevenFiles(), ElevenMissing(), 2},
      {With(ElevenFiles(), "/Q"), "", 2},
      {{"missing", "a.ans", "empty.ans", "/NP"},
       "Error: No files matching {cur}/missing.ans\nHello"
       "Error: File {cur}/empty.ans is empty\n",
       2},
      {{"empty.ans", "missing", "/NP"},
       "Error: File {cur}/empty.ans is empty\nError: No files matching {cur}/missing.ans\n",
       3},
      {{"/width", "2", "a.ans", "/NP"}, "\nHe\nll\no", 0},
      {{"/NP", "--", "-dash.ans"}, "dash", 0},
      // Standard input here is empty (not a terminal).
      {{"-", "/NP"}, "Error: File (standard input) is empty\n", 3},
      {{"missing"}, "Error: No files matching {cur}/missing.ans\n", 2},
      {{"missing", "/Q"}, "", 2},
      {{"zz*.ans"}, "Error: No files matching {cur}/zz*.ans\n", 2},
      {{"empty.ans"}, "Error: File {cur}/empty.ans is empty\n", 3},
      {{"empty", "-q"}, "", 3},
      {{"a.ans", "/NP"}, "Hello", 0},
      {{"a", "/NP"}, "Hello", 0},
      {{"{cur}/a.ans", "/NP"}, "Hello", 0},
      // A NUL is a blank cell, not the end of the picture; redirected
      // output keeps the byte. The picture ends at the first 0x1A.
      {{"nul.ans", "/NP"}, std::string("AB\0CD", 5), 0},
      {{"sub.ans", "/NP"}, "Pic", 0},
      {{"mix", "/NP"}, "AZ", 0},
      // ".", ".." and a folder among the matches get no line break.
      {{"mix/*", "/NP", "/CRLF"}, "A\nZ\n", 0},
      {{"a.ans", "/NP", "/width", "2"}, "\nHe\nll\no", 0},
      {{"--version"},
       "tintrove " TINTROVE_VERSION
       "\nPNG export font: IBM VGA 8x16 of the Ultimate Oldschool PC Font Pack (Px_IBM_VGA8), "
       "(c) 2015-2016 VileR, CC BY-SA 4.0\n",
       0},
  };
  for (const ProcessCase& c : cases) {
    std::vector<std::string> args;
    for (const std::string& arg : c.args) args.push_back(Expand(arg));
    const ProgramOutput result = Run(args);
    const std::string name = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_FALSE(result.timedOut) << name;
    EXPECT_EQ(result.exitCode, c.exitCode) << name;
    EXPECT_EQ(result.out, Expand(c.out)) << name;
    EXPECT_EQ(result.err, "") << name;
  }
}

TEST_F(ProgramTest, EchoModeExpandsEachMacro) {
  const ProcessCase cases[] = {
      {{"$ESC[1;33mHello$ESC[m\\r\\n", "/echo"}, "Hello\r\n", 0},
      {{"a\\nb", "/ECHO"}, "a\nb", 0},
      {{"a\\rb", "-echo"}, "a\rb", 0},
      {{"$esc[1m and \\t stay", "/echo"}, "$esc[1m and \\t stay", 0},
      {{"\\\\n", "/echo"}, "\\\n", 0},
      {{"$ESC$ESC[mX", "/echo", "/CRLF"}, "X\n", 0},
  };
  for (const ProcessCase& c : cases) {
    const ProgramOutput result = Run(c.args);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.args[0];
    EXPECT_EQ(result.out, c.out) << c.args[0];
  }
}

// A file that may not be read is said on standard error with the
// system's reason, the walk goes on, and the run ends with code 2.
TEST_F(ProgramTest, UnreadableFileIsSaidAndTheWalkGoesOn) {
  const ProgramOutput result = Run({"locked.ans", "a.ans", "/NP"}, "xdg", true);
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.out, "Hello");
  EXPECT_EQ(result.err, Expand("Error: Cannot read {cur}/locked.ans: Permission denied\n"));
  EXPECT_EQ(Run({"locked.ans", "/NP", "/Q"}, "xdg", true).err, "");
}

TEST_F(ProgramTest, FileOfTwoGibibytesIsRefusedWithCodeThree) {
  const std::string path = cur + "/big.ans";
  const int descriptor = open(path.c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(descriptor, 0);
  ASSERT_EQ(ftruncate(descriptor, off_t{1} << 31), 0);
  close(descriptor);
  const ProgramOutput result = Run({"big.ans", "/NP"});
  EXPECT_EQ(result.exitCode, 3);
  EXPECT_EQ(result.out, Expand("Error: File {cur}/big.ans is too large (2 GiB or more)\n"));
  EXPECT_EQ(Run({"big.ans", "/Q"}).out, "");
}

TEST_F(ProgramTest, HelpIsWrittenWholeWithoutPrompts) {
  std::string whole;
  for (const char* line : HelpLines) whole += std::string(line) + "\n";
  for (const char* form : {"/?", "-?", "/h", "//Hx", "--help"}) {
    const ProgramOutput result = Run({"a.ans", form, "/NP"});
    EXPECT_EQ(result.exitCode, 0) << form;
    EXPECT_EQ(result.out, whole) << form;
  }
}

TEST_F(ProgramTest, ConfigurationComesFromUserConfigFolder) {
  temp.Write("config/tintrove/tintrove.ini", "[Config]\nWidth=3\nPause=no\n");
  const ProgramOutput result = Run({"wide.ans"}, "config");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, "\nABC\nDEF");
  // The switches come after the file.
  EXPECT_EQ(Run({"wide.ans", "/80"}, "config").out, "\nABCDEF");
}

}  // namespace
}  // namespace tintrove
