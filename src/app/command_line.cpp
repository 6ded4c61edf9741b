#include "app/command_line.h"

#include <strings.h>

#include <cstring>
#include <string>
#include <utility>

#include "app/baud_playback.h"
#include "app/configuration.h"
#include "app/path_spec.h"
#include "app/show_inputs.h"
#include "bytes/art_type.h"
#include "platform/conventions.h"
#include "platform/files.h"
#include "text/title_text.h"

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
  Export,
  Output,
  FontUrl,
  EmbedFont,
  Scroll,
  // The PNG export's font, its dots a cell and its CRT stretch.
  Font,
  Dots,
  Aspect,
  // The art type every input is read as.
  Type,
  // The slideshow's seconds a picture.
  Delay,
  // Playback at a modem's bits a second.
  Baud,
  // The terminal's colour depth, and the sixteen as VGA RGB colours.
  Depth,
  Vga,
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
    {"/export", SwitchAction::Export},
    {"/output", SwitchAction::Output},
    {"/fonturl", SwitchAction::FontUrl},
    {"/embedfont", SwitchAction::EmbedFont},
    {"/scroll", SwitchAction::Scroll},
    {"/font", SwitchAction::Font},
    {"/dots", SwitchAction::Dots},
    {"/aspect", SwitchAction::Aspect},
    {"/type", SwitchAction::Type},
    {"/delay", SwitchAction::Delay},
    {"/baud", SwitchAction::Baud},
    {"/depth", SwitchAction::Depth},
    {"/vga", SwitchAction::Vga},
};

constexpr std::int32_t kEightyColumns = 80;

bool IsHelpSwitch(const char* argument) {
  return std::strcmp(argument, "/?") == 0 || strncasecmp(argument, "//H", 3) == 0;
}

// The switches that take the next argument, or the text after '=', as
// their value whatever it looks like.
bool TakesValue(SwitchAction action) {
  return action == SwitchAction::Columns || action == SwitchAction::Export ||
         action == SwitchAction::Output || action == SwitchAction::FontUrl ||
         action == SwitchAction::EmbedFont || action == SwitchAction::Font ||
         action == SwitchAction::Dots || action == SwitchAction::Type ||
         action == SwitchAction::Delay || action == SwitchAction::Baud ||
         action == SwitchAction::Depth;
}

