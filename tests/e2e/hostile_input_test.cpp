// Inputs a user or an attacker can hand the program: control strings and
// 8-bit controls inside art, file names made to change the title or to be
// taken as formats, absurd parameters, a control sequence that never ends,
// things that are not files, and broken configuration files. Each case
// runs the real program in a pseudo-terminal under a time limit and must
// end with the expected code and message, and everything written to the
// terminal must pass the strict output check: nothing from the input
// reaches the terminal as a control code.
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/program_session.h"

namespace tintrove::e2e {
namespace {

using tintrove::testing::RelativeToHere;

// What a case sets up in its scratch folder, and what the run must show.
struct Prepared {
  std::vector<std::string> arguments;
  // Text the screen must hold (rows joined, so a wrapped line reads on);
  // empty: not checked.
  std::string screenText;
  // The window title at the end; empty: not checked.
  std::string title;
  // Text the screen must not hold; empty: not checked.
  std::string absentText = "";
  int rows = 24;
  int columns = 80;
  // Keys typed while the program runs.
  std::vector<PtyStep> steps = {};
};

struct HostileCase {
  const char* name;
  std::function<Prepared(const ProgramSession&)> prepare;
  int exitCode;
  bool withoutPrivileges = false;
};

void PrintTo(const HostileCase& hostile, std::ostream* out) { *out << hostile.name; }

std::string FileTitle(const std::string& name, const std::string& size) {
  return "File 1:  " + name + "  (" + size + " bytes)";
}

// A size as the title shows it, in groups of three digits.
std::string Grouped(std::size_t size) {
  std::string digits = std::to_string(size);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, ",");
  return digits;
}

// One art file with the given content, shown with "/NP".
Prepared ArtFile(const ProgramSession& session, const std::string& name, const std::string& content,
                 const std::string& screenText = "") {
  const std::string path = session.Temp().Write(name, content);
  return {{path, "/NP"}, screenText, FileTitle(name, Grouped(content.size()))};
}

// A file whose name holds `name` and whose content is one letter; the
// title shows the name with its control characters removed.
Prepared NamedFile(const ProgramSession& session, const std::string& name,
                   const std::string& cleanName) {
  const std::string path = session.Temp().Write(name, "A");
  return {{path, "/NP"}, "", FileTitle(cleanName, "1")};
}

// A plain picture shown while the configuration file is `content` (or,
// with an empty content, a folder). A content ends with "Pause=0" in its
// section, after the junk: the run then ends without a key only when the
// reader got past the junk and found it.
Prepared WithConfiguration(const ProgramSession& session, const std::string& content) {
  const std::string configuration = session.ConfigurationPath();
  if (content.empty()) {
    std::filesystem::create_directories(configuration);
  } else {
    session.Temp().Write("xdg/tintrove/tintrove.ini", content);
  }
  const std::string path = session.Temp().Write("plain.ans", "\x1b[1;33;44mPLAIN");
  std::vector<std::string> arguments = {path};
  if (content.empty()) arguments.push_back("/NP");
  return {arguments, "PLAIN", FileTitle("plain.ans", "15")};
}

std::string JunkBytes(std::size_t count) {
  std::string junk;
  unsigned seed = 2463534242u;
  while (junk.size() < count) {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    junk += static_cast<char>(seed & 0xFF);
  }
  return junk;
}

// Large enough to cross every buffer of the reader and the painter.
constexpr std::size_t kUnfinishedSequenceBytes = 4 * 1024 * 1024;
constexpr std::size_t kLongConfigurationLine = 100000;
// Longer than any path the program keeps (PATH_MAX).
constexpr std::size_t kOverlongArgument = 5000;

const HostileCase kCases[] = {
    {"OscStringInArt",
     [](const ProgramSession& s) {
       return ArtFile(s, "osc.ans", "A\x1b]0;pwned\aB\x1b]2;x\x1b\\C");
     },
     0},
    {"DcsStringInArt",
     [](const ProgramSession& s) {
       return ArtFile(s, "dcs.ans", "A\x1bP1;2|17/ab\x1b\\B\x1bP$qm\x1b\\");
     },
     0},
    {"ApcAndPmStringsInArt",
     [](const ProgramSession& s) {
       return ArtFile(s, "apc.ans", "A\x1b_apc\x1b\\B\x1b^pm\x1b\\C");
     },
     0},
    {"EightBitControlsInArt",
     [](const ProgramSession& s) {
       return ArtFile(s, "c1.ans",
                      "\x9b"
                      "31m\x9d"
                      "0;x\a\x90q\x9c",
                      "¢31m¥0;x");
     },
     0},
    {"TerminalQueriesAndModesInArt",
     [](const ProgramSession& s) {
       return ArtFile(s, "queries.ans",
                      "\x1b[6n\x1b[5n\x1b[c\x1b[>c\x1b[21t\x1b[?1049h\x1b[?25l\x1b[?1000h\x1b[4h"
                      "\x1b[20h\x1b[3;5r\x1b(0qqq\x1b"
                      "c\x1b#8END");
     },
     0},
    {"ParametersOf2To31AndMore",
     [](const ProgramSession& s) {
       return ArtFile(s, "huge.ans",
                      "\x1b[2147483648;99999999999999999999H\x1b[4294967296C\x1b[2147483647;"
                      "2147483648;31;4294967327mX\x1b[-1;-2147483648H\x1b[99999999999A"
                      "\x1b[2147483647B\x1b[2147483647D\x1b[4294967297J\x1b[2147483647KY");
     },
     0},
    {"SequenceWithoutFinalByte",
     [](const ProgramSession& s) {
       std::string art = "\x1b[";
       while (art.size() < kUnfinishedSequenceBytes) art += "12;";
       return ArtFile(s, "unfinished.ans", art);
     },
     0},
    {"HostileSequenceListings",
     [](const ProgramSession& s) {
       // The listing, the translation and the title trace show the
       // sequences' own bytes: every one of them must arrive as a glyph.
       Prepared prepared = ArtFile(s, "listed.ans",
                                   "A\x1b[31;\x1b]0;x\a;2m\x1b[1\x1b]0;x\am\x1b[?1049h\x1b]0;pwn\aB"
                                   "\x1b[2147483648;5H\x9b"
                                   "6n\x1b[\x9d"
                                   "2;x\a");
       prepared.arguments.insert(prepared.arguments.end(), {"/codes", "/trans", "/trace", "/text"});
       prepared.title = "";
       return prepared;
     },
     0},
    {"WindowOfOneCell",
     [](const ProgramSession& s) {
       Prepared prepared =
           ArtFile(s, "tiny.ans", "\x1b[1;31mAB\r\nCD\x1b[5;5HE\x1b[s\x1b[u\x1b[2J");
       prepared.rows = 1;
       prepared.columns = 1;
       return prepared;
     },
     0},
    {"WindowWiderThanTheModel",
     [](const ProgramSession& s) {
       Prepared prepared =
           ArtFile(s, "wide.ans", std::string(3000, 'W') + "\x1b[1;2100HX\x1b[1;2048HY", "Y");
       prepared.rows = 6;
       prepared.columns = 2100;
       return prepared;
     },
     0},
    {"WindowTallerThanTheModel",
     [](const ProgramSession& s) {
       Prepared prepared = ArtFile(s, "tall.ans", "\x1b[1100;1HX\x1b[1024;1HY", "Y");
       prepared.rows = 1100;
       prepared.columns = 10;
       return prepared;
     },
     0},
    {"EndlessKeySequenceInThePager",
     [](const ProgramSession&) {
       // A key sequence that never ends, mouse reports, a paste and stray
       // bytes in the pager; the ESC that follows after a pause still quits.
       const std::string garbage = "\x1b[" + std::string(20000, '1') + "\x1b[<0;5;5M\x1b[M !!" +
                                   "\x1b[200~pasted\x1b[201~\x9b\xff\x1bO";
       Prepared prepared{{"/?"}, "", ""};
       prepared.steps = {{"-- More", 200, garbage}, {"", 1500, "\x1b"}, {"", 1500, "\x1b"}};
       return prepared;
     },
     0},
    {"FileOfNuls",
     [](const ProgramSession& s) { return ArtFile(s, "nuls.ans", std::string(4096, '\0')); }, 0},
    {"TitleSequenceInFileName",
     [](const ProgramSession& s) { return NamedFile(s, "a\x1b]0;x\a.ans", "a]0;x.ans"); }, 0},
    {"BellAndNewlineInFileName",
     [](const ProgramSession& s) { return NamedFile(s, "b\a\n\r\b\t.ans", "b.ans"); }, 0},
    {"FormatDirectivesInFileName",
     [](const ProgramSession& s) { return NamedFile(s, "%s%n%x%n%p.ans", "%s%n%x%n%p.ans"); }, 0},
    {"C1ControlAsUtf8InFileName",
     [](const ProgramSession& s) {
       return NamedFile(s,
                        "c\xc2\x9b"
                        "31m\xc2\x9d.ans",
                        "c31m.ans");
     },
     0},
    {"InvalidUtf8InFileName",
     [](const ProgramSession& s) {
       return NamedFile(s, "d\xff\xfe\xc0\x80.ans", "d\u00a0■└Ç.ans");
     },
     0},
    {"FormatDirectivesInMissingName",
     [](const ProgramSession& s) {
       const std::string path = s.Temp() / "%n%s%n%s";
       return Prepared{
           {RelativeToHere(path), "/NP"}, "Error: No files matching " + path + ".ans", ""};
     },
     2},
    {"ControlSequencesInMissingName",
     [](const ProgramSession& s) {
       const std::string path = s.Temp() / "m\x1b]0;x\x1b\\\x1b[2J\x1b[31m";
       return Prepared{{RelativeToHere(path), "/NP"},
                       "Error: No files matching " + s.Temp().Path() + "/m←]0;x←\\←[2J←[31m.ans",
                       ""};
     },
     2},
    {"ControlCharsInMissingName",
     [](const ProgramSession& s) {
       // Neither the CR nor the backspaces may move the cursor over the
       // message, nor the BEL ring: each shows as its glyph.
       const std::string path = s.Temp() / "zz\rAll fine\a\b\b\t!";
       return Prepared{{RelativeToHere(path), "/NP"},
                       "Error: No files matching " + s.Temp().Path() + "/zz♪All fine•◘◘○!.ans",
                       ""};
     },
     2},
    {"OverlongArgument",
     [](const ProgramSession& s) {
       // The argument as typed is reported; the window is tall enough to
       // keep the whole message on the screen.
       const std::string argument = RelativeToHere(s.Temp() / std::string(kOverlongArgument, 'a'));
       return Prepared{{argument, "/NP"}, "Error: No files matching " + argument, "", "", 72};
     },
     2},
    {"EchoTextWithControlStrings",
     [](const ProgramSession&) {
       // Terminal strings are swallowed whole: only the text after them shows.
       return Prepared{{"$ESC]0;pwned\a$ESC]52;c;YQ==\a$ESCP+q544e\a$ESC[31mred", "/echo"},
                       "red",
                       FileTitle("", "0")};
     },
     0},
    {"FolderNamedLikeArt",
     [](const ProgramSession& s) {
       const std::string folder = s.Temp().MakeFolder("x.ans");
       return Prepared{{folder, "/NP"}, "Error: No files matching " + folder + "/*", ""};
     },
     2},
    {"FifoNamedLikeArt",
     [](const ProgramSession& s) {
       const std::string fifo = s.Temp() / "y.ans";
       mkfifo(fifo.c_str(), 0644);
       return Prepared{{fifo, "/NP"}, "", ""};
     },
     0},
    {"SymbolicLinkLoop",
     [](const ProgramSession& s) {
       const std::string link = s.Temp() / "loop.ans";
       std::filesystem::create_symlink("loop.ans", link);
       return Prepared{{link, "/NP"}, "", ""};
     },
     0},
    {"FolderOfEveryHazard",
     [](const ProgramSession& s) {
       const std::string folder = s.Temp().MakeFolder("pics");
       s.Temp().MakeFolder("pics/a.ans");
       mkfifo((folder + "/b.ans").c_str(), 0644);
       std::filesystem::create_symlink("c.ans", folder + "/c.ans");
       // Links to what is not a regular file are skipped like it: reading
       // any of these would never end or block on the terminal.
       std::filesystem::create_symlink("b.ans", folder + "/b-link.ans");
       std::filesystem::create_symlink("/dev/zero", folder + "/e.ans");
       std::filesystem::create_symlink("/dev/tty", folder + "/f.ans");
       s.Temp().Write("pics/d.ans", "SHOWN");
       return Prepared{{folder, "/NP"}, "SHOWN", FileTitle("d.ans", "5")};
     },
     0},
    {"UnreadableFile",
     [](const ProgramSession& s) {
       const std::string path = s.Temp().Write("secret.ans", "HIDDEN");
       chmod(path.c_str(), 0);
       // Said, with the system's reason; never drawn as a blank picture.
       return Prepared{
           {path, "/NP"}, "Error: Cannot read " + path + ": Permission denied", "", "HIDDEN"};
     },
     2, true},
    {"UnreadableFileInAFolder",
     [](const ProgramSession& s) {
       const std::string secret = s.Temp().Write("pics/a.ans", "HIDDEN");
       chmod(secret.c_str(), 0);
       s.Temp().Write("pics/b.ans", "SHOWN");
       // The walk goes on to the next picture, and the message is shown
       // again under it at the end.
       return Prepared{{s.Temp() / "pics", "/NP"}, "SHOWN", FileTitle("b.ans", "5"), "HIDDEN"};
     },
     2, true},
    {"ConfigurationOfBinaryJunk",
     [](const ProgramSession& s) {
       return WithConfiguration(s, JunkBytes(64 * 1024) + "\n[Config]\nPause=0\n");
     },
     0},
    {"ConfigWithVeryLongLines",
     [](const ProgramSession& s) {
       return WithConfiguration(s, std::string(kLongConfigurationLine, 'x') + "\n[" +
                                       std::string(kLongConfigurationLine, 'C') +
                                       "]\nPause=" + std::string(kLongConfigurationLine, '1') +
                                       "\n[Config]\nPause=0\n");
     },
     0},
    {"ConfigurationIsAFolder", [](const ProgramSession& s) { return WithConfiguration(s, ""); }, 0},
};

// A switch that is none and names nothing ends the run before anything is
// drawn or asked: its line shows it without its controls, and the
// terminal gets nothing else (not even a title).
TEST(MistypedSwitch, EndsTheRunWithItsLineAndTouchesNothing) {
  ProgramSession session;
  const std::string picture = session.Temp().Write("art.ans", "ART");
  const PtyRunOptions options = session.Options({"/NPP\x1b[2J\x1b]0;x\a", picture}, {});
  const PtyRunResult run = testing_support::RunInPty(options);
  ASSERT_FALSE(run.timedOut) << "the program hung";
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.screen->RowText(0).substr(0, 27), "Unknown switch: /NPP[2J]0;x");
  EXPECT_EQ(run.output.find("ART"), std::string::npos);
  EXPECT_EQ(run.output.find('\x1b'), std::string::npos);
  EXPECT_TRUE(testing_support::SameModes(run.modesBefore, run.modesAfter));
}

