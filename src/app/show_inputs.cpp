#include "app/show_inputs.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "app/art_file.h"
#include "app/exit_codes.h"
#include "app/load_file.h"
#include "app/path_spec.h"
#include "app/piped_input.h"
#include "app/stream_picture.h"
#include "console/console.h"
#include "platform/conventions.h"
#include "platform/files.h"
#include "text/cp437.h"
#include "text/digits.h"
#include "text/progress_marker.h"
#include "text/strings.h"

namespace tintrove {
namespace {

constexpr std::int32_t kMarkerNamePassed = 728;
constexpr std::int32_t kMarkerEntryAccepted = 752;
constexpr std::int32_t kMarkerFileLoad = 767;
constexpr std::int32_t kMarkerInputReady = 796;
constexpr int kBlank = ' ';
constexpr int kCurrentAttribute = -1;
constexpr const char* kTitleFormat = "File %li:  %s  (%s bytes)";
constexpr const char* kStandardInputArgument = "-";
constexpr const char* kStandardInputName = "(standard input)";

// A path as the messages show it: a control character in a file name is
// shown as its code page 437 glyph, as every other byte of the name is, so
// that a name can neither move the cursor over the message (CR, BS, TAB,
// LF) nor ring the bell.
std::string ShownPath(const char* path) {
  std::string shown;
  for (const char* at = path; *at != '\0'; ++at) {
    const auto byte = static_cast<std::uint8_t>(*at);
    if (byte < 0x20 || byte == 0x7F) {
      char glyph[4];
      shown.append(glyph, EncodeUtf8(Cp437Glyph(byte), glyph));
    } else {
      shown += *at;
    }
  }
  return shown;
}

// Walks the inputs of one run; owns the current input text.
class InputWalk {
 public:
  InputWalk(const RunSettings& settings, Renderer& renderer)
      : settings(settings), renderer(renderer), console(renderer.console) {}

  int Run() {
    if (settings.echoMode) {
      ShowEcho(settings.positionalArgs[0]);
      EndOfInput();
      return kExitSuccess;
    }
    // Where every argument is an input, they are walked in order as one
    // walk: "File N:" counts on and ESC ends it all. A missing or empty
    // input gets its message and the walk goes on; the run's code is that
    // of the first failure, as with cat or ls.
    const std::size_t inputs = kEveryArgumentIsAnInput ? settings.positionalArgs.size() : 1;
    const FolderListingScope oneReadingPerFolder;
    int firstFailure = kExitSuccess;
    for (std::size_t index = 0; index < inputs && !walkEnded; ++index) {
      const int code = WalkInput(settings.positionalArgs[index]);
      if (firstFailure == kExitSuccess) firstFailure = code;
    }
    ShowWipedMessagesAgain();
    return firstFailure;
  }

 private:
  // One positional argument: a file, a folder, a pattern, or "-".
  int WalkInput(const char* argument) {
    if (kEveryArgumentIsAnInput && std::strcmp(argument, kStandardInputArgument) == 0) {
      const int code = ShowStandardInput();
      if (code == kExitSuccess && !walkEnded) walkEnded = EndOfInput();
      return code;
    }
    const PathSpec resolved = ResolvePathSpec(argument);
    DirectorySearch search;
    FindData entry;
    if (!resolved.fits || !search.First(resolved.pattern, entry)) {
      Report(kNoFilesMatchingFormat, resolved.fits ? resolved.pattern : argument);
      return kExitFileNotFound;
    }
    do {
      const int code = ShowEntry(resolved, entry);
      if (code != kExitSuccess) return code;
      if (EndOfInput()) {
        walkEnded = true;
        break;
      }
    } while (search.Next(entry));
    return kExitSuccess;
  }

  // Art piped in: a short input is read whole and shown as a file is; a
  // longer one is drawn as it comes, on the canvas the switches choose
  // (its record, found at its end, names it in the title afterwards).
  int ShowStandardInput() {
    SetProgressMarker(kMarkerFileLoad);
    PipedInput input([this] { return UserEndsWalk(); });
    switch (input.ReadHead()) {
      case PipedInput::Start::Unreadable:
        Report(kFileNotFoundFormat, kStandardInputName);
        return kExitFileNotFound;
      case PipedInput::Start::EndedByUser:
        walkEnded = true;
        return kExitSuccess;
      case PipedInput::Start::Whole:
        return ShowWholeInput(input.WholeBytes());
      case PipedInput::Start::Streamed:
        break;
    }
    if (settings.infoMode) {
      input.SkipToEnd();
      if (input.EndedByUser()) {
        walkEnded = true;
        return kExitSuccess;
      }
      ShowInfo(kStandardInputName, SizeForTitle(input.BytesSoFar()), input.Record());
      return kExitSuccess;
    }
    const int code = ShowArt(
        kStandardInputName, SizeForTitle(input.BytesSoFar()), std::nullopt,
        [&](const InputOptions& options) { StreamPicture(renderer, input, SIZE_MAX, options); });
    if (input.EndedByUser()) {
      walkEnded = true;
    } else if (!settings.traceTitle) {
      SetTitle(kStandardInputName, SizeForTitle(input.BytesSoFar()), CreditsOf(input.Record()));
    }
    return code;
  }

