// The places where the program meets the terminal, the shell and the file
// system, under the conditions that broke them: a pager that saves and
// restores the terminal's modes while the program starts, a terminal left
// non-blocking, output stopped (Ctrl+S, a stalled link) when a signal
// comes, a configuration file that is a FIFO or a device, terminal replies
// that come late, type-ahead, outputs that cannot be written, modes changed
// under the program (bg and fg), a scroll region left by another program,
// a terminal that takes no control sequences, and a resize during a pause.
// Every run is bounded by a time limit: a hang fails the test.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/memory_console_rendering.h"
#include "e2e/program_session.h"

namespace tintrove::e2e {
namespace {

using testing_support::RunInPty;
using testing_support::SameModes;

// A run that has not ended by then hangs; each case is far quicker.
constexpr int kStressTimeoutMilliseconds = 10000;

std::string Program() { return TINTROVE_PROGRAM; }
std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// A painting of about a megabyte on the terminal: every cell in a colour
// of its own, so that every cell costs a colour change.
std::string LargePainting() {
  std::string art;
  for (int row = 0; row < 1500; ++row) {
    for (int column = 0; column < 79; ++column) {
      art += "\x1b[" + std::to_string(30 + (row + column) % 8) + ";" +
             std::to_string(40 + (row + 3 * column) % 8) + "m" +
             static_cast<char>('A' + (row + column) % 26);
    }
    art += "\r\n";
  }
  return art + "\x1b[0mEND";
}

// -- 1. The keyboard goes with the screen ----------------------------------

// "tintrove ... | less": the reader starts with the program, waits for its
// first byte, saves the terminal's modes, takes the terminal for itself
// (raw, no echo), reads to the end and puts back what it saved. Had the
// program changed the modes at start, the reader would save and later
// restore the program's mode: no echo for the shell. Nothing is typed: a
// program that waits for a key behind the pager hangs.
struct PagerCase {
  const char* name;
  bool picture;  // a picture with its pause, or the help
};

void PrintTo(const PagerCase& c, std::ostream* out) { *out << c.name; }

class BehindAPager : public ::testing::TestWithParam<PagerCase> {};

TEST_P(BehindAPager, LeavesModesToPagerNeverWaits) {
  ProgramSession session;
  const std::string art = session.Temp().Write("art.ans", "\x1b[1;33mPICTURE\r\n");
  const std::string arguments = GetParam().picture ? Quoted(art) : "/?";
  PtyRunOptions options = session.Options({});
  options.program = "/bin/sh";
  options.arguments = {
      "-c", Quoted(Program()) + " " + arguments +
                " | { head -c 1 >/dev/null; saved=$(stty -g </dev/tty); stty raw -echo </dev/tty;"
                " cat >/dev/null; stty \"$saved\" </dev/tty; }; echo ENDED"};
  options.timeoutMilliseconds = kStressTimeoutMilliseconds;
  const PtyRunResult run = RunInPty(options);
  ASSERT_FALSE(run.timedOut) << "the program waited for a key behind the pager";
  EXPECT_NE(run.output.find("ENDED"), std::string::npos) << run.output;
  EXPECT_TRUE(SameModes(run.modesBefore, run.modesAfter)) << "the terminal was left without echo";
}

INSTANTIATE_TEST_SUITE_P(Cases, BehindAPager,
                         ::testing::Values(PagerCase{"Picture", true}, PagerCase{"Help", false}),
                         [](const ::testing::TestParamInfo<PagerCase>& info) {
                           return std::string(info.param.name);
                         });

// -- 2. Writes complete on a non-blocking terminal --------------------------

// The terminal's open file is non-blocking and its output is held for a
// moment, so that writes meet EAGAIN: every byte still gets there, the
// way-out sequence included.
TEST(NonBlockingTerminal, GetsTheWholePaintingAndTheWayOut) {
  ProgramSession session;
  const std::string art = session.Temp().Write("large.ans", LargePainting());
  PtyRunOptions options = session.Options({art, "/NP"});
  options.nonBlocking = true;
  options.timeoutMilliseconds = kRunTimeoutMilliseconds;
  options.outputStopped = true;
  PtyStep release;
  release.delayMilliseconds = 300;
  release.flow = TCOON;
  options.steps = {release};
  const PtyRunResult run = RunInPty(options);
  ASSERT_FALSE(run.timedOut);
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.exitCode, 0);
  const TerminalOutputReport report = CheckRun(run, options);
  EXPECT_EQ(report.problem, "");
  ExpectTerminalLeftAsFound(run, report);
  EXPECT_NE(run.output.find("END"), std::string::npos) << "the painting did not arrive whole";
}

// -- 3. Signals end the process whatever the output is doing ----------------

struct BlockedCase {
  const char* name;
  bool stalledLink;  // the terminal stops reading, or Ctrl+S (tcflow)
  int signal;
};

void PrintTo(const BlockedCase& c, std::ostream* out) { *out << c.name; }

class BlockedOutput : public ::testing::TestWithParam<BlockedCase> {};

TEST_P(BlockedOutput, EndsAtOnce) {
  const BlockedCase& c = GetParam();
  ProgramSession session;
  const std::string art = session.Temp().Write("large.ans", LargePainting());
  PtyRunOptions options = session.Options({art, "/NP"});
  options.timeoutMilliseconds = kStressTimeoutMilliseconds;
  PtyStep block;  // from the start
  if (c.stalledLink) {
    block.stopReading = true;
  } else {
    options.outputStopped = true;
  }
  PtyStep signal;
  signal.delayMilliseconds = 500;  // the program is blocked in a write by then
  signal.signal = c.signal;
  options.steps = {block, signal};
  const PtyRunResult run = RunInPty(options);
  ASSERT_FALSE(run.timedOut) << "the signal did not end the program";
  EXPECT_LT(run.signalToEndMilliseconds, 2000);
  if (run.exited) {
    EXPECT_EQ(run.exitCode, 128 + c.signal);
  } else {
    EXPECT_EQ(run.terminatingSignal, c.signal);
  }
  EXPECT_TRUE(SameModes(run.modesBefore, run.modesAfter)) << "keyboard modes not restored";
}

INSTANTIATE_TEST_SUITE_P(Cases, BlockedOutput,
                         ::testing::Values(BlockedCase{"CtrlSThenTerminate", false, SIGTERM},
                                           BlockedCase{"CtrlSThenHangUp", false, SIGHUP},
                                           BlockedCase{"CtrlSThenCtrlBackslash", false, SIGQUIT},
                                           BlockedCase{"CtrlSThenCtrlC", false, SIGINT},
                                           BlockedCase{"StalledThenTerminate", true, SIGTERM},
                                           BlockedCase{"StalledThenHangUp", true, SIGHUP},
                                           BlockedCase{"StalledThenCtrlBackslash", true, SIGQUIT}),
                         [](const ::testing::TestParamInfo<BlockedCase>& info) {
                           return std::string(info.param.name);
                         });

// -- 4. The configuration file is read as an art file is ---------------------

struct ConfigurationCase {
  const char* name;
  // Puts something in the configuration file's place.
  void (*make)(const std::string& path);
};

void PrintTo(const ConfigurationCase& c, std::ostream* out) { *out << c.name; }

class ConfigInPlace : public ::testing::TestWithParam<ConfigurationCase> {};

TEST_P(ConfigInPlace, IsMissingNeverHangs) {
  ProgramSession session;
  const std::string configuration = session.ConfigurationPath();
  std::filesystem::create_directories(std::filesystem::path(configuration).parent_path());
  GetParam().make(configuration);
  const std::string art = session.Temp().Write("art.ans", "\x1b[1;32mDRAWN\r\n");
  PtyRunOptions options = session.Options({art, "/NP"});
  options.timeoutMilliseconds = kStressTimeoutMilliseconds;
  const PtyRunResult run = RunInPty(options);
  ASSERT_FALSE(run.timedOut) << "the program hung on its configuration file";
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.output.find("DRAWN"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigInPlace,
    ::testing::Values(
        ConfigurationCase{"Fifo", [](const std::string& path) { mkfifo(path.c_str(), 0600); }},
        ConfigurationCase{"DevZero",
                          [](const std::string& path) { symlink("/dev/zero", path.c_str()); }},
        ConfigurationCase{"DevUrandom",
                          [](const std::string& path) { symlink("/dev/urandom", path.c_str()); }},
        ConfigurationCase{"LinkToAFifo",
                          [](const std::string& path) {
                            const std::string fifo = path + ".fifo";
                            mkfifo(fifo.c_str(), 0600);
                            symlink(fifo.c_str(), path.c_str());
                          }},
        // 8 GiB of nothing (a sparse file): one bounded read, not nine scans.
        ConfigurationCase{"HugeSparseFile",
                          [](const std::string& path) {
                            const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                            if (fd < 0) return;
                            const bool sized = ftruncate(fd, 8LL << 30) == 0;
                            close(fd);
                            ASSERT_TRUE(sized);
                          }}),
    [](const ::testing::TestParamInfo<ConfigurationCase>& info) {
      return std::string(info.param.name);
    });

// -- 5. Replies are never keys ----------------------------------------------

// The timeouts of every poll, ppoll, select and sleep in a strace log, in
// milliseconds.
std::vector<long> WaitTimeouts(const std::string& log) {
  std::vector<long> timeouts;
  static const std::regex pollCall(R"(\bpoll\(.*\], \d+, (-?\d+)\))");
  static const std::regex timespecCall(
      R"(\b(?:ppoll|pselect6|nanosleep|clock_nanosleep)\(.*\{tv_sec=(\d+), tv_nsec=(\d+)\})");
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    if (std::regex_search(line, match, pollCall)) {
      timeouts.push_back(std::stol(match[1]));
    } else if (std::regex_search(line, match, timespecCall)) {
      timeouts.push_back(std::stol(match[1]) * 1000 + std::stol(match[2]) / 1000000);
    }
  }
  return timeouts;
}

// A terminal that never answers the cursor question: echo mode asks once,
// and no wait of the run (read off its system calls, not a clock) is
// longer than a tenth of a second; a run of /NOCLS over two pictures asks
// once too.
TEST(SilentTerminal, IsAskedOnceAndNeverWaitedForLong) {
  const std::string strace = "/usr/bin/strace";
  if (access(strace.c_str(), X_OK) != 0) GTEST_SKIP() << "strace is not installed";
  // A container may forbid tracing (ptrace): nothing can be read off then.
  if (std::system((strace + " -qq -o /dev/null /bin/true >/dev/null 2>&1").c_str()) != 0) {
    GTEST_SKIP() << "strace cannot trace here";
  }
  ProgramSession session;
  const std::string art = session.Temp().Write("art.ans", "ART\r\n");
  const std::string log = session.Temp() / "strace.log";
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
  };
  const std::vector<Case> cases = {
      {"echo", {"$ESC[1;32m OK $ESC[m", "/echo"}},
      {"nocls", {art, art, "/NOCLS", "/NP"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PtyRunOptions options = session.Options(c.arguments);
    options.arguments.insert(
        options.arguments.begin(),
        {"-f", "-qq", "-o", log, "-e", "trace=poll,ppoll,select,pselect6,nanosleep,clock_nanosleep",
         options.program});
    options.program = strace;
    // A sanitizer build's leak check cannot run under strace's ptrace and
    // would end the run with 1; the rest of its checks still run.
    options.environment.push_back("ASAN_OPTIONS=detect_leaks=0");
    options.answerQueries = false;
    options.timeoutMilliseconds = kStressTimeoutMilliseconds;
    const PtyRunResult run = RunInPty(options);
    ASSERT_FALSE(run.timedOut);
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.exitCode, 0);
    std::size_t questions = 0;
    for (std::size_t at = run.output.find("\x1b[6n"); at != std::string::npos;
         at = run.output.find("\x1b[6n", at + 1)) {
      ++questions;
    }
    EXPECT_EQ(questions, 1u);
    std::ifstream file(log);
    const std::string calls((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    const std::vector<long> timeouts = WaitTimeouts(calls);
    EXPECT_FALSE(timeouts.empty()) << calls;
    for (const long timeout : timeouts) EXPECT_LE(timeout, 100) << calls;
    EXPECT_TRUE(SameModes(run.modesBefore, run.modesAfter));
  }
}

class LateCursorReport : public ::testing::TestWithParam<int> {};

INSTANTIATE_TEST_SUITE_P(Delays, LateCursorReport, ::testing::Values(500, 1000),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "After" + std::to_string(info.param) + "ms";
                         });

// The answer comes during the first pause of a run that asked (/NOCLS): it
// is dropped, not taken for F3, and the pause waits on for a real key.
TEST_P(LateCursorReport, DoesNotEndThePause) {
  ProgramSession session;
  const std::string art = session.Temp().Write("art.ans", "PAUSED\r\n");
  constexpr int kKeyAfterMilliseconds = 2500;
  PtyRunOptions options =
      session.Options({art, "/NOCLS"}, {PtyStep{"", kKeyAfterMilliseconds, "x"}});
  options.answerDelayMilliseconds = GetParam();
  options.timeoutMilliseconds = kStressTimeoutMilliseconds;
  const PtyRunResult run = RunInPty(options);
  ASSERT_FALSE(run.timedOut);
  ASSERT_TRUE(run.exited);
  EXPECT_GE(run.endMilliseconds, kKeyAfterMilliseconds) << "the answer ended the pause";
  EXPECT_EQ(run.inputLeft, "");
}

// -- 6. Type-ahead is kept ---------------------------------------------------

// Whether this system lets a program put bytes into its terminal's input.
bool SystemGivesBackTypeAhead() {
  std::ifstream setting("/proc/sys/dev/tty/legacy_tiocsti");
  int allowed = 1;
  if (setting >> allowed) return allowed != 0;
  return true;
}

// "ls -l" typed while echo mode waits for the terminal's answer: the
// program reads it with the answer, and gives it back to the terminal for
// the shell.
TEST(TypeAhead, TypedDuringEchoModeReachesTheShell) {
  if (!SystemGivesBackTypeAhead()) {
    GTEST_SKIP() << "dev.tty.legacy_tiocsti=0: type-ahead during echo mode is lost here";
  }
  ProgramSession session;
  PtyRunOptions options =
      session.Options({"$ESC[1;32m OK $ESC[m", "/echo"}, {PtyStep{"\x1b[6n", 0, "ls -l"}});
  options.answerDelayMilliseconds = 50;  // the typing comes first
  options.timeoutMilliseconds = kStressTimeoutMilliseconds;
  const PtyRunResult run = RunInPty(options);
  ASSERT_FALSE(run.timedOut);
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.inputLeft, "ls -l");
}

// Where the system refuses to give typed input back, the user is told how
// many bytes were lost, on standard error, and never what they were.
TEST(TypeAhead, RefusedGiveBackIsReportedWithoutTheBytes) {
  // A system without seccomp filters cannot make the refusal.
  if (std::system((std::string(REFUSE_TIOCSTI) + " /bin/true >/dev/null 2>&1").c_str()) != 0) {
    GTEST_SKIP() << "no seccomp filter can be loaded here";
  }
  ProgramSession session;
  PtyRunOptions options =
      session.Options({"$ESC[1;32m OK $ESC[m", "/echo"}, {PtyStep{"\x1b[6n", 0, "secret"}});
  options.arguments.insert(options.arguments.begin(), options.program);
  options.program = REFUSE_TIOCSTI;
  options.answerDelayMilliseconds = 50;  // the typing comes first
  options.timeoutMilliseconds = kStressTimeoutMilliseconds;
  const PtyRunResult run = RunInPty(options);
  ASSERT_FALSE(run.timedOut);
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.inputLeft, "");
  EXPECT_NE(run.output.find("tintrove: 6 typed bytes could not be given back"), std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find("secret"), std::string::npos);
}

