// Signals and the closing of the terminal while the real program is busy:
// during a paced animation, at the pause after a picture, inside the help
// pager and during a slideshow. Ctrl+C (SIGINT) ends the program by SIGINT
// itself, as the shell expects, writing nothing; Ctrl+\ (SIGQUIT) plays Ctrl+Break and
// ends with 131 after showing "Ctrl+Break"; SIGTERM and SIGHUP end it at
// once with 128 + the signal; closing the terminal ends it too. The scroll
// view is one of the places the signal may find it. Whatever
// the way out, the terminal is left as it was found.
#include <signal.h>

#include <ostream>
#include <string>
#include <vector>

#include "e2e/program_session.h"

namespace tintrove::e2e {
namespace {

// What the program is doing when the signal comes.
struct Phase {
  const char* name;
  std::vector<std::string> (*prepare)(const ProgramSession&);
  // Output that shows the phase has begun.
  std::string marker;
};

// How the run is ended.
struct Ending {
  const char* name;
  int signal;
  bool hangUp;
  int exitCode;
  // Typed on the terminal instead of a signal sent: the terminal's own
  // Ctrl+C and Ctrl+\ keys, which it turns into the signals.
  std::string keys = "";
  // The signal the ending amounts to.
  int effect = signal;
};

struct Scenario {
  Phase phase;
  Ending ending;
};

void PrintTo(const Scenario& scenario, std::ostream* out) {
  *out << scenario.phase.name << " then " << scenario.ending.name;
}

// Paced at "/veryslow" (200 ms a sequence), the colour changes between the
// marks take a few seconds: long enough to be interrupted, short enough to
// wait for.
constexpr int kAnimationSteps = 12;

std::vector<std::string> Animation(const ProgramSession& session) {
  std::string art = "START ";
  for (int step = 0; step < kAnimationSteps; ++step) {
    art += "\x1b[1;3" + std::to_string(1 + step % 7) + "m#";
  }
  art += "\x1b[0m END";
  return {session.Temp().Write("animation.ans", art), "/veryslow", "/NP"};
}

// Enough colourful art that the painting is still under way when the signal
// comes, with the program's writes waiting for the terminal to read.
constexpr int kPaintingLines = 100000;

std::vector<std::string> Painting(const ProgramSession& session) {
  std::string art = "START ";
  for (int line = 0; line < kPaintingLines; ++line) {
    art += "\x1b[1;3" + std::to_string(1 + line % 7) + ";4" + std::to_string(line % 8) + "m";
    art += std::string(70, static_cast<char>(0xB0 + line % 3)) + "\r\n";
  }
  art += "\x1b[0m FINISHED";
  return {session.Temp().Write("painting.ans", art), "/NP"};
}

std::vector<std::string> Pause(const ProgramSession& session) {
  return {session.Temp().Write("still.ans", "\x1b[1;32mWAITING")};
}

std::vector<std::string> HelpPager(const ProgramSession&) { return {"/?"}; }

std::vector<std::string> Slideshow(const ProgramSession& session) {
  for (const char* name : {"a", "b", "c"}) {
    const std::string letters(3, static_cast<char>(name[0] - 'a' + 'A'));
    session.Temp().Write(std::string("show/") + name + ".ans", letters);
  }
  return {session.Temp() / "show", "/slide"};
}

// A picture taller than the window, in the scroll view: the view's way out
// (alternate screen left, mouse reports off, margins, autowrap, cursor) is
// among the bytes every ending writes.
std::vector<std::string> ScrollView(const ProgramSession& session) {
  std::string art;
  for (int row = 0; row < 100; ++row) art += "\x1b[1;3" + std::to_string(row % 8) + "mTALL\r\n";
  return {session.Temp().Write("tall.ans", art), "/SCROLL"};
}

constexpr const char* kMorePrompt = "-- More (PgUp, PgDn, Home, End, Esc quits) --";

const Phase kPhases[] = {
    {"Animation", Animation, "START"}, {"Painting", Painting, "START"},
    {"Pause", Pause, "WAITING"},       {"HelpPager", HelpPager, kMorePrompt},
    {"Slideshow", Slideshow, "AAA"},   {"ScrollView", ScrollView, "q quit"},
};

// An exit code of -1: the process ends by the signal itself.
constexpr int kEndsBySignal = -1;

const Ending kEndings[] = {
    {"CtrlC", SIGINT, false, kEndsBySignal},
    {"CtrlBackslash", SIGQUIT, false, 128 + SIGQUIT},
    {"Terminate", SIGTERM, false, 128 + SIGTERM},
    {"HangUp", SIGHUP, false, 128 + SIGHUP},
    {"TerminalClosed", 0, true, 128 + SIGHUP},
    {"TypedCtrlC", 0, false, kEndsBySignal, "\x03", SIGINT},
    {"TypedCtrlBackslash", 0, false, 128 + SIGQUIT, "\x1c", SIGQUIT},
};

// Time after the phase's marker before the signal: the program is then
// inside its wait or delay, not still writing the marker.
constexpr int kSettleMilliseconds = 300;

class Exits : public ::testing::TestWithParam<Scenario> {};

TEST_P(Exits, LeaveTtyAsFound) {
  const Phase& phase = GetParam().phase;
  const Ending& ending = GetParam().ending;
  ProgramSession session;
  std::vector<PtyStep> steps;
  PtyStep interrupt;
  interrupt.waitFor = phase.marker;
  interrupt.delayMilliseconds = kSettleMilliseconds;
  interrupt.signal = ending.signal;
  interrupt.hangUp = ending.hangUp;
  interrupt.keys = ending.keys;
  steps.push_back(interrupt);
  PtyRunOptions options = session.Options(phase.prepare(session), steps);
  options.rows = 25;
  const PtyRunResult run = testing_support::RunInPty(options);

  ASSERT_FALSE(run.timedOut) << "the program did not end";
  ASSERT_NE(run.output.find(phase.marker), std::string::npos) << "the phase never began";
  if (ending.hangUp) {
    // Nothing can be read or restored on a terminal that is gone; the
    // program must notice and end rather than hang or spin.
    if (run.exited) {
      EXPECT_EQ(run.exitCode, ending.exitCode);
    } else {
      EXPECT_EQ(run.terminatingSignal, SIGHUP);
    }
    return;
  }
  if (ending.exitCode == kEndsBySignal) {
    ASSERT_FALSE(run.exited) << "exited with " << run.exitCode;
    EXPECT_EQ(run.terminatingSignal, ending.effect);
  } else {
    ASSERT_TRUE(run.exited) << "ended by signal " << run.terminatingSignal;
    EXPECT_EQ(run.exitCode, ending.exitCode);
  }
  std::string screen;
  for (int row = 0; row < run.screen->Rows(); ++row) screen += run.screen->RowText(row);
  const bool breakShown = screen.find("Ctrl+Break") != std::string::npos;
  EXPECT_EQ(breakShown, ending.effect == SIGQUIT) << "screen:\n" << screen;
  const TerminalOutputReport report = CheckRun(run, options);
  EXPECT_EQ(report.problem, "");
  ExpectTerminalLeftAsFound(run, report);
}

std::vector<Scenario> AllScenarios() {
  std::vector<Scenario> scenarios;
  for (const Phase& phase : kPhases) {
    for (const Ending& ending : kEndings) scenarios.push_back({phase, ending});
  }
  return scenarios;
}

INSTANTIATE_TEST_SUITE_P(All, Exits, ::testing::ValuesIn(AllScenarios()),
                         [](const ::testing::TestParamInfo<Scenario>& info) {
                           return std::string(info.param.phase.name) + "_" + info.param.ending.name;
                         });

}  // namespace
}  // namespace tintrove::e2e