  int ShowWholeInput(const std::string& bytes) {
    if (bytes.empty()) {
      Report(kFileEmptyFormat, kStandardInputName);
      return kExitFileEmpty;
    }
    text.reset(static_cast<char*>(std::calloc(bytes.size() + 1, 1)));
    if (!text) throw std::bad_alloc();
    std::memcpy(text.get(), bytes.data(), bytes.size());
    const ArtFacts facts = ExamineArt(text.get(), bytes.size());
    return ShowArt(kStandardInputName, static_cast<std::int32_t>(bytes.size()), facts.record,
                   [&](const InputOptions& options) {
                     renderer.RenderInput(text.get(), facts.pictureLength, options);
                   });
  }

  // The title's size of an input that can pass what 32 bits hold.
  static std::int32_t SizeForTitle(std::uint64_t size) {
    return static_cast<std::int32_t>(std::min<std::uint64_t>(size, INT32_MAX));
  }

  // Looked at while piped input keeps the walk waiting: ESC or q ends the
  // walk; every other key is dropped (an extended key whole).
  bool UserEndsWalk() {
    while (console.KeyPending()) {
      const int key = console.ReadKey();
      if (key == keycode::kExtendedPrefix || key == keycode::kFunctionPrefix) {
        console.ReadKey();
        continue;
      }
      if (key == keycode::kEscape || key == 'q') return true;
    }
    return false;
  }

  // Shows one search entry unless it is skipped; returns an exit code.
  int ShowEntry(const PathSpec& resolved, const FindData& entry) {
    if (IsDotEntry(entry.name)) return kExitSuccess;
    SetProgressMarker(kMarkerNamePassed);
    if (IsSkippedKind(entry.attributes)) return kExitSuccess;
    SetProgressMarker(kMarkerEntryAccepted);
    PathField path;
    if (!BuildMatchPath(resolved, entry.name, path)) {
      // Too long for a path field: it names nothing, and the message shows
      // what it would have been.
      Report(kFileNotFoundFormat, (std::string(resolved.folder) + entry.name).c_str());
      return kExitFileNotFound;
    }
    text.reset();
    return ShowFile(path, entry.name);
  }

  // Shows one file, drawn as it is read; returns an exit code.
  int ShowFile(const char* path, const char* name) {
    SetProgressMarker(kMarkerFileLoad);
    if (!FileExists(path)) {
      Report(kFileNotFoundFormat, path);
      return kExitFileNotFound;
    }
    const std::int64_t fullSize = FullFileSizeOf(path);
    if (fullSize > kLargestLoadableSize) {
      Report(kFileTooLargeFormat, path);
      return kExitFileEmpty;
    }
    PictureFile picture(path, fullSize);
    if (fullSize <= 0 || picture.DeliversNothing()) {
      Report(kFileEmptyFormat, path);
      return kExitFileEmpty;
    }
    return ShowArt(name, static_cast<std::int32_t>(fullSize), picture.Record(),
                   [&](const InputOptions& options) { picture.Draw(renderer, options); });
  }

  // Shows one input of known record: its "/INFO" lines, or its picture on
  // its canvas, drawn by `draw` with the input's options.
  template <typename Draw>
  int ShowArt(const char* name, std::int32_t size, const std::optional<SauceRecord>& record,
              const Draw& draw) {
    if (settings.infoMode) {
      ShowInfo(name, size, record);
      return kExitSuccess;
    }
    // The window's width is asked with the canvas open to all of it.
    console.SetCanvasWidth(0);
    console.SetCanvasWidth(ChooseCanvasWidth(settings, record, console.GetWindowWidth()));
    if (!settings.noClear) console.ClearScreen(kBlank, kCurrentAttribute);
    InputOptions options;
    options.iceColours = WantsIceColours(settings, record);
    Render(name, size, CreditsOf(record), OutputCodePage::Cp437, [&] { draw(options); });
    ++picturesDrawn;
    return kExitSuccess;
  }

