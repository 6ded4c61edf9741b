#include "app/entry.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/configuration.h"
#include "app/exit_codes.h"
#include "app/export_inputs.h"
#include "app/messages.h"
#include "app/paths.h"
#include "app/show_inputs.h"
#include "app/zip_pack.h"
#include "config/run_settings.h"
#include "console/colour_depth.h"
#include "console/console.h"
#include "help/help_text.h"
#include "help/pager.h"
#include "platform/files.h"
#include "platform/terminal_colours.h"
#include "platform/terminal_session.h"
#include "render/renderer.h"
#include "text/progress_marker.h"
#include "text/title_text.h"

namespace tintrove {
namespace {

TerminfoAnswer AskTerminfo(std::string_view term) {
  const TerminfoColours found = LookUpTerminfoColours(std::string(term));
  return {found.rgb, found.colours};
}

std::optional<ColourDepth> AskedDepth(std::int32_t colourDepth) {
  switch (colourDepth) {
    case 16:
      return ColourDepth::Sixteen;
    case 256:
      return ColourDepth::Indexed256;
    case 24:
      return ColourDepth::Direct;
    default:
      return std::nullopt;
  }
}

// The terminal's colour depth from the switches, the environment and the
// terminal database, told to the terminal console (if that is the one).
void ChooseTerminalColours(const RunSettings& settings) {
  if (!CurrentConsole().ShowsScreen()) return;
  const TerminalEnvironment environment = ReadTerminalEnvironment();
  ColourDepthClues clues;
  clues.mono = settings.colour == 0;
  clues.asked = AskedDepth(settings.colourDepth);
  clues.colorTerm = environment.colorTerm;
  clues.term = environment.term;
  clues.lookUpTerminfo = AskTerminfo;
  SetTerminalColours(ChooseColourDepth(clues), settings.vgaColours != 0);
}

void ReadSettingsFile(RunSettings& settings, const char* argv0) {
  const std::string folder = ExecutableFolder(argv0);
  const std::string path = ConfigurationFilePath(folder);
  SetProgressMarker(kMarkerConfiguration);
  std::vector<std::string> problems;
  ReadConfiguration(settings, path.c_str(), &problems);
  for (const std::string& problem : problems) ReportOnStandardError(problem);
}

int Finish(int code) {
  StdoutFlush();
  return code;
}

}  // namespace

void ResetColourAtExit() { ResetAttribute(); }

int RunInsideCatchAll(const std::function<int()>& run) {
  try {
    return run();
  } catch (...) {
    StdoutPrintf(kCaughtExceptionFormat, static_cast<long>(ProgressMarker()));
    return kExitFatalException;
  }
}

int RunTintrove(int argc, char** argv) {
  // The settings come first: an export never starts the terminal console
  // (it asks the terminal nothing and leaves its modes alone), and a
  // switch's bad value ends the run before anything is shown.
  RunSettings settings;
  ReadSettingsFile(settings, argc > 0 ? argv[0] : nullptr);
  std::string problem;
  const ScanOutcome outcome = ScanCommandLine(argc, argv, settings, &problem);
  if (outcome == ScanOutcome::BadValue || outcome == ScanOutcome::UnknownSwitch) {
    ReportOnStandardError(problem);
    return kExitFileNotSpecified;
  }
  if (outcome == ScanOutcome::Run && !ZipPacksReadable()) {
    // A pack this build cannot open is refused before anything is shown.
    for (const char* argument : settings.positionalArgs) {
      if (IsRegularFile(argument) && IsZipPack(argument, argument)) {
        ReportOnStandardError("tintrove: " + ShownName(argument) +
                              " is a zip pack, which this build does not read; unzip it and "
                              "show its folder");
        return kExitFileNotSpecified;
      }
    }
  }
  if (outcome == ScanOutcome::Run && settings.exportFormat != ExportFormat::None) {
    return RunInsideCatchAll([&settings] { return ExportInputs(settings); });
  }

  TerminalSession::ReportLostTypeAhead(settings.verbose != 0);
  ConsoleStartup();
  ChooseTerminalColours(settings);
  std::atexit(ResetColourAtExit);
  InstallBreakHandler(nullptr);
  SetOutputCodePage(OutputCodePage::Utf8);
  switch (outcome) {
    case ScanOutcome::Help:
      ShowHelp(HelpLines, kHelpLineCount, kHelpBannerAttribute);
    case ScanOutcome::Version:
      StdoutPrintf("%s", kVersionLine);
      return Finish(kExitSuccess);
    case ScanOutcome::TooManyParameters:
      StdoutPrintf(kTooManyParametersFormat, kUsageHint);
      return Finish(kExitFileNotSpecified);
    case ScanOutcome::BadValue:
    case ScanOutcome::UnknownSwitch:
    case ScanOutcome::Run:
      break;
  }
  if (settings.positionalArgs.empty()) {
    if (settings.verbose) StdoutPrintf(kFileNotSpecifiedFormat, kUsageHint);
    return Finish(kExitFileNotSpecified);
  }
  // Echo text and pictures drawn without clearing start where the shell
  // left the cursor; only these runs ask the terminal where that is.
  if (settings.echoMode || settings.noClear) StartAtShellCursor();
  const int code = RunInsideCatchAll([&settings] {
    Renderer renderer(CurrentConsole(), settings);
    return ShowInputs(settings, renderer);
  });
  return Finish(code);
}

}  // namespace tintrove