// -- 7. Output that cannot be written is an error ---------------------------

struct UnwritableCase {
  const char* name;
  std::string redirection;
  bool echo;
  const char* reason;
};

void PrintTo(const UnwritableCase& c, std::ostream* out) { *out << c.name; }

class Unwritable : public ::testing::TestWithParam<UnwritableCase> {};

TEST_P(Unwritable, EndsWithCodeFourAndReason) {
  const UnwritableCase& c = GetParam();
  ProgramSession session;
  const std::string art = session.Temp().Write("art.ans", "\x1b[1;33mLOST\r\n");
  PtyRunOptions options = session.Options({});
  options.program = "/bin/sh";
  const std::string arguments = c.echo ? "'$ESC[1mx' /echo" : Quoted(art) + " /NP";
  options.arguments = {
      "-c", Quoted(Program()) + " " + arguments + " " + c.redirection + "; echo \"CODE $?\""};
  options.timeoutMilliseconds = kStressTimeoutMilliseconds;
  const PtyRunResult run = RunInPty(options);
  ASSERT_FALSE(run.timedOut);
  EXPECT_NE(run.output.find(std::string("Error: Cannot write output: ") + c.reason),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("CODE 4"), std::string::npos) << run.output;
  EXPECT_TRUE(SameModes(run.modesBefore, run.modesAfter));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Unwritable,
    ::testing::Values(UnwritableCase{"FullDisk", "> /dev/full", false, "No space left on device"},
                      UnwritableCase{"FullDiskEcho", "> /dev/full", true,
                                     "No space left on device"},
                      UnwritableCase{"ClosedOutput", ">&-", false, "Bad file descriptor"}),
    [](const ::testing::TestParamInfo<UnwritableCase>& info) {
      return std::string(info.param.name);
    });

