/*
 * Tests ScanCommandLine by building an argv from strings, scanning it into a fresh RunSettings and
 * checking three things: the returned ScanOutcome, the settings that changed and the arguments
 * kept as positional inputs. ScanArguments is the common path for most tests. Table-driven tests
 * pair each switch or value with a predicate or an expected problem line, and the refused cases
 * check the scanner's message word for word. One test creates real files with TempFolder, to show
 * that an argument shaped like a switch is taken as an input when it names something on disk.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "app/argv_builder.h"
#include "support/temp_folder.h"

namespace tintrove {
namespace {

using testing::ArgvBuilder;
using testing::TempFolder;

// One scan's result: the outcome, the settings as the scanner left them, and the positional
// arguments copied out as owned strings.
struct Scan {
  ScanOutcome outcome;
  RunSettings settings;
  std::vector<std::string> positional;
};

// Runs one scan with no problem string. ArgvBuilder supplies argv[0] itself, so the given strings
// start at argv[1].
Scan ScanArguments(std::vector<std::string> arguments) {
  ArgvBuilder args(std::move(arguments));
  Scan scan;
  scan.outcome = ScanCommandLine(args.argc(), args.argv(), scan.settings);
  // positionalArgs holds const char* pointers; copying them into strings here keeps the returned
  // Scan independent of args, which is destroyed when the function returns.
  for (const char* argument : scan.settings.positionalArgs) scan.positional.emplace_back(argument);
  return scan;
}

// Goes through unsigned char so that bytes above 127 never reach toupper as negative values, which
// would be undefined.
std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// A switch as written in its canonical form, with a predicate that is true only when that switch's
// effect is present in the settings.
struct SwitchCase {
  const char* name;
  std::function<bool(const RunSettings&)> acted;
};

// Each switch, with what it changes from the defaults.
const std::vector<SwitchCase>& SwitchCases() {
  // Built once on first call. "/echo" must set both echoMode and continuous, and "/fix" and
  // "/fix2" differ only in the fixMode value they leave.
  static const std::vector<SwitchCase> cases = {
      {"/NP", [](const RunSettings& s) { return s.pauseAfter == 0; }},
      {"/NOCLS", [](const RunSettings& s) { return s.noClear == 1; }},
      {"/Q", [](const RunSettings& s) { return s.verbose == 0; }},
      {"/CRLF", [](const RunSettings& s) { return s.crlfAfter == 1; }},
      {"/noansi", [](const RunSettings& s) { return s.processAnsi == 0; }},
      {"/codes", [](const RunSettings& s) { return s.listCodes == 1; }},
      {"/step", [](const RunSettings& s) { return s.stepMode == 1; }},
      {"/text", [](const RunSettings& s) { return s.plainText == 1; }},
      {"/trace", [](const RunSettings& s) { return s.traceTitle == 1; }},
      {"/trans", [](const RunSettings& s) { return s.translateCodes == 1; }},
      {"/tardy", [](const RunSettings& s) { return s.pace == Pace::Tardy; }},
      {"/slow", [](const RunSettings& s) { return s.pace == Pace::Slow; }},
      {"/veryslow", [](const RunSettings& s) { return s.pace == Pace::VerySlow; }},
      {"/mono", [](const RunSettings& s) { return s.colour == 0; }},
      {"/echo", [](const RunSettings& s) { return s.echoMode == 1 && s.continuous == 1; }},
      {"/80", [](const RunSettings& s) { return s.wrapWidth == 80; }},
      {"/nocrlf", [](const RunSettings& s) { return s.stripCrLf == 1; }},
      {"/fix", [](const RunSettings& s) { return s.fixMode == 1; }},
      {"/fix2", [](const RunSettings& s) { return s.fixMode == 2; }},
      {"/slide", [](const RunSettings& s) { return s.slideshow == 1; }},
      {"/cont", [](const RunSettings& s) { return s.continuous == 1; }},
      {"/ICE", [](const RunSettings& s) { return s.iceColours == 1; }},
      {"/INFO", [](const RunSettings& s) { return s.infoMode == 1; }},
  };
  return cases;
}

// Each switch is tried in five spellings; for "/noansi" these are "/noansi", "/NOANSI", "/Noansi",
// "-noansi" and "-NOANSI".
TEST(ScanCommandLine, EverySwitchInAnyCaseAndWithDash) {
  const RunSettings defaults;
  for (const SwitchCase& c : SwitchCases()) {
    // The predicate must fail on the defaults, or a later pass would prove nothing.
    ASSERT_FALSE(c.acted(defaults)) << c.name;
    const std::string name = c.name;
    std::string mixed = Lower(name);
    // Index 1 is the first letter after the slash; the size check keeps a one-character name from
    // being indexed past its end.
    if (mixed.size() > 1) mixed[1] = static_cast<char>(std::toupper(mixed[1]));
    for (const std::string& form :
         {Lower(name), Upper(name), mixed, "-" + name.substr(1), "-" + Upper(name.substr(1))}) {
      const Scan scan = ScanArguments({"art.ans", form});
      EXPECT_EQ(scan.outcome, ScanOutcome::Run) << form;
      EXPECT_TRUE(c.acted(scan.settings)) << form;
      // A recognised switch is never kept as an input; only the file name is left.
      EXPECT_EQ(scan.positional, std::vector<std::string>{"art.ans"}) << form;
    }
  }
}

// "/DEBUG" and "-debug" must scan as known switches rather than unknown ones; the test spot-checks
// two settings against the defaults.
TEST(ScanCommandLine, DebugIsAcceptedAndChangesNothing) {
  const Scan scan = ScanArguments({"art.ans", "/DEBUG", "-debug"});
  EXPECT_EQ(scan.outcome, ScanOutcome::Run);
  EXPECT_EQ(scan.positional, std::vector<std::string>{"art.ans"});
  const RunSettings defaults;
  EXPECT_EQ(scan.settings.verbose, defaults.verbose);
  EXPECT_EQ(scan.settings.pauseAfter, defaults.pauseAfter);
}

struct OutcomeCase {
  std::vector<std::string> arguments;
  ScanOutcome outcome;
};

// The accepted help spellings are exact. "//H" with any tail is help, but "--H", "/help", "-help",
// "/?!" and "--HELP" are unknown switches, and "--version" has its own outcome.
TEST(ScanCommandLine, HelpForms) {
  const OutcomeCase cases[] = {
      {{"/?"}, ScanOutcome::Help},
      {{"-?"}, ScanOutcome::Help},
      {{"/h"}, ScanOutcome::Help},
      {{"/H"}, ScanOutcome::Help},
      {{"-h"}, ScanOutcome::Help},
      {{"//H"}, ScanOutcome::Help},
      {{"//Hanything"}, ScanOutcome::Help},
      {{"--H"}, ScanOutcome::UnknownSwitch},
      {{"--help"}, ScanOutcome::Help},
      {{"--version"}, ScanOutcome::Version},
      {{"//h"}, ScanOutcome::Help},
      {{"/help"}, ScanOutcome::UnknownSwitch},
      {{"-help"}, ScanOutcome::UnknownSwitch},
      {{"/?!"}, ScanOutcome::UnknownSwitch},
      {{"--HELP"}, ScanOutcome::UnknownSwitch},
  };
  for (const OutcomeCase& c : cases) {
    EXPECT_EQ(ScanArguments(c.arguments).outcome, c.outcome) << c.arguments[0];
  }
}

TEST(ScanCommandLine, NothingAfterHelpIsLookedAt) {
  // Scanning stops at "/?": "/mono" before it already took effect (colour 0), while "/NP" after it
  // did not (pauseAfter stays 1) and "a" and "b" are never collected.
  const Scan scan = ScanArguments({"/mono", "/?", "/NP", "a", "b"});
  EXPECT_EQ(scan.outcome, ScanOutcome::Help);
  EXPECT_EQ(scan.settings.colour, 0);
  EXPECT_EQ(scan.settings.pauseAfter, 1);
  EXPECT_TRUE(scan.positional.empty());
}

// A shell expands "*.ans" before the program starts: every name is an
// input, in order, however many there are.
TEST(ScanCommandLine, EveryPositionalArgumentIsAnInput) {
  std::vector<std::string> many;
  // 25 names, f0 to f24, must come back in the same order with none dropped.
  for (int index = 0; index < 25; ++index) many.push_back("f" + std::to_string(index));
  const Scan manyScan = ScanArguments(many);
  EXPECT_EQ(manyScan.outcome, ScanOutcome::Run);
  EXPECT_EQ(manyScan.positional, many);

  std::vector<std::string> manyThenHelp = many;
  manyThenHelp.push_back("/?");
  // A help switch after many inputs still turns the whole run into help.
  EXPECT_EQ(ScanArguments(manyThenHelp).outcome, ScanOutcome::Help);

  // An empty argument is a positional argument too.
  EXPECT_EQ(ScanArguments({""}).positional, std::vector<std::string>{""});
}

// The number after "/width" is the switch's, in either order; a word after
// it is left as an input and the width is 0.
TEST(ScanCommandLine, WidthTakesItsNumber) {
  // "/width" takes the number that follows it, and that number is never kept as an input.
  const Scan after = ScanArguments({"art.ans", "/width", "100"});
  EXPECT_EQ(after.settings.wrapWidth, 100);
  EXPECT_EQ(after.positional, (std::vector<std::string>{"art.ans"}));

  const Scan before = ScanArguments({"/width", "100", "art.ans"});
  EXPECT_EQ(before.settings.wrapWidth, 100);
  EXPECT_EQ(before.positional, (std::vector<std::string>{"art.ans"}));

  // A leading '+' is accepted, so "+7" gives a width of 7.
  const Scan signedNumber = ScanArguments({"/width", "+7", "art.ans"});
  EXPECT_EQ(signedNumber.settings.wrapWidth, 7);
  EXPECT_EQ(signedNumber.positional, (std::vector<std::string>{"art.ans"}));

  // "-5" is taken as the switch's value and gives width 0; it is neither an input nor a switch.
  const Scan negative = ScanArguments({"art.ans", "/width", "-5"});
  EXPECT_EQ(negative.settings.wrapWidth, 0);
  EXPECT_EQ(negative.positional, std::vector<std::string>{"art.ans"});

  // "/WIDTH" with nothing after it leaves the 80 that "/80" already set.
  const Scan last = ScanArguments({"art.ans", "/80", "/WIDTH"});
  EXPECT_EQ(last.settings.wrapWidth, 80);

  // A word is not taken as the width: "wide" stays an input and the width ends at 0.
  const Scan word = ScanArguments({"art.ans", "/width", "wide"});
  EXPECT_EQ(word.settings.wrapWidth, 0);
  EXPECT_EQ(word.positional, (std::vector<std::string>{"art.ans", "wide"}));
}

// Unlike "/width", "/COLS" takes the argument after it as its own, so the
// number is never taken for a file, before or after the file's name.
TEST(ScanCommandLine, ColsConsumesItsNumber) {
  // Each case gives the arguments, the expected canvasColumns and the expected inputs.
  const struct {
    std::vector<std::string> arguments;
    std::int32_t canvas;
    std::vector<std::string> positional;
  } cases[] = {
      {{"/COLS", "100", "art.ans"}, 100, {"art.ans"}},
      {{"art.ans", "/cols", "100"}, 100, {"art.ans"}},
      {{"art.ans", "-Cols", "132", "more.ans"}, 132, {"art.ans", "more.ans"}},
      {{"art.ans", "/COLS", "0"}, 0, {"art.ans"}},
      {{"art.ans", "/COLS", "+90"}, 90, {"art.ans"}},
      {{"art.ans", "/COLS", "-5"}, 0, {"art.ans"}},
      {{"art.ans", "/COLS=120"}, 120, {"art.ans"}},
      {{"/COLS", "100", "/COLS", "120", "art.ans"}, 120, {"art.ans"}},
  };
  // Cases include "-Cols" between two files, the "=120" form, and two "/COLS" switches, where the
  // later value 120 wins.
  for (const auto& c : cases) {
    std::string line;
    // The joined command line labels any failure with the case that produced it.
    for (const std::string& argument : c.arguments) line += argument + " ";
    SCOPED_TRACE(line);
    const Scan scan = ScanArguments(c.arguments);
    EXPECT_EQ(scan.outcome, ScanOutcome::Run);
    EXPECT_EQ(scan.settings.canvasColumns, c.canvas);
    EXPECT_EQ(scan.positional, c.positional);
  }
}

// The switches with a value take the next argument whatever it looks like,
// or the text after '='; a value missing or unusable ends the scan with the
// line that says what the switch takes.
TEST(ScanCommandLine, SwitchValues) {
  // Value switches that are accepted: the expected export format, the output path, and the inputs
  // left over.
  const struct {
    std::vector<std::string> arguments;
    ExportFormat format;
    std::string output;
    std::vector<std::string> positional;
  } taken[] = {
      {{"art.ans", "/EXPORT", "utf8"}, ExportFormat::Utf8, "", {"art.ans"}},
      {{"/export=HTML", "art.ans"}, ExportFormat::Html, "", {"art.ans"}},
      {{"-export", "png", "art.ans"}, ExportFormat::Png, "", {"art.ans"}},
      {{"/EXPORT", "utf8", "/OUTPUT", "-", "art.ans"}, ExportFormat::Utf8, "-", {"art.ans"}},
      {{"/OUTPUT", "/tmp/out/", "a.ans"}, ExportFormat::None, "/tmp/out/", {"a.ans"}},
      {{"/OUTPUT=/NP", "a.ans"}, ExportFormat::None, "/NP", {"a.ans"}},
      {{"/OUTPUT", "/NP", "a.ans"}, ExportFormat::None, "/NP", {"a.ans"}},
  };
  for (const auto& c : taken) {
    SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1]);
    const Scan scan = ScanArguments(c.arguments);
    EXPECT_EQ(scan.outcome, ScanOutcome::Run);
    EXPECT_EQ(scan.settings.exportFormat, c.format);
    EXPECT_EQ(scan.settings.outputPath, c.output);
    EXPECT_EQ(scan.positional, c.positional);
    // Checked for every case. It matters for the "/NP" values, which only fill outputPath and
    // never act as the pause switch.
    EXPECT_EQ(scan.settings.pauseAfter, 1);  // "/NP" as a value does not act
  }
  // "/TYPE" keeps the last value given, in the case it was typed: "PCB" and then "avt" leave
  // "avt".
  const Scan types = ScanArguments({"/TYPE", "PCB", "a.pcb", "/type=avt", "b.avt"});
  EXPECT_EQ(types.settings.artType, "avt");  // the last one given
  EXPECT_EQ(types.positional, (std::vector<std::string>{"a.pcb", "b.avt"}));
  const Scan fonts = ScanArguments({"a.ans", "/FONTURL", "https://x/f.woff", "/EMBEDFONT=f.ttf"});
  EXPECT_EQ(fonts.settings.fontUrl, "https://x/f.woff");
  EXPECT_EQ(fonts.settings.embedFontPath, "f.ttf");
  // The default is 4 seconds, and 0 is a valid value.
  EXPECT_EQ(ScanArguments({"a.ans", "/SLIDE", "/DELAY", "10"}).settings.slideSeconds, 10);
  EXPECT_EQ(ScanArguments({"/delay=0", "a.ans"}).settings.slideSeconds, 0);
  EXPECT_EQ(ScanArguments({"a.ans"}).settings.slideSeconds, 4);
  EXPECT_EQ(ScanArguments({"a.ans", "/BAUD", "9600"}).settings.baud, 9600);
  // Baud and pace are independent: "/SLOW" after "/baud=50" keeps the baud and sets the pace.
  EXPECT_EQ(ScanArguments({"/baud=50", "a.ans", "/SLOW"}).settings.baud, 50);
  EXPECT_EQ(ScanArguments({"/baud=50", "a.ans", "/SLOW"}).settings.pace, Pace::Slow);
  EXPECT_EQ(ScanArguments({"a.ans"}).settings.baud, 0);
  // "/DEPTH" consumes "256", so only "a.ans" is an input, and "/vga" is a separate switch.
  const Scan depth = ScanArguments({"/DEPTH", "256", "a.ans", "/vga"});
  EXPECT_EQ(depth.settings.colourDepth, 256);
  EXPECT_EQ(depth.settings.vgaColours, 1);
  EXPECT_EQ(depth.positional, (std::vector<std::string>{"a.ans"}));
  // "24bit" maps to 24, while a bare "24" is refused below. An absent depth stays 0.
  EXPECT_EQ(ScanArguments({"a.ans", "/depth=24bit"}).settings.colourDepth, 24);
  EXPECT_EQ(ScanArguments({"a.ans"}).settings.colourDepth, 0);

  // Each refused case ends with BadValue and one exact line. It quotes the rejected value, or says
  // "none was given" when the switch is the last argument.
  const struct {
    std::vector<std::string> arguments;
    std::string problem;
  } refused[] = {
      {{"art.ans", "/COLS", "abc"},
       "tintrove: /COLS takes a number of columns (0 for the whole window), not \"abc\""},
      {{"art.ans", "/COLS", "/NP"},
       "tintrove: /COLS takes a number of columns (0 for the whole window), not \"/NP\""},
      {{"art.ans", "/COLS"},
       "tintrove: /COLS takes a number of columns (0 for the whole window); none was given"},
      {{"art.ans", "/EXPORT", "gif"}, "tintrove: /EXPORT takes utf8, html or png, not \"gif\""},
      {{"/EXPORT=", "art.ans"}, "tintrove: /EXPORT takes utf8, html or png, not \"\""},
      {{"art.ans", "/EXPORT", "g\x1b[2Jif"},
       "tintrove: /EXPORT takes utf8, html or png, not \"g[2Jif\""},
      {{"art.ans", "/OUTPUT"},
       "tintrove: /OUTPUT takes a file, a folder, or - for standard output; none was given"},
      {{"a.ans", "/TYPE", "ansi"},
       "tintrove: /TYPE takes ans, pcb, avt, bin, xb, adf, idf or tnd, not \"ansi\""},
      {{"a.ans", "/TYPE"},
       "tintrove: /TYPE takes ans, pcb, avt, bin, xb, adf, idf or tnd; none was given"},
      {{"/FONTURL=", "a.ans"},
       "tintrove: /FONTURL takes the address of a code page 437 web font, not \"\""},
      {{"a.ans", "/DELAY", "-1"},
       "tintrove: /DELAY takes the seconds a picture, 0 to 3600, not \"-1\""},
      {{"a.ans", "/DELAY", "3601"},
       "tintrove: /DELAY takes the seconds a picture, 0 to 3600, not \"3601\""},
      {{"a.ans", "/DELAY", "2.5"},
       "tintrove: /DELAY takes the seconds a picture, 0 to 3600, not \"2.5\""},
      {{"a.ans", "/BAUD", "0"}, "tintrove: /BAUD takes bits a second, 50 to 10000000, not \"0\""},
      {{"a.ans", "/BAUD", "49"}, "tintrove: /BAUD takes bits a second, 50 to 10000000, not \"49\""},
      {{"a.ans", "/BAUD", "10000001"},
       "tintrove: /BAUD takes bits a second, 50 to 10000000, not \"10000001\""},
      {{"a.ans", "/BAUD=9k6"}, "tintrove: /BAUD takes bits a second, 50 to 10000000, not \"9k6\""},
      {{"a.ans", "/BAUD"}, "tintrove: /BAUD takes bits a second, 50 to 10000000; none was given"},
      {{"a.ans", "/DEPTH", "24"}, "tintrove: /DEPTH takes 16, 256, 24BIT or AUTO, not \"24\""},
      {{"a.ans", "/DEPTH"}, "tintrove: /DEPTH takes 16, 256, 24BIT or AUTO; none was given"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.problem);
    // Calls ScanCommandLine directly, because the problem string is only filled through its fourth
    // parameter, which ScanArguments does not pass.
    ArgvBuilder args(c.arguments);
    RunSettings settings;
    std::string problem;
    EXPECT_EQ(ScanCommandLine(args.argc(), args.argv(), settings, &problem), ScanOutcome::BadValue);
    EXPECT_EQ(problem, c.problem);
  }
}

TEST(ScanCommandLine, DashIsRewrittenInPlace) {
  // argv[0] is the builder's own entry, so argv()[1] is "-mono". The scan rewrites the dash form
  // to "/mono" in the caller's array.
  ArgvBuilder args({"-mono", "art.ans"});
  RunSettings settings;
  ScanCommandLine(args.argc(), args.argv(), settings);
  EXPECT_STREQ(args.argv()[1], "/mono");
}

// An argument like a switch that matches none is an input when it names
// one (as typed, with ".ans" added, or as a pattern that matches), and
// otherwise a mistyped switch that ends the run with its line.
TEST(ScanCommandLine, SwitchLikeArgumentIsInputOrUnknownSwitch) {
  // The folder and file exist only for the test's lifetime, so the "input" cases can name real
  // paths.
  const TempFolder temp;
  const std::string picture = temp.Write("pic.ans", "x");
  const std::string folder = temp / "";
  struct Case {
    std::string argument;
    bool input;
  };
  // Existing files, a name that exists once ".ans" is added, a matching pattern and the folder
  // itself are inputs. A missing name, a pattern with no match and "/NPP" (close to "/NP") are
  // unknown switches.
  const Case cases[] = {
      {picture, true},          {temp / "pic", true},  // ".ans" added
      {temp / "PIC.ANS", true},                        // found as the walk finds it, ignoring case
      {temp / "*.ans", true},                          // a quoted pattern that matches
      {folder, true},           {temp / "none.ans", false}, {temp / "*.xyz", false},
      {"/unknown", false},      {"-unknown", false},        {"/NPP", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    std::string problem;
    // A valid switch comes first, so the outcome depends only on the argument under test.
    ArgvBuilder args({"/NP", c.argument});
    RunSettings settings;
    const ScanOutcome outcome = ScanCommandLine(args.argc(), args.argv(), settings, &problem);
    if (c.input) {
      EXPECT_EQ(outcome, ScanOutcome::Run);
      ASSERT_EQ(settings.positionalArgs.size(), 1u);
      // An argument taken as an input is kept exactly as given.
      EXPECT_EQ(std::string(settings.positionalArgs[0]), c.argument);
    } else {
      EXPECT_EQ(outcome, ScanOutcome::UnknownSwitch);
      // The line repeats the argument as typed, so "-unknown" is reported with its dash rather
      // than rewritten.
      EXPECT_EQ(problem, "Unknown switch: " + c.argument);
    }
  }
}

// "/WIDTH"'s number is its own even when it looks like a switch.
TEST(ScanCommandLine, WidthNumberIsNoUnknownSwitch) {
  // "-5" is consumed as the width's value, so it is not reported as an unknown switch and not kept
  // as an input.
  const Scan scan = ScanArguments({"/width", "-5", "art.ans"});
  EXPECT_EQ(scan.outcome, ScanOutcome::Run);
  EXPECT_EQ(scan.positional, (std::vector<std::string>{"art.ans"}));
}

// The line names the argument as typed, without its control characters.
TEST(ScanCommandLine, UnknownSwitchLineIsMadeSafe) {
  std::string problem;
  // The argument mixes printable text with escape and other control bytes, and some of these span
  // several bytes.
  ArgvBuilder args({"-x\x1b]0;t\a\xc2\x9bq\xe2\x80\xaez"});
  RunSettings settings;
  EXPECT_EQ(ScanCommandLine(args.argc(), args.argv(), settings, &problem),
            ScanOutcome::UnknownSwitch);
  // Only the printable characters of the argument survive in the reported line.
  EXPECT_EQ(problem, "Unknown switch: -x]0;tqz");
}

// The strongest request wins whatever the order: tardy beats slow, slow beats very slow, and fix
// mode 1 beats 2. "/fix2" alone gives 2, but with "/fix" on either side it gives 1.
TEST(ScanCommandLine, RequestsAddUpWhateverTheOrder) {
  struct RequestCase {
    std::vector<std::string> arguments;
    std::int32_t fixMode;
    Pace pace;
  };
  const RequestCase cases[] = {
      {{"a", "/slow", "/tardy"}, 0, Pace::Tardy},   {{"a", "/tardy", "/slow"}, 0, Pace::Tardy},
      {{"a", "/veryslow", "/slow"}, 0, Pace::Slow}, {{"a", "/fix2", "/fix"}, 1, Pace::Full},
      {{"a", "/fix", "/fix2"}, 1, Pace::Full},      {{"a", "/fix2"}, 2, Pace::Full},
  };
  for (const RequestCase& c : cases) {
    const Scan scan = ScanArguments(c.arguments);
    EXPECT_EQ(scan.settings.fixMode, c.fixMode) << c.arguments[1];
    EXPECT_EQ(scan.settings.pace, c.pace) << c.arguments[1];
  }
}

// "--" ends the switches, so that files named like switches can be shown;
// a lone "-" is standard input, never a switch.
TEST(ScanCommandLine, DoubleDashEndsTheSwitches) {
  // "/NP" before "--" acts (pauseAfter 0). Everything after "--" is an input in order, including a
  // second "--", a second "/NP" and "-".
  const Scan ended = ScanArguments({"/NP", "--", "-x.ans", "/NP", "--", "-"});
  EXPECT_EQ(ended.settings.pauseAfter, 0);
  EXPECT_EQ(ended.positional, (std::vector<std::string>{"-x.ans", "/NP", "--", "-"}));
}

// On every system: a lone "-" is standard input, never a switch.
TEST(ScanCommandLine, DashIsAnInput) {
  // A "-" input does not end switch scanning: the following "-np" still sets pauseAfter to 0.
  const Scan dash = ScanArguments({"-", "-np"});
  EXPECT_EQ(dash.positional, std::vector<std::string>{"-"});
  EXPECT_EQ(dash.settings.pauseAfter, 0);
}

}  // namespace
}  // namespace tintrove