// The switch an argument names: the whole argument, or for a switch that
// takes a value the part before an '=' ("/EXPORT=html").
const SwitchEntry* FindSwitch(const char* argument) {
  for (const SwitchEntry& entry : kSwitches) {
    if (strcasecmp(argument, entry.name) == 0) return &entry;
  }
  const char* equals = std::strchr(argument, '=');
  if (equals == nullptr) return nullptr;
  const std::size_t nameLength = static_cast<std::size_t>(equals - argument);
  for (const SwitchEntry& entry : kSwitches) {
    if (TakesValue(entry.action) && std::strlen(entry.name) == nameLength &&
        strncasecmp(argument, entry.name, nameLength) == 0) {
      return &entry;
    }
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

// What each switch with a value takes, as its error line says it.
const char* WhatItTakes(SwitchAction action) {
  switch (action) {
    case SwitchAction::Columns:
      return "/COLS takes a number of columns (0 for the whole window)";
    case SwitchAction::Export:
      return "/EXPORT takes utf8, html or png";
    case SwitchAction::Output:
      return "/OUTPUT takes a file, a folder, or - for standard output";
    case SwitchAction::FontUrl:
      return "/FONTURL takes the address of a code page 437 web font";
    case SwitchAction::EmbedFont:
      return "/EMBEDFONT takes a font file (TTF or WOFF)";
    case SwitchAction::Font:
      return "/FONT takes a font file (PSF or 256 raw 8-pixel glyphs)";
    case SwitchAction::Dots:
      return "/DOTS takes 8 or 9";
    case SwitchAction::Type:
      return "/TYPE takes ans, pcb, avt, bin, xb, adf, idf or tnd";
    case SwitchAction::Delay:
      return "/DELAY takes the seconds a picture, 0 to 3600";
    case SwitchAction::Baud:
      return "/BAUD takes bits a second, 50 to 10000000";
    case SwitchAction::Depth:
      return "/DEPTH takes 16, 256, 24BIT or AUTO";
    default:
      return "";
  }
}

bool ApplyExportFormat(const char* value, RunSettings& settings) {
  constexpr struct {
    const char* name;
    ExportFormat format;
  } kFormats[] = {
      {"utf8", ExportFormat::Utf8}, {"html", ExportFormat::Html}, {"png", ExportFormat::Png}};
  for (const auto& format : kFormats) {
    if (strcasecmp(value, format.name) == 0) {
      settings.exportFormat = format.format;
      return true;
    }
  }
  return false;
}

// Applies a switch's value; false when the switch cannot use it.
bool ApplyValue(SwitchAction action, const char* value, RunSettings& settings) {
  switch (action) {
    case SwitchAction::Columns: {
      if (!IsNumber(value)) return false;
      const std::int32_t columns = ParseNumber(value);
      settings.canvasColumns = columns < 0 ? 0 : columns;
      return true;
    }
    case SwitchAction::Export:
      return ApplyExportFormat(value, settings);
    case SwitchAction::Output:
      settings.outputPath = value;
      return *value != '\0';
    case SwitchAction::FontUrl:
      settings.fontUrl = value;
      return *value != '\0';
    case SwitchAction::EmbedFont:
      settings.embedFontPath = value;
      return *value != '\0';
    case SwitchAction::Font:
      settings.pngFontPath = value;
      return *value != '\0';
    case SwitchAction::Dots:
      if (std::strcmp(value, "8") != 0 && std::strcmp(value, "9") != 0) return false;
      settings.dots = *value - '0';
      return true;
    case SwitchAction::Type:
      if (!ArtTypeNamed(value)) return false;
      settings.artType = ArtTypeName(*ArtTypeNamed(value));
      return true;
    case SwitchAction::Delay: {
      if (!IsNumber(value) || value[0] == '-') return false;
      const std::int32_t seconds = ParseNumber(value);
      if (seconds > kLongestSlideSeconds) return false;
      settings.slideSeconds = seconds;
      return true;
    }
    case SwitchAction::Baud: {
      if (!IsNumber(value) || value[0] == '-') return false;
      const std::int32_t rate = ParseNumber(value);
      if (rate < kLowestBaud || rate > kHighestBaud) return false;
      settings.baud = rate;
      return true;
    }
    case SwitchAction::Depth:
      return ApplyColourDepth(value, settings.colourDepth);
    default:
      return false;
  }
}

// The line for a value that is missing (null) or unusable.
std::string ValueProblem(SwitchAction action, const char* value) {
  std::string line = std::string("tintrove: ") + WhatItTakes(action);
  if (value == nullptr) return line + "; none was given";
  return line + ", not \"" + TitleText(value) + "\"";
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
    case SwitchAction::Export:
    case SwitchAction::Output:
    case SwitchAction::FontUrl:
    case SwitchAction::EmbedFont:
    case SwitchAction::Font:
    case SwitchAction::Dots:
    case SwitchAction::Type:
    case SwitchAction::Delay:
    case SwitchAction::Baud:
    case SwitchAction::Depth:
      break;  // their values are taken by the scan
    case SwitchAction::Vga:
      settings.vgaColours = 1;
      break;
    case SwitchAction::Ice:
      settings.iceColours = 1;
      break;
    case SwitchAction::Info:
      settings.infoMode = 1;
      break;
    case SwitchAction::Scroll:
      settings.scrollView = 1;
      break;
    case SwitchAction::Aspect:
      settings.aspect = 1;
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

// Where a shell expands patterns, "/WIDTH"'s number is the switch's own:
// "/WIDTH 100 art.ans" shows art.ans, never a file named 100.
bool TakesNumber(SwitchAction action) {
  return kEveryArgumentIsAnInput && action == SwitchAction::Width;
}

// Where every argument is an input, an argument that matches no switch is
// still an input when it names something: a path beginning with '/', a
// file named like a switch, or a pattern that matches. As typed or with
// ".ans" added, as the walk would find it.
bool NamesAnInput(const char* argument) {
  if (!kEveryArgumentIsAnInput) return false;
  if (FileExists(argument) || IsDirectory(argument)) return true;
  const PathSpec resolved = ResolvePathSpec(argument);
  DirectorySearch search;
  FindData entry;
  return resolved.fits && search.First(resolved.pattern, entry);
}

}  // namespace

ScanOutcome ScanCommandLine(int argc, char** argv, RunSettings& settings, std::string* problem) {
  bool switchesEnded = false;
  bool afterWidth = false;
  for (int index = 1; index < argc; ++index) {
    char* argument = argv[index];
    // The number after "/WIDTH" is its value wherever it stands.
    const bool widthValue = std::exchange(afterWidth, false) && IsNumber(argument);
    if (switchesEnded || (kDashIsStandardInput && std::strcmp(argument, "-") == 0)) {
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
    const char typedFirst = argument[0];
    if (argument[0] == '-') argument[0] = '/';
    if (argument[0] != '/') {
      if (!TakePositional(argument, settings)) return ScanOutcome::TooManyParameters;
      continue;
    }
    if (widthValue) {
      // "/WIDTH -5": the switch read its number already.
      argument[0] = typedFirst;
      continue;
    }
    if (IsHelpSwitch(argument)) return ScanOutcome::Help;
    const SwitchEntry* entry = FindSwitch(argument);
    if (entry == nullptr) {
      // A mistyped switch ends the run before anything is shown, unless
      // it names an input.
      argument[0] = typedFirst;
      if (!NamesAnInput(argument)) {
        if (problem) *problem = std::string("Unknown switch: ") + TitleText(argument);
        return ScanOutcome::UnknownSwitch;
      }
      if (!TakePositional(argument, settings)) return ScanOutcome::TooManyParameters;
      continue;
    }
    afterWidth = entry->action == SwitchAction::Width;
    if (entry->action == SwitchAction::Help) return ScanOutcome::Help;
    if (TakesValue(entry->action)) {
      const char* equals = std::strchr(argument, '=');
      const char* value = equals ? equals + 1 : (index + 1 < argc ? argv[++index] : nullptr);
      if (value == nullptr || !ApplyValue(entry->action, value, settings)) {
        if (problem) *problem = ValueProblem(entry->action, value);
        return ScanOutcome::BadValue;
      }
      continue;
    }
    ApplySwitch(entry->action, index, argc, argv, settings);
    if (TakesNumber(entry->action) && index + 1 < argc && IsNumber(argv[index + 1])) ++index;
  }
  return ScanOutcome::Run;
}

}  // namespace tintrove