// -- 8. The keyboard mode is checked at every key wait ----------------------

// Ctrl+Z, bg, fg: the shell puts its own modes (echo, lines) on the
// terminal and hands it back without a SIGCONT to a job already running.
// The pause takes the keyboard mode back: one key, no Enter, ends it.
TEST(ModesChangedUnderThePause, AreTakenBackForTheNextKey) {
  ProgramSession session;
  const std::string art = session.Temp().Write("art.ans", "PAUSED\r\n");
  PtyStep shellModes;
  shellModes.waitFor = "PAUSED";
  shellModes.delayMilliseconds = 300;
  shellModes.restoreStartModes = true;
  PtyStep key;
  key.delayMilliseconds = 300;
  key.keys = "x";
  PtyRunOptions options = session.Options({art}, {shellModes, key});
  options.timeoutMilliseconds = kStressTimeoutMilliseconds;
  const PtyRunResult run = RunInPty(options);
  ASSERT_FALSE(run.timedOut) << "the key was not taken without Enter";
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(SameModes(run.modesBefore, run.modesAfter));
}

// -- 9. A clean stage -----------------------------------------------------------

// What an earlier program left: a scroll region (apt's progress bar), with
// origin mode, with insert mode. The picture lands where the model has it.
struct StageCase {
  const char* name;
  std::string left;
};