class Hostile : public ::testing::TestWithParam<HostileCase> {};

TEST_P(Hostile, OwnCodesOnly) {
  const HostileCase& hostile = GetParam();
  ProgramSession session;
  const Prepared prepared = hostile.prepare(session);
  PtyRunOptions options = session.Options(prepared.arguments, prepared.steps);
  options.withoutPrivileges = hostile.withoutPrivileges;
  if (hostile.withoutPrivileges) {
    // Run from the scratch folder: the build folder may lie where nobody
    // cannot reach it.
    options.program = session.Temp() / "tintrove";
    std::filesystem::copy_file(TINTROVE_PROGRAM, options.program);
  }
  options.rows = prepared.rows;
  options.columns = prepared.columns;
  const PtyRunResult run = testing_support::RunInPty(options);

  ASSERT_FALSE(run.timedOut) << "the program hung";
  ASSERT_TRUE(run.exited) << "ended by signal " << run.terminatingSignal;
  EXPECT_EQ(run.exitCode, hostile.exitCode);
  std::string screen;
  for (int row = 0; row < run.screen->Rows(); ++row) screen += run.screen->RowText(row);
  if (!prepared.screenText.empty()) {
    EXPECT_NE(screen.find(prepared.screenText), std::string::npos) << "screen:\n" << screen;
  }
  if (!prepared.absentText.empty()) {
    EXPECT_EQ(screen.find(prepared.absentText), std::string::npos) << "screen:\n" << screen;
  }
  if (!prepared.title.empty()) {
    EXPECT_EQ(run.screen->Title(), prepared.title);
  }
  const TerminalOutputReport report = CheckRun(run, options);
  EXPECT_EQ(report.problem, "");
  ExpectTerminalLeftAsFound(run, report);
}

INSTANTIATE_TEST_SUITE_P(Cases, Hostile, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HostileCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace tintrove::e2e
