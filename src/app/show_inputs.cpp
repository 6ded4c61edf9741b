#include "app/show_inputs.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/art_file.h"
#include "app/baud_playback.h"
#include "app/exit_codes.h"
#include "app/grid_file.h"
#include "app/load_file.h"
#include "app/messages.h"
#include "app/path_spec.h"
#include "app/piped_input.h"
#include "app/stream_picture.h"
#include "app/view_picture.h"
#include "app/whole_picture.h"
#include "app/zip_pack.h"
#include "bytes/sauce.h"
#include "console/console.h"
#include "console/console_backend.h"
#include "platform/conventions.h"
#include "platform/deadline_timer.h"
#include "platform/files.h"
#include "text/ascii_case.h"
#include "text/cp437.h"
#include "text/digits.h"
#include "text/progress_marker.h"
#include "text/strings.h"
#include "text/title_text.h"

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
constexpr const char* kNotShownAgainFormat = "%s is not shown again: it was read once\n";
constexpr const char* kRateFormat = "  %ld bps";
// Said of a picture whose record marks it as an animation: drawn at once
// it is over in a blink.
constexpr const char* kAnimationHint = "animation: try /BAUD 9600";

// What the user chose at the pause after an input.
enum class Step { kNext, kQuit, kPrevious };

Step StepOf(ViewAction action) {
  switch (action) {
    case ViewAction::kQuit:
      return Step::kQuit;
    case ViewAction::kPrevious:
      return Step::kPrevious;
    default:
      return Step::kNext;
  }
}

bool IsAnimation(const std::optional<SauceRecord>& record) {
  return record && record->dataType == kSauceDataCharacter &&
         record->fileType == kSauceFileAnsiMation;
}

// Playback on the walk's console: the system's monotonic clock and timer,
// each frame sent to the terminal, the keys read whole.
class ConsolePlaybackPort : public PlaybackPort {
 public:
  ConsolePlaybackPort(Console& console, std::function<void(std::int32_t)> rateChanged)
      : console(console), rateChanged(std::move(rateChanged)) {}

  PlayInstant Now() override { return MonotonicNow(); }
  void WaitUntil(PlayInstant deadline) override { timer.WaitUntil(deadline); }
  void ShowFrame() override { console.Flush(); }
  std::optional<int> TakeKey() override {
    if (!console.KeyPending()) return std::nullopt;
    return console.CompleteKey(console.ReadKey());
  }
  void RateChanged(std::int32_t bitsPerSecond) override { rateChanged(bitsPerSecond); }

 private:
  Console& console;
  std::function<void(std::int32_t)> rateChanged;
  DeadlineTimer timer;
};

// Walks the inputs of one run; owns the current input text.
class InputWalk {
 public:
  InputWalk(const RunSettings& settings, Renderer& renderer)
      : settings(settings), renderer(renderer), console(renderer.console) {
    // The scroll view needs a terminal with a keyboard, and a pause to
    // open at ("/NP", "/cont" and echo mode have none).
    if (!settings.echoMode && !settings.infoMode && !settings.continuous && settings.pauseAfter) {
      scroller = console.Backend().Scroller();
    }
  }

  int Run() {
    if (settings.echoMode) {
      ShowEcho(settings.positionalArgs[0]);
      EndOfInput();
      return kExitSuccess;
    }
    if (scroller) walkLength = CountInputs();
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
    return firstFailure != kExitSuccess ? firstFailure : unreadFailure;
  }