void PrintTo(const StageCase& c, std::ostream* out) { *out << c.name; }

class LeftBehind : public ::testing::TestWithParam<StageCase> {};

TEST_P(LeftBehind, DoesNotMovePicture) {
  const std::string path = std::string(TINTROVE_SOURCE_DIR) + "/examples/02-colours.ans";
  ProgramSession session;
  PtyRunOptions options = session.Options({path, "/NP"});
  options.columns = 80;
  options.rows = 25;
  options.initialScreen = GetParam().left;
  options.timeoutMilliseconds = kStressTimeoutMilliseconds;
  const PtyRunResult run = RunInPty(options);
  ASSERT_FALSE(run.timedOut);
  ASSERT_TRUE(run.exited);
  int exitCode = -1;
  const auto model = RenderOnMemoryConsole({path, "/NP"}, options.columns, options.rows, exitCode);
  ExpectTerminalShowsModel(*run.screen, *model);
  const TerminalOutputReport report = CheckRun(run, options);
  EXPECT_EQ(report.problem, "");
  EXPECT_EQ(report.stagesSet, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, LeftBehind,
                         ::testing::Values(StageCase{"ScrollRegion", "\x1b[1;20r"},
                                           StageCase{"ScrollRegionLow", "\x1b[5;25r\x1b[25;1H"},
                                           StageCase{"OriginMode", "\x1b[5;20r\x1b[?6h"},
                                           StageCase{"InsertMode", "\x1b[4h"}),
                         [](const ::testing::TestParamInfo<StageCase>& info) {
                           return std::string(info.param.name);
                         });

// -- 11. A terminal that takes no control sequences -------------------------

// TERM=dumb, or no TERM at all: no control sequence reaches it, and every
// byte of the art shows as its glyph (SO, ENQ, FF and 0x9B included).
class TextOnlyTerminal : public ::testing::TestWithParam<bool> {};

TEST_P(TextOnlyTerminal, GetsGlyphsAndNoSequence) {
  ProgramSession session;
  const std::string art =
      session.Temp().Write("art.ans", "\x1b[1;31mA\x0e\x05\x0c\x9b\x1b[2J\x1b[5CB\r\n");
  PtyRunOptions options = session.Options({art, "/NP"});
  if (GetParam()) {
    options.environment.push_back("TERM=dumb");
  } else {
    options.replaceEnvironment = true;
    options.environment = {"XDG_CONFIG_HOME=" + (session.Temp() / "xdg"),
                           "HOME=" + (session.Temp() / "home")};
  }
  options.timeoutMilliseconds = kStressTimeoutMilliseconds;
  const PtyRunResult run = RunInPty(options);
  ASSERT_FALSE(run.timedOut);
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.exitCode, 0);
  for (const char byte : run.output) {
    const auto value = static_cast<unsigned char>(byte);
    const bool allowed = value >= 0x20 || value == '\r' || value == '\n' || value == '\a' ||
                         value == '\t' || value == '\b';
    EXPECT_TRUE(allowed && value != 0x7F) << "control byte " << static_cast<int>(value);
  }
  EXPECT_NE(run.output.find("A\u266B\u2663\u2640\u00A2B"), std::string::npos) << run.output;
  EXPECT_TRUE(SameModes(run.modesBefore, run.modesAfter));
}

