#include "app/command_line.h"

#include <strings.h>

#include <cstring>

#include "app/configuration.h"
#include "platform/conventions.h"

namespace tintrove {
namespace {

enum class SwitchAction {
  Help,
  NoPause,
  NoClear,
  Ignore,
  Quiet,
  CrlfAfter,
  NoAnsi,
  ListCodes,
  Step,
  PlainText,
  Trace,
  Translate,
  Tardy,
  Slow,
  VerySlow,
  Mono,
  Echo,
  Width,
  Width80,
  StripCrLf,
  Fix,
  Fix2,
  Slideshow,
  Continuous,
  Columns,
  Ice,
  Info,
};

struct SwitchEntry {
  const char* name;
  SwitchAction action;
};

// In the order an argument is compared with them; the first match acts.
// "/?" and "//H" are handled before this table.
constexpr SwitchEntry kSwitches[] = {
    {"/H", SwitchAction::Help},
    {"/NP", SwitchAction::NoPause},
    {"/NOCLS", SwitchAction::NoClear},
    {"/DEBUG", SwitchAction::Ignore},
    {"/Q", SwitchAction::Quiet},
    {"/CRLF", SwitchAction::CrlfAfter},
    {"/noansi", SwitchAction::NoAnsi},
    {"/codes", SwitchAction::ListCodes},
    {"/step", SwitchAction::Step},
    {"/text", SwitchAction::PlainText},
    {"/trace", SwitchAction::Trace},
    {"/trans", SwitchAction::Translate},
    {"/tardy", SwitchAction::Tardy},
    {"/slow", SwitchAction::Slow},
    {"/veryslow", SwitchAction::VerySlow},
    {"/mono", SwitchAction::Mono},
    {"/echo", SwitchAction::Echo},
    {"/width", SwitchAction::Width},
    {"/80", SwitchAction::Width80},
    {"/nocrlf", SwitchAction::StripCrLf},
    {"/fix", SwitchAction::Fix},
    {"/fix2", SwitchAction::Fix2},
    {"/slide", SwitchAction::Slideshow},
    {"/cont", SwitchAction::Continuous},
    {"/cols", SwitchAction::Columns},
    {"/ice", SwitchAction::Ice},
    {"/info", SwitchAction::Info},
};

constexpr std::int32_t kEightyColumns = 80;

bool IsHelpSwitch(const char* argument) {
  return std::strcmp(argument, "/?") == 0 || std::strncmp(argument, "//H", 3) == 0;
}

const SwitchEntry* FindSwitch(const char* argument) {
  for (const SwitchEntry& entry : kSwitches) {
    if (strcasecmp(argument, entry.name) == 0) return &entry;
  }
  return nullptr;
}

// A switch's value: an optional sign and decimal digits, nothing else.
bool IsNumber(const char* text) {
  if (*text == '+' || *text == '-') ++text;
  if (*text == '\0') return false;
  for (; *text != '\0'; ++text) {
    if (*text < '0' || *text > '9') return false;
  }
  return true;
}

// The number after "/COLS"; anything else leaves the canvas as it is.
void ApplyColumns(int index, int argc, char** argv, RunSettings& settings) {
  if (index + 1 >= argc || !IsNumber(argv[index + 1])) return;
  const std::int32_t columns = ParseNumber(argv[index + 1]);
  settings.canvasColumns = columns < 0 ? 0 : columns;
}

// The value after "/width" (taken by the switch where a shell expands
// patterns, when it is a number; see TakesValue); a negative number gives
// 0, and "/width" as the last argument is ignored.
void ApplyWidth(int index, int argc, char** argv, RunSettings& settings) {
  if (index + 1 >= argc) return;
  const std::int32_t width = ParseNumber(argv[index + 1]);
  settings.wrapWidth = width < 0 ? 0 : width;
}

void ApplySwitch(SwitchAction action, int index, int argc, char** argv, RunSettings& settings) {
  switch (action) {
    case SwitchAction::Help:
    case SwitchAction::Ignore:
      break;
    case SwitchAction::NoPause:
      settings.pauseAfter = 0;
      break;
    case SwitchAction::NoClear:
      settings.noClear = 1;
      break;
    case SwitchAction::Quiet:
      settings.verbose = 0;
      break;
    case SwitchAction::CrlfAfter:
      settings.crlfAfter = 1;
      break;
    case SwitchAction::NoAnsi:
      settings.processAnsi = 0;
      break;
    case SwitchAction::ListCodes:
      settings.listCodes = 1;
      break;
    case SwitchAction::Step:
      settings.stepMode = 1;
      break;
    case SwitchAction::PlainText:
      settings.plainText = 1;
      break;
    case SwitchAction::Trace:
      settings.traceTitle = 1;
      break;
    case SwitchAction::Translate:
      settings.translateCodes = 1;
      break;
    case SwitchAction::Tardy:
      RequestPace(settings, Pace::Tardy);
      break;
    case SwitchAction::Slow:
      RequestPace(settings, Pace::Slow);
      break;
    case SwitchAction::VerySlow:
      RequestPace(settings, Pace::VerySlow);
      break;
    case SwitchAction::Mono:
      settings.colour = 0;
      break;
    case SwitchAction::Echo:
      settings.echoMode = 1;
      settings.continuous = 1;
      break;
    case SwitchAction::Width:
      ApplyWidth(index, argc, argv, settings);
      break;
    case SwitchAction::Width80:
      settings.wrapWidth = kEightyColumns;
      break;
    case SwitchAction::StripCrLf:
      settings.stripCrLf = 1;
      break;
    case SwitchAction::Fix:
      RequestFixMode(settings, 1);
      break;
    case SwitchAction::Fix2:
      RequestFixMode(settings, 2);
      break;
    case SwitchAction::Slideshow:
      settings.slideshow = 1;
      break;
    case SwitchAction::Continuous:
      settings.continuous = 1;
      break;
    case SwitchAction::Columns:
      ApplyColumns(index, argc, argv, settings);
      break;
    case SwitchAction::Ice:
      settings.iceColours = 1;
      break;
    case SwitchAction::Info:
      settings.infoMode = 1;
      break;
  }
}

// Takes a positional argument; false when the console's limit is reached
// where there is one.
bool TakePositional(const char* argument, RunSettings& settings) {
  if (!kEveryArgumentIsAnInput &&
      static_cast<int>(settings.positionalArgs.size()) >= kMaxPositionalArgs) {
    return false;
  }
  settings.positionalArgs.push_back(argument);
  return true;
}

// Where a shell expands patterns, a switch's number is the switch's own:
// "/WIDTH 100 art.ans" shows art.ans, never a file named 100.
bool TakesValue(SwitchAction action) {
  return action == SwitchAction::Columns ||
         (kEveryArgumentIsAnInput && action == SwitchAction::Width);
}

}  // namespace

ScanOutcome ScanCommandLine(int argc, char** argv, RunSettings& settings) {
  bool switchesEnded = false;
  for (int index = 1; index < argc; ++index) {
    char* argument = argv[index];
    if (switchesEnded || (kEveryArgumentIsAnInput && std::strcmp(argument, "-") == 0)) {
      // After "--" everything is an input, "-x.ans" and "/NP" included;
      // a lone "-" is standard input.
      if (!TakePositional(argument, settings)) return ScanOutcome::TooManyParameters;
      continue;
    }
    if (kEveryArgumentIsAnInput && std::strcmp(argument, "--") == 0) {
      switchesEnded = true;
      continue;
    }
    if (std::strcmp(argument, "--help") == 0) return ScanOutcome::Help;
    if (std::strcmp(argument, "--version") == 0) return ScanOutcome::Version;
    const bool typedWithSlash = argument[0] == '/';
    if (argument[0] == '-') argument[0] = '/';
    if (argument[0] != '/') {
      if (!TakePositional(argument, settings)) return ScanOutcome::TooManyParameters;
      continue;
    }
    if (IsHelpSwitch(argument)) return ScanOutcome::Help;
    const SwitchEntry* entry = FindSwitch(argument);
    if (entry == nullptr) {
      if (typedWithSlash && !TakePositional(argument, settings)) {
        return ScanOutcome::TooManyParameters;
      }
      continue;
    }
    if (entry->action == SwitchAction::Help) return ScanOutcome::Help;
    ApplySwitch(entry->action, index, argc, argv, settings);
    if (TakesValue(entry->action) && index + 1 < argc && IsNumber(argv[index + 1])) ++index;
  }
  return ScanOutcome::Run;
}

}  // namespace tintrove
