#include "app/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "app/argv_builder.h"

namespace tintrove {
namespace {

using testing::ArgvBuilder;

struct Scan {
  ScanOutcome outcome;
  RunSettings settings;
  std::vector<std::string> positional;
};

Scan ScanArguments(std::vector<std::string> arguments) {
  ArgvBuilder args(std::move(arguments));
  Scan scan;
  scan.outcome = ScanCommandLine(args.argc(), args.argv(), scan.settings);
  for (const char* argument : scan.settings.positionalArgs) scan.positional.emplace_back(argument);
  return scan;
}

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

struct SwitchCase {
  const char* name;
  std::function<bool(const RunSettings&)> acted;
};

// Each switch, with what it changes from the defaults.
const std::vector<SwitchCase>& SwitchCases() {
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

TEST(ScanCommandLine, EverySwitchInAnyCaseAndWithDash) {
  const RunSettings defaults;
  for (const SwitchCase& c : SwitchCases()) {
    ASSERT_FALSE(c.acted(defaults)) << c.name;
    const std::string name = c.name;
    std::string mixed = Lower(name);
    if (mixed.size() > 1) mixed[1] = static_cast<char>(std::toupper(mixed[1]));
    for (const std::string& form :
         {Lower(name), Upper(name), mixed, "-" + name.substr(1), "-" + Upper(name.substr(1))}) {
      const Scan scan = ScanArguments({"art.ans", form});
      EXPECT_EQ(scan.outcome, ScanOutcome::Run) << form;
      EXPECT_TRUE(c.acted(scan.settings)) << form;
      EXPECT_EQ(scan.positional, std::vector<std::string>{"art.ans"}) << form;
    }
  }
}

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

TEST(ScanCommandLine, HelpForms) {
  const OutcomeCase cases[] = {
      {{"/?"}, ScanOutcome::Help},          {{"-?"}, ScanOutcome::Help},
      {{"/h"}, ScanOutcome::Help},          {{"/H"}, ScanOutcome::Help},
      {{"-h"}, ScanOutcome::Help},          {{"//H"}, ScanOutcome::Help},
      {{"//Hanything"}, ScanOutcome::Help}, {{"--H"}, ScanOutcome::Run},
      {{"--help"}, ScanOutcome::Help},      {{"--version"}, ScanOutcome::Version},
      {{"//h"}, ScanOutcome::Run},          {{"/help"}, ScanOutcome::Run},
      {{"-help"}, ScanOutcome::Run},        {{"/??"}, ScanOutcome::Run},
      {{"--HELP"}, ScanOutcome::Run},
  };
  for (const OutcomeCase& c : cases) {
    EXPECT_EQ(ScanArguments(c.arguments).outcome, c.outcome) << c.arguments[0];
  }
}

TEST(ScanCommandLine, NothingAfterHelpIsLookedAt) {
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
  for (int index = 0; index < 25; ++index) many.push_back("f" + std::to_string(index));
  const Scan manyScan = ScanArguments(many);
  EXPECT_EQ(manyScan.outcome, ScanOutcome::Run);
  EXPECT_EQ(manyScan.positional, many);

  std::vector<std::string> manyThenHelp = many;
  manyThenHelp.push_back("/?");
  EXPECT_EQ(ScanArguments(manyThenHelp).outcome, ScanOutcome::Help);

  // An empty argument is a positional argument too.
  EXPECT_EQ(ScanArguments({""}).positional, std::vector<std::string>{""});
}

// The number after "/width" is the switch's, in either order; a word after
// it is left as an input and the width is 0.
TEST(ScanCommandLine, WidthTakesItsNumber) {
  const Scan after = ScanArguments({"art.ans", "/width", "100"});
  EXPECT_EQ(after.settings.wrapWidth, 100);
  EXPECT_EQ(after.positional, (std::vector<std::string>{"art.ans"}));

  const Scan before = ScanArguments({"/width", "100", "art.ans"});
  EXPECT_EQ(before.settings.wrapWidth, 100);
  EXPECT_EQ(before.positional, (std::vector<std::string>{"art.ans"}));

  const Scan signedNumber = ScanArguments({"/width", "+7", "art.ans"});
  EXPECT_EQ(signedNumber.settings.wrapWidth, 7);
  EXPECT_EQ(signedNumber.positional, (std::vector<std::string>{"art.ans"}));

  const Scan negative = ScanArguments({"art.ans", "/width", "-5"});
  EXPECT_EQ(negative.settings.wrapWidth, 0);
  EXPECT_EQ(negative.positional, std::vector<std::string>{"art.ans"});

  const Scan last = ScanArguments({"art.ans", "/80", "/WIDTH"});
  EXPECT_EQ(last.settings.wrapWidth, 80);

  const Scan word = ScanArguments({"art.ans", "/width", "wide"});
  EXPECT_EQ(word.settings.wrapWidth, 0);
  EXPECT_EQ(word.positional, (std::vector<std::string>{"art.ans", "wide"}));
}

// Unlike "/width", "/COLS" takes a number after it as its own, so the
// number is never taken for a file, before or after the file's name.
TEST(ScanCommandLine, ColsConsumesItsNumber) {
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
      {{"/COLS", "100", "/COLS", "120", "art.ans"}, 120, {"art.ans"}},
      // A value that is no number is not consumed: it is a file.
      {{"art.ans", "/COLS", "x"}, -1, {"art.ans", "x"}},
      {{"art.ans", "/COLS", "100x"}, -1, {"art.ans", "100x"}},
      {{"art.ans", "/COLS", ""}, -1, {"art.ans", ""}},
      {{"/COLS", "/NP", "art.ans"}, -1, {"art.ans"}},
      {{"art.ans", "/COLS"}, -1, {"art.ans"}},
  };
  for (const auto& c : cases) {
    std::string line;
    for (const std::string& argument : c.arguments) line += argument + " ";
    SCOPED_TRACE(line);
    const Scan scan = ScanArguments(c.arguments);
    EXPECT_EQ(scan.outcome, ScanOutcome::Run);
    EXPECT_EQ(scan.settings.canvasColumns, c.canvas);
    EXPECT_EQ(scan.positional, c.positional);
  }
  // The switch after "/COLS" still acts when it is not taken as a value.
  EXPECT_EQ(ScanArguments({"/COLS", "/NP", "art.ans"}).settings.pauseAfter, 0);
}

TEST(ScanCommandLine, DashIsRewrittenInPlace) {
  ArgvBuilder args({"-mono", "art.ans"});
  RunSettings settings;
  ScanCommandLine(args.argc(), args.argv(), settings);
  EXPECT_STREQ(args.argv()[1], "/mono");
}

TEST(ScanCommandLine, SlashArgumentThatIsNoSwitchIsAPath) {
  const Scan scan = ScanArguments({"/home/art/pic.ans", "/NP", "/unknown", "-unknown"});
  EXPECT_EQ(scan.outcome, ScanOutcome::Run);
  EXPECT_EQ(scan.positional, (std::vector<std::string>{"/home/art/pic.ans", "/unknown"}));
  EXPECT_EQ(scan.settings.pauseAfter, 0);
}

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
TEST(ScanCommandLine, DoubleDashEndsTheSwitchesAndDashIsAnInput) {
  const Scan ended = ScanArguments({"/NP", "--", "-x.ans", "/NP", "--", "-"});
  EXPECT_EQ(ended.settings.pauseAfter, 0);
  EXPECT_EQ(ended.positional, (std::vector<std::string>{"-x.ans", "/NP", "--", "-"}));

  const Scan dash = ScanArguments({"-", "-np"});
  EXPECT_EQ(dash.positional, std::vector<std::string>{"-"});
  EXPECT_EQ(dash.settings.pauseAfter, 0);
}

}  // namespace
}  // namespace tintrove