INSTANTIATE_TEST_SUITE_P(Terms, TextOnlyTerminal, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Dumb" : "Unset");
                         });

// -- Resize during a wait -----------------------------------------------------

// The window shrinks during the pause: the terminal cuts its screen its own
// way (libvterm keeps the cursor's rows), the model keeps its top left as
// the console's screen query would show it, and the screen is repainted
// from the model at once, before any key. The program is then killed, so
// nothing after the wait can paint.
TEST(ResizeDuringThePause, RepaintsFromTheModelAtOnce) {
  ProgramSession session;
  std::string picture;
  for (int line = 1; line <= 20; ++line) {
    picture += "\x1b[1;3" + std::to_string(1 + line % 7) + "mLINE" + std::to_string(line) +
               " of the picture\r\n";
  }
  const std::string art = session.Temp().Write("lines.ans", picture);
  PtyStep resize;
  resize.waitFor = "LINE20";
  resize.delayMilliseconds = 300;
  resize.resizeColumns = 60;
  resize.resizeRows = 12;
  PtyStep kill;
  kill.delayMilliseconds = 600;
  kill.signal = SIGKILL;
  PtyRunOptions options = session.Options({art}, {resize, kill});
  options.columns = 80;
  options.rows = 24;
  options.timeoutMilliseconds = kStressTimeoutMilliseconds;
  const PtyRunResult run = RunInPty(options);
  ASSERT_FALSE(run.timedOut);
  for (int row = 0; row < 12; ++row) {
    const std::string line = "LINE" + std::to_string(row + 1) + " of the picture";
    EXPECT_EQ(run.screen->RowText(row).rfind(line, 0), 0u)
        << "row " << row << ": " << run.screen->RowText(row);
  }
}