  // Echo mode: the argument text, expanded, is the one input; no existence
  // test, no load, no screen clear.
  void ShowEcho(const char* argument) {
    text.reset(MakeEchoText(argument));
    console.SetCanvasWidth(0);
    Render("", 0, "", OutputCodePage::Utf8,
           [&] { renderer.RenderInput(text.get(), std::strlen(text.get()), InputOptions{}); });
  }

  // The per-file header of "/INFO": the title line, then the record.
  void ShowInfo(const char* name, std::int32_t size, const std::optional<SauceRecord>& record) {
    ++inputCount;
    console.Printf(kTitleFormat, static_cast<long>(inputCount), ShownPath(name).c_str(),
                   GroupDigits(size, 2, ',', 3, 0));
    const std::string description = DescribeSauce(record);
    console.Printf("\n%s\n", description.c_str());
    text.reset();
  }

  template <typename Draw>
  void Render(const char* name, std::int32_t size, const std::string& credits,
              OutputCodePage codePage, const Draw& draw) {
    SetProgressMarker(kMarkerInputReady);
    if (!settings.colour) console.ResetAttribute();
    ++inputCount;
    if (!settings.traceTitle) SetTitle(name, size, credits);
    console.SetOutputCodePage(codePage);
    draw();
    console.SetOutputCodePage(OutputCodePage::Utf8);
    text.reset();
  }

  void SetTitle(const char* name, std::int32_t size, const std::string& credits) {
    const int length =
        std::snprintf(renderer.titleText, sizeof renderer.titleText, kTitleFormat,
                      static_cast<long>(inputCount), name, GroupDigits(size, 2, ',', 3, 0));
    if (!credits.empty() && length > 0 &&
        static_cast<std::size_t>(length) < sizeof renderer.titleText) {
      std::snprintf(renderer.titleText + length, sizeof renderer.titleText - length, "  %s",
                    credits.c_str());
    }
    console.SetTitle(renderer.titleText);
  }

  // The steps after every entry, skipped ones included; true when ESC at
  // the wait ends the walk.
  bool EndOfInput() {
    console.ResetAttribute();
    // The record is all "/INFO" shows: nothing to pause on.
    if (settings.infoMode) return false;
    if (settings.crlfAfter) console.Printf("\n");
    if (settings.continuous || !settings.pauseAfter) return false;
    const int key = settings.slideshow ? console.WaitForKeyTimed(kSlideshowIntervalMs)
                                       : console.WaitForKey(nullptr, 1);
    return key == keycode::kEscape;
  }

  void Report(const char* format, const char* path) {
    if (!settings.verbose) return;
    const std::string message = FormatMessage(format, ShownPath(path));
    console.Write(message.data(), message.size());
    failures.push_back({message, picturesDrawn});
  }

  // A picture drawn after a failed input's message cleared it off the
  // screen: once the walk is over, such messages are shown again under
  // the last picture, each on a line of its own, so that the user sees
  // what went wrong. Only on a screen: in a file or a pipe every message
  // is there already.
  void ShowWipedMessagesAgain() {
    if (!console.ShowsScreen()) return;
    bool lineStarted = console.GetCursorColumn() != 1;
    for (const Failure& failure : failures) {
      if (failure.picturesBefore == picturesDrawn) continue;
      if (lineStarted) console.Write("\n", 1);
      lineStarted = false;
      console.Write(failure.message.data(), failure.message.size());
    }
  }

  static std::string FormatMessage(const char* format, const std::string& path) {
    const int length = std::snprintf(nullptr, 0, format, path.c_str());
    if (length <= 0) return {};
    std::string message(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(message.data(), message.size(), format, path.c_str());
    message.pop_back();
    return message;
  }

  // A failed input's message, and how many pictures were drawn before it.
  struct Failure {
    std::string message;
    std::int32_t picturesBefore;
  };

  const RunSettings& settings;
  Renderer& renderer;
  // The console the renderer draws on: the walk's titles, clears, messages
  // and waits go there too.
  Console& console;
  std::int32_t inputCount = 0;
  std::int32_t picturesDrawn = 0;
  std::vector<Failure> failures;
  bool walkEnded = false;
  TextBlock text;
};

}  // namespace

char* MakeEchoText(const char* argument) {
  char* text = nullptr;
  try {
    AppendDynamic(&text, argument, 0);
    replaces_all_dynamic(&text, "$ESC", "\x1b");
    replaces_all_dynamic(&text, "\\r", "\r");
    replaces_all_dynamic(&text, "\\n", "\n");
  } catch (...) {
    FreeAndNull(&text);
    throw;
  }
  return text;
}

int ShowInputs(const RunSettings& settings, Renderer& renderer) {
  return InputWalk(settings, renderer).Run();
}

}  // namespace tintrove