 private:
  // One positional argument: a file, a folder, a pattern, or "-".
  int WalkInput(const char* argument) {
    if (kDashIsStandardInput && std::strcmp(argument, kStandardInputArgument) == 0) {
      const int code = ShowStandardInput();
      if (code == kExitSuccess && !walkEnded) walkEnded = EndOfInputWithReturns();
      return code;
    }
    const PathSpec resolved = ResolvePathSpec(argument);
    DirectorySearch search;
    FindData entry;
    if (!resolved.fits || !search.First(resolved.pattern, entry)) {
      Report(kNoFilesMatchingFormat, resolved.fits ? resolved.pattern : argument);
      return kExitFileNotFound;
    }
    bool anyTaken = false;
    do {
      // A folder's other entries (notes, archives, programs) are passed
      // over without a pause.
      if (resolved.artFilesOnly && !TakesEntry(resolved, entry.name, entry.attributes)) continue;
      anyTaken = true;
      entryShown = false;
      const int code = ShowEntry(resolved, entry);
      if (code != kExitSuccess) return code;
      if (walkEnded) break;
      // An entry skipped or not shown ("." and "..", a FIFO, a file that
      // cannot be read) gets no wait and no line break.
      if (!entryShown) continue;
      if (EndOfInputWithReturns()) {
        walkEnded = true;
        break;
      }
    } while (search.Next(entry));
    if (resolved.artFilesOnly && !anyTaken) {
      Report(kNoFilesMatchingFormat, resolved.pattern);
      return kExitFileNotFound;
    }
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
      case PipedInput::Start::Terminal:
        if (settings.verbose) ReportOnStandardError(kStandardInputIsTerminal);
        return kExitFileNotFound;
      case PipedInput::Start::EndedByUser:
        walkEnded = true;
        return kExitSuccess;
      case PipedInput::Start::Whole:
        return ShowWholeInput(input.WholeBytes());
      case PipedInput::Start::Streamed:
        break;
    }
    // Its record comes at its end: only "/TYPE" can say what it is. A grid
    // is read whole first.
    const ArtTypeChoice chosen = ChooseArtType(settings, {}, std::nullopt, {});
    if (!IsStreamType(chosen.type)) {
      const std::string bytes = ReadPipeWhole(input);
      if (input.EndedByUser()) {
        walkEnded = true;
        return kExitSuccess;
      }
      const GridArt art =
          LoadGrid(chosen.type, GridBytes(bytes, bytes.size(), input.Record().has_value()),
                   GridOptionsFor(settings, input.Record()));
      const int code = ShowGrid(kStandardInputName, SizeForTitle(input.BytesSoFar()),
                                input.Record(), chosen, art);
      Remember("", kStandardInputName, true);
      return code;
    }
    if (settings.infoMode) {
      input.SkipToEnd();
      if (input.EndedByUser()) {
        walkEnded = true;
        return kExitSuccess;
      }
      ShowInfo(kStandardInputName, SizeForTitle(input.BytesSoFar()), input.Record(),
               ChooseArtType(settings, {}, input.Record(), {}));
      return kExitSuccess;
    }
    const int code = ShowArt(
        kStandardInputName, SizeForTitle(input.BytesSoFar()), std::nullopt, chosen,
        [&](Renderer& drawer, const InputOptions& options, Playback* paced) {
          if (paced) {
            paced->Play(drawer, input, SIZE_MAX, options);
          } else {
            StreamPicture(drawer, input, SIZE_MAX, options);
          }
        },
        Drawable::Once);
    Remember("", kStandardInputName, true);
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
    const int code = ShowBytes(kStandardInputName, {}, bytes);
    Remember("", kStandardInputName, true);
    return code;
  }

  // An input held in memory, titled `name`; `fileName` (empty for none)
  // gives its extension to the choice of its type.
  int ShowBytes(const char* name, std::string_view fileName, const std::string& bytes) {
    text.reset(static_cast<char*>(std::calloc(bytes.size() + 1, 1)));
    if (!text) throw std::bad_alloc();
    std::memcpy(text.get(), bytes.data(), bytes.size());
    const ArtFacts facts = ExamineArt(text.get(), bytes.size());
    const ArtTypeChoice choice = ChooseArtType(
        settings, std::string_view(bytes).substr(0, kArtTypeHeadBytes), facts.record, fileName);
    const auto size = static_cast<std::int32_t>(bytes.size());
    if (!IsStreamType(choice.type)) {
      const GridArt art = LoadGridBytes(bytes, choice.type, settings);
      return ShowGrid(name, size, facts.record, choice, art);
    }
    return ShowArt(name, size, facts.record, choice,
                   [&](Renderer& drawer, const InputOptions& options, Playback* paced) {
                     if (!paced) {
                       drawer.RenderInput(text.get(), facts.pictureLength, options);
                       return;
                     }
                     MemoryBlocks held(text.get(), facts.pictureLength);
                     paced->Play(drawer, held, facts.pictureLength, options);
                   });
  }

  // An art pack: each member that is an art file, in the order of its
  // whole path ignoring case, read into memory and shown as a file is,
  // titled "pack.zip: member". A member that cannot be read is said and
  // the walk goes on; the pack's own pause after each picture.
  int ShowZip(const char* path, const char* name) {
    ZipPack pack;
    std::string why;
    if (!pack.Open(path, why)) return CannotRead(path, why);
    const std::vector<const ZipMember*> members = ArtMembers(pack);
    if (members.empty()) {
      Report(kNoFilesMatchingFormat, (std::string(path) + "/*").c_str());
      return kExitFileNotFound;
    }
    for (const ZipMember* member : members) {
      entryShown = false;
      ShowZipMember(pack, *member, path, name);
      if (!entryShown) continue;
      Remember(path, name, false, member->name);
      if (walkEnded) break;
      if (EndOfInputWithReturns()) {
        walkEnded = true;
        break;
      }
    }
    // The pauses were the pack's own.
    entryShown = false;
    return kExitSuccess;
  }

  void ShowZipMember(ZipPack& pack, const ZipMember& member, const char* path, const char* name) {
    std::string bytes;
    std::string why;
    const std::string title = std::string(name) + ": " + TitleText(member.name.c_str());
    const std::string where = std::string(path) + ": " + member.name;
    const ZipRead result = pack.Read(member, bytes, why);
    if (result != ZipRead::Read) {
      CannotRead(where.c_str(), ZipReadFailure(result, why));
      return;
    }
    if (bytes.empty()) {
      Report(kFileEmptyFormat, where.c_str());
      if (unreadFailure == kExitSuccess) unreadFailure = kExitFileEmpty;
      return;
    }
    ShowBytes(title.c_str(), member.name, bytes);
  }

  // A member shown before, read from its pack again.
  void ShowZipMemberAgain(const std::string& path, const std::string& name,
                          const std::string& wanted) {
    ZipPack pack;
    std::string why;
    if (!pack.Open(path.c_str(), why)) {
      CannotRead(path.c_str(), why);
      return;
    }
    for (const ZipMember& member : pack.Members()) {
      if (member.name == wanted) {
        ShowZipMember(pack, member, path.c_str(), name.c_str());
        return;
      }
    }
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
    const int code = ShowFile(path, entry.name);
    if (code == kExitSuccess && entryShown) Remember(path, entry.name, false);
    return code;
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
    // Opened once; each drawing reads it from its start ("/SCROLL" draws
    // in memory first).
    PictureFile picture(path, fullSize);
    if (!picture.Opened()) return CannotRead(path, picture.Failure());
    if (fullSize <= 0 || picture.DeliversNothing()) {
      Report(kFileEmptyFormat, path);
      return kExitFileEmpty;
    }
    if (HasZipExtension(name) || LooksLikeZip(picture.Head())) return ShowZip(path, name);
    const ArtTypeChoice choice = ChooseArtType(settings, picture.Head(), picture.Record(), name);
    if (!IsStreamType(choice.type)) {
      // A file that cannot be opened shows as an empty grid, as a stream
      // that cannot be opened shows as a blank input.
      std::optional<SauceRecord> record;
      std::optional<GridArt> art = LoadGridFile(path, choice.type, settings, &record);
      if (!art) art.emplace();
      return ShowGrid(name, static_cast<std::int32_t>(fullSize), record, choice, *art);
    }
    return ShowArt(name, static_cast<std::int32_t>(fullSize), picture.Record(), choice,
                   [&](Renderer& drawer, const InputOptions& options, Playback* paced) {
                     if (paced) {
                       picture.Play(drawer, options, *paced);
                     } else {
                       picture.Draw(drawer, options);
                     }
                   });
  }

  // A file that exists but cannot be read (no permission, say): its line
  // on standard error, and the walk goes on to end with code 2.
  int CannotRead(const char* path, const std::string& reason) {
    if (settings.verbose) {
      const std::string line = CannotReadLine(path, reason);
      ReportOnStandardError(line);
      failures.push_back({line + "\n", picturesDrawn});
    }
    if (unreadFailure == kExitSuccess) unreadFailure = kExitFileNotFound;
    return kExitSuccess;
  }

  // Whether an input can be drawn more than once ("/SCROLL" draws it in
  // memory first): piped input streamed as it comes cannot.
  enum class Drawable { AgainAndAgain, Once };

  // Shows one input of known record and type: its "/INFO" lines, or its
  // picture on its canvas, drawn by `draw` with the input's options (and
  // the playback, when it is paced).
  template <typename Draw>
  int ShowArt(const char* name, std::int32_t size, const std::optional<SauceRecord>& record,
              const ArtTypeChoice& choice, const Draw& draw,
              Drawable drawable = Drawable::AgainAndAgain) {
    if (settings.infoMode) {
      entryShown = true;
      // What the colours beyond the sixteen come to needs the picture
      // drawn: in memory, where an input can be drawn again.
      std::string colours;
      if (drawable == Drawable::AgainAndAgain) {
        InputOptions options;
        options.iceColours = WantsIceColours(settings, record);
        options.type = choice.type;
        colours = DescribeExactColours(DrawInMemory(record, kInfoScreenRows, options, draw));
      }
      ShowInfo(name, size, record, choice, nullptr, colours);
      return kExitSuccess;
    }
    entryShown = true;
    kept.reset();
    viewed.reset();
    // The window's width is asked with the canvas open to all of it.
    console.SetCanvasWidth(0);
    const int windowColumns = console.GetWindowWidth();
    InputOptions options;
    options.iceColours = WantsIceColours(settings, record);
    options.type = choice.type;
    SetViewTexts(name, record);
    if (scroller && settings.scrollView && drawable == Drawable::AgainAndAgain) {
      // Drawn in memory at the terminal's size, without being shown: a
      // picture taller or wider than the window opens in the view at its
      // top, any other is shown as usual.
      int columns = 0;
      int rows = 0;
      scroller->WindowSize(columns, rows);
      Picture whole = DrawInMemory(record, rows, options, draw);
      if (ViewedWhole(name, size, record, whole)) return kExitSuccess;
    }
    console.SetCanvasWidth(ChooseCanvasWidth(settings, record, windowColumns));
    if (!settings.noClear) console.ClearScreen(kBlank, kCurrentAttribute);
    Playback* const paced = playback.Paces() ? &playback : nullptr;
    playing = paced != nullptr;
    Render(name, size, CreditsOf(record), OutputCodePage::Cp437, [&] {
      // On a terminal the picture is kept while it draws: a scrolling key
      // at the pause opens the view on the rows the user saw go by.
      ScreenModel* screen = scroller ? console.Backend().Screen() : nullptr;
      if (!screen) {
        draw(renderer, options, paced);
        return;
      }
      PictureKeeper keeper(*screen);
      draw(renderer, options, paced);
      if (keeper.Rows() > screen->Rows()) {
        kept = keeper.Take();
        keptScreenTop = keeper.ScreenTopRow();
      }
    });
    playing = false;
    // ESC or 'q' while it played ends the walk, as at the pause.
    if (paced && paced->WalkEnded()) walkEnded = true;
    texts.number = inputCount;
    ++picturesDrawn;
    return kExitSuccess;
  }

  // A grid: its "/INFO" lines, or its picture from its top row, in the
  // nearest console colours, cropped to the window and never wrapped. A
  // grid taller than the window waits at the pause like any tall picture
  // (a scrolling key opens the view on it), and "/SCROLL" opens the view at
  // once on one taller or wider than the window.
  int ShowGrid(const char* name, std::int32_t size, const std::optional<SauceRecord>& record,
               const ArtTypeChoice& choice, const GridArt& art) {
    entryShown = true;
    if (settings.infoMode) {
      ShowInfo(name, size, record, choice, &art);
      return kExitSuccess;
    }
    ReportGridFaults(name, art, settings);
    kept.reset();
    viewed.reset();
    console.SetCanvasWidth(0);
    const int windowColumns = console.GetWindowWidth();
    const int windowRows = console.GetWindowHeight();
    Picture shown = InConsoleColours(art);
    SetViewTexts(name, record);
    if (scroller && settings.scrollView && ViewedWhole(name, size, record, shown)) {
      return kExitSuccess;
    }
    const int canvas = std::min(std::max(shown.Columns(), kClassicCanvasColumns), windowColumns);
    console.SetCanvasWidth(canvas);
    if (!settings.noClear) console.ClearScreen(kBlank, kCurrentAttribute);
    // A grid taller than the window leaves the window's last row to the
    // pause, as a tall picture's last row is the one its cursor ends on.
    // Without a screen every row is written out.
    const int rows = !console.ShowsScreen() || shown.Rows() < windowRows
                         ? shown.Rows()
                         : std::max(windowRows - 1, 1);
    Render(name, size, CreditsOf(record), OutputCodePage::Cp437,
           [&] { ShowGridRows(console, shown, rows); });
    if (scroller && (shown.Rows() > rows || shown.Columns() > canvas)) {
      kept = std::move(shown);
      keptScreenTop = 0;
    }
    texts.number = inputCount;
    ++picturesDrawn;
    return kExitSuccess;
  }

  void SetViewTexts(const char* name, const std::optional<SauceRecord>& record) {
    texts = ViewTexts{};
    texts.name = name;
    if (record) {
      texts.title = record->title;
      texts.author = record->author;
    }
    texts.count = walkLength;
    texts.animationHint = IsAnimation(record) && !playback.Paces() ? kAnimationHint : "";
  }

  // "/SCROLL": a picture taller or wider than the window opens in the
  // view at its top in place of being drawn; true when it did.
  bool ViewedWhole(const char* name, std::int32_t size, const std::optional<SauceRecord>& record,
                   const Picture& whole) {
    int columns = 0;
    int rows = 0;
    scroller->WindowSize(columns, rows);
    if (whole.Rows() <= rows && whole.Columns() <= columns) return false;
    ++inputCount;
    texts.number = inputCount;
    if (!settings.traceTitle) SetTitle(name, size, CreditsOf(record));
    ViewStart start;
    start.autoScroll = settings.slideshow != 0;
    start.goOnMilliseconds = settings.slideSeconds * 1000;
    viewed = StepOf(RunScrollView(*scroller, whole, texts, start, clock));
    text.reset();
    return true;
  }

  // The picture `draw` draws, on a memory screen as wide as the whole
  // picture's canvas and as tall as the window.
  template <typename Draw>
  Picture DrawInMemory(const std::optional<SauceRecord>& record, int rows,
                       const InputOptions& options, const Draw& draw) {
    return DrawOnMemoryScreen(settings, record, rows, options,
                              [&draw](Renderer& drawer, const InputOptions& drawOptions) {
                                draw(drawer, drawOptions, nullptr);
                              });
  }

  // Echo mode: the argument text, expanded, is the one input; no existence
  // test, no load, no screen clear.
  void ShowEcho(const char* argument) {
    text.reset(MakeEchoText(argument));
    console.SetCanvasWidth(0);
    Render("", 0, "", OutputCodePage::Utf8,
           [&] { renderer.RenderInput(text.get(), std::strlen(text.get()), InputOptions{}); });
  }

  // The per-file header of "/INFO": the title line, the type and why it
  // was chosen, then the record.
  void ShowInfo(const char* name, std::int32_t size, const std::optional<SauceRecord>& record,
                const ArtTypeChoice& choice, const GridArt* grid = nullptr,
                const std::string& colours = {}) {
    ++inputCount;
    console.Printf(kTitleFormat, static_cast<long>(inputCount), ShownName(name).c_str(),
                   GroupDigits(size, 2, ',', 3, 0));
    const std::string description =
        DescribeArtType(choice) + "\n" +
        (IsAnimation(record) ? std::string(kAnimationHint) + "\n" : "") +
        (grid ? DescribeGrid(*grid) : std::string()) + colours + DescribeSauce(record);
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

  // The title of the input in hand: while it plays paced, with the rate.
  void SetTitle(const char* name, std::int32_t size, const std::string& credits) {
    titleName = name;
    titleSize = size;
    titleCredits = credits;
    int length =
        std::snprintf(renderer.titleText, sizeof renderer.titleText, kTitleFormat,
                      static_cast<long>(inputCount), name, GroupDigits(size, 2, ',', 3, 0));
    if (playing && playback.Paces() && length > 0 &&
        static_cast<std::size_t>(length) < sizeof renderer.titleText) {
      length += std::snprintf(renderer.titleText + length, sizeof renderer.titleText - length,
                              kRateFormat, static_cast<long>(playback.Rate()));
    }
    if (!credits.empty() && length > 0 &&
        static_cast<std::size_t>(length) < sizeof renderer.titleText) {
      std::snprintf(renderer.titleText + length, sizeof renderer.titleText - length, "  %s",
                    credits.c_str());
    }
    console.SetTitle(renderer.titleText);
  }

  // The steps after every entry shown: what the user
  // chose at the wait (or in the view that a scrolling key opened there).
  Step EndOfInput() {
    if (viewed) {
      // The view was the pause.
      const Step step = *viewed;
      viewed.reset();
      return step;
    }
    console.ResetAttribute();
    // The record is all "/INFO" shows: nothing to pause on.
    if (settings.infoMode) return Step::kNext;
    if (settings.crlfAfter) console.Printf("\n");
    if (settings.continuous || !settings.pauseAfter) return Step::kNext;
    // Keys are read whole: an extended key's second code is never left
    // for the next wait (where Home's would be taken for 'G').
    const int key = console.CompleteKey(settings.slideshow
                                            ? console.WaitForKeyTimed(settings.slideSeconds * 1000)
                                            : console.WaitForKey(nullptr, 1));
    if (kept && scroller && OpensScrollView(key, kept->Columns() > console.GetWindowWidth())) {
      ViewStart start;
      start.top = keptScreenTop;
      start.key = key;
      return StepOf(RunScrollView(*scroller, *kept, texts, start, clock));
    }
    if (key == keycode::kEscape || key == 'q') return Step::kQuit;
    if (key == 'p' || key == keycode::kBackspace) return Step::kPrevious;
    return Step::kNext;
  }

  // '+' or '-' while an input plays: the title says the new rate.
  void RateChanged() {
    if (settings.traceTitle) return;
    const std::string name = titleName;
    SetTitle(name.c_str(), titleSize, titleCredits);
  }

  // EndOfInput, going back through the pictures already shown as often
  // as the user asks; true when the walk is to end.
  bool EndOfInputWithReturns() {
    const bool atShown = lastShown;
    lastShown = false;
    for (;;) {
      const Step step = EndOfInput();
      if (step == Step::kQuit) return true;
      if (step == Step::kNext) return false;
      // Previous: the picture before the one just shown, or the last one
      // shown when the pause followed a skipped entry; at the first there
      // is nothing before, and the pause stays.
      const long before = static_cast<long>(shown.size()) - (atShown ? 2 : 1);
      if (before >= 0) return ShowAgainFrom(static_cast<std::size_t>(before));
    }
  }

  // Shows the pictures from `at` on again, one pause each, as the user
  // goes back and forth, until the user goes on past the last one shown
  // (false: the walk goes on) or ends the walk (true).
  bool ShowAgainFrom(std::size_t at) {
    for (;;) {
      ShowAgain(shown[at]);
      if (walkEnded) return true;
      const Step step = EndOfInput();
      if (step == Step::kQuit) return true;
      if (step == Step::kPrevious) {
        if (at > 0) --at;
        continue;
      }
      if (++at >= shown.size()) return false;
    }
  }

  struct ShownInput {
    std::string path;
    std::string name;
    std::int32_t number;
    bool standardInput;
    // A pack's member: its whole path in the pack at `path`.
    std::string member;
  };

  void Remember(const char* path, const char* name, bool standardInput,
                const std::string& member = {}) {
    // "/INFO" shows no picture to go back to.
    lastShown = !settings.infoMode;
    if (settings.infoMode || settings.continuous || !settings.pauseAfter) return;
    shown.push_back(ShownInput{path, name, inputCount, standardInput, member});
  }

  // A picture shown before, again with the number it had.
  void ShowAgain(const ShownInput& input) {
    const std::int32_t countNow = inputCount;
    inputCount = input.number - 1;
    if (input.standardInput) {
      kept.reset();
      if (!settings.noClear) console.ClearScreen(kBlank, kCurrentAttribute);
      console.SetOutputCodePage(OutputCodePage::Utf8);
      console.Printf(kNotShownAgainFormat, kStandardInputName);
    } else if (!input.member.empty()) {
      ShowZipMemberAgain(input.path, input.name, input.member);
    } else {
      ShowFile(input.path.c_str(), input.name.c_str());
    }
    inputCount = countNow;
  }

  // How many pictures the walk holds (the entries its search finds that
  // are not skipped), for the view's status row.
  long CountInputs() const {
    const std::size_t inputs = kEveryArgumentIsAnInput ? settings.positionalArgs.size() : 1;
    long count = 0;
    for (std::size_t index = 0; index < inputs; ++index) {
      const char* argument = settings.positionalArgs[index];
      if (kDashIsStandardInput && std::strcmp(argument, kStandardInputArgument) == 0) {
        ++count;
        continue;
      }
      const PathSpec resolved = ResolvePathSpec(argument);
      DirectorySearch search;
      FindData entry;
      if (!resolved.fits || !search.First(resolved.pattern, entry)) continue;
      do {
        if (TakesEntry(resolved, entry.name, entry.attributes)) ++count;
      } while (search.Next(entry));
    }
    return count;
  }

  void Report(const char* format, const char* path) {
    if (!settings.verbose) return;
    const std::string message = FormatMessage(format, ShownName(path));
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
  // Each input played paced when "/BAUD" asks; its rate steps with '+'
  // and '-' and carries over to the inputs after.
  ConsolePlaybackPort playbackPort{console, [this](std::int32_t) { RateChanged(); }};
  Playback playback{settings.baud, playbackPort};
  // Whether an input plays paced now, and the parts of its title.
  bool playing = false;
  std::string titleName;
  std::int32_t titleSize = 0;
  std::string titleCredits;
  std::int32_t inputCount = 0;
  std::int32_t picturesDrawn = 0;
  // The run's code when a file that cannot be read was passed over.
  int unreadFailure = kExitSuccess;
  // Whether the entry in hand showed anything (a picture, or its record).
  bool entryShown = false;
  std::vector<Failure> failures;
  bool walkEnded = false;
  TextBlock text;
  // The scroll view's screen, when the walk can open it; the picture kept
  // from the terminal while the input drew (only when taller than the
  // window), the picture row the screen's top row was, and the status
  // row's texts.
  ScrollSurface* scroller = nullptr;
  std::optional<Picture> kept;
  int keptScreenTop = 0;
  ViewTexts texts;
  long walkLength = 0;
  SteadyClock clock;
  // Set when "/SCROLL" showed the input in the view: what the user chose
  // there, in place of the pause.
  std::optional<Step> viewed;
  // The pictures shown, for going back; whether the last entry was one.
  std::vector<ShownInput> shown;
  bool lastShown = false;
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