// Narrowed and widened again during the pause, the window shows the whole
// canvas: the columns the narrow window cut off come back.
TEST(ResizeDuringThePause, NarrowedAndWidenedShowsAllOfIt) {
  ProgramSession session;
  std::string picture;
  for (int line = 1; line <= 10; ++line) {
    picture += "LEFT" + std::to_string(line) + "\x1b[60G\x1b[1;3" + std::to_string(1 + line % 7) +
               "mRIGHT" + std::to_string(line) + "\x1b[0m\r\n";
  }
  const std::string art = session.Temp().Write("wide.ans", picture);
  PtyStep narrow;
  narrow.waitFor = "RIGHT10";
  narrow.delayMilliseconds = 300;
  narrow.resizeColumns = 40;
  narrow.resizeRows = 24;
  PtyStep widen;
  widen.delayMilliseconds = 400;
  widen.resizeColumns = 80;
  widen.resizeRows = 24;
  PtyStep kill;
  kill.delayMilliseconds = 600;
  kill.signal = SIGKILL;
  PtyRunOptions options = session.Options({art}, {narrow, widen, kill});
  options.columns = 80;
  options.rows = 24;
  options.timeoutMilliseconds = kStressTimeoutMilliseconds;
  const PtyRunResult run = RunInPty(options);
  ASSERT_FALSE(run.timedOut);
  // Ten rows of the picture end at the screen's foot after the pause
  // prompt's line; find the first.
  int first = -1;
  for (int row = 0; row < run.screen->Rows() && first < 0; ++row) {
    if (run.screen->RowText(row).rfind("LEFT1 ", 0) == 0) first = row;
  }
  ASSERT_GE(first, 0) << "LEFT1 is not on the screen";
  for (int line = 1; line <= 10; ++line) {
    const std::string text = run.screen->RowText(first + line - 1);
    EXPECT_EQ(text.substr(59, 5 + std::to_string(line).size()), "RIGHT" + std::to_string(line))
        << "row of LEFT" << line << ": " << text;
  }
}

}  // namespace
}  // namespace tintrove::e2e
