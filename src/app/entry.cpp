#include "app/entry.h"

#include <cstdlib>
#include <string>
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
#include "console/console.h"
#include "help/help_text.h"
#include "help/pager.h"
#include "platform/files.h"
#include "platform/terminal_session.h"
#include "render/renderer.h"
#include "text/progress_marker.h"
#include "text/title_text.h"

namespace tintrove {
namespace {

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
