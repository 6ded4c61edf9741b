#include "app/export_inputs.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/art_file.h"
#include "app/exit_codes.h"
#include "app/grid_file.h"
#include "app/load_file.h"
#include "app/messages.h"
#include "app/path_spec.h"
#include "app/whole_picture.h"
#include "app/zip_pack.h"
#include "console/console.h"
#include "console/console_state.h"
#include "console/redirected_console.h"
#include "export/bitmap_font.h"
#include "export/export_sink.h"
#include "export/html_page.h"
#include "export/picture_png.h"
#include "export/utf8_ansi.h"
#include "platform/conventions.h"
#include "platform/files.h"
#include "platform/output_file.h"
#include "text/ascii_case.h"
#include "text/title_text.h"

namespace tintrove {
namespace {

constexpr const char* kStandardInputArgument = "-";
constexpr const char* kStandardOutputPath = "-";
// Standard input's picture in the messages, and its export's name in a
// folder.
constexpr const char* kStandardInputName = "(standard input)";
constexpr const char* kStandardInputExportName = "stdin";
// The largest font file "/EMBEDFONT" takes: web fonts of code page 437
// are tens of kilobytes.
constexpr std::int32_t kLargestEmbeddedFont = 16 * 1024 * 1024;
// The largest file "/FONT" takes: console fonts are a few kilobytes.
constexpr std::int32_t kLargestPngFont = 1024 * 1024;
// Names in the progress line are cut to this many characters.
constexpr std::size_t kProgressNameLength = 48;

// One input of the export: a file found by the walk, or standard input;
// or an argument that named nothing, kept in its place so that its message
// and its failure come in the walk's order.
struct ExportInput {
  ExportInput(std::string path, std::string name, std::string folder, bool standardInput,
              const char* missingFormat)
      : path(std::move(path)),
        name(std::move(name)),
        folder(std::move(folder)),
        standardInput(standardInput),
        missingFormat(missingFormat) {}

  std::string path;    // empty for standard input
  std::string name;    // the file's own name, for the export's name
  std::string folder;  // its folder with the separator ("" for the current one)
  bool standardInput = false;
  const char* missingFormat = nullptr;  // the message of an argument that named nothing
  // A pack's member: its whole path in the pack at `path`; `name` is then
  // the pack's name and the member's path flattened ("pack.zip.sub_A.ANS").
  std::string member;
  // Why a pack could not be opened (its member list is unknown).
  std::string packFailure;
};

const char* ExtensionOf(ExportFormat format) {
  if (format == ExportFormat::Png) return ".png";
  return format == ExportFormat::Html ? ".html" : ".utf8";
}

const char* FormatName(ExportFormat format) {
  if (format == ExportFormat::Png) return "png";
  return format == ExportFormat::Html ? "html" : "utf8";
}

// Whether the format writes one picture a file, never several one after
// another on one stream.
bool OnePictureAStream(ExportFormat format) {
  return format == ExportFormat::Html || format == ExportFormat::Png;
}

// The path rules treat '\\' as '/' wherever they split paths.
bool EndsWithSeparator(const std::string& path) {
  return !path.empty() && (path.back() == '/' || path.back() == '\\');
}

class ExportRun {
 public:
  explicit ExportRun(const RunSettings& settings) : settings(settings) {}

  int Run() {
    if (settings.echoMode) {
      ReportOnStandardError("tintrove: /EXPORT exports pictures, not echo text (/ECHO)");
      return kExitFileNotSpecified;
    }
    if (settings.positionalArgs.empty()) {
      ReportOnStandardError(
          std::string("tintrove: /EXPORT needs a file, a folder, a pattern or -") + kUsageHint);
      return kExitFileNotSpecified;
    }
    toStandardOutput = settings.outputPath == kStandardOutputPath ||
                       (settings.outputPath.empty() && NamesStandardInput());
    // The Parts' messages stay on standard output unless the export goes
    // there; they never carry an escape code of ours.
    const OutputFile messages =
        toStandardOutput ? OutputFile::StandardError() : OutputFile::StandardOutput();
    RedirectedConsole messageConsole(messages, nullptr, messages.IsTerminal());
    ScopedConsole use(messageConsole);
    if (!ReadFont() || !ReadPngFont()) return kExitFileNotSpecified;
    CollectInputs();
    if (!PlanOutputs()) return kExitFileNotSpecified;
    ExportAll();
    return firstFailure;
  }

 private:
  bool NamesStandardInput() const {
    for (std::size_t i = 0; i < InputArguments(); ++i) {
      if (IsStandardInput(settings.positionalArgs[i])) return true;
    }
    return false;
  }

  std::size_t InputArguments() const {
    return kEveryArgumentIsAnInput ? settings.positionalArgs.size() : 1;
  }

  static bool IsStandardInput(const char* argument) {
    return kDashIsStandardInput && std::strcmp(argument, kStandardInputArgument) == 0;
  }

  // The font the HTML page embeds, read and recognised before anything
  // is exported.
  bool ReadFont() {
    if (settings.exportFormat != ExportFormat::Html || settings.embedFontPath.empty()) return true;
    const char* path = settings.embedFontPath.c_str();
    const std::int64_t size = std::min<std::int64_t>(FullFileSizeOf(path), kLargestEmbeddedFont);
    std::string bytes(static_cast<std::size_t>(std::max<std::int64_t>(size, 0)), '\0');
    const std::int32_t got =
        size > 0 ? ReadRegularFile(path, bytes.data(), static_cast<std::int32_t>(size)) : -1;
    if (got <= 0) {
      ReportOnStandardError("tintrove: /EMBEDFONT cannot read " + ShownName(path));
      return false;
    }
    bytes.resize(static_cast<std::size_t>(got));
    const std::optional<FontKind> kind = FontKindOf(bytes);
    if (!kind) {
      ReportOnStandardError("tintrove: /EMBEDFONT takes a TTF or WOFF font; " + ShownName(path) +
                            " is neither");
      return false;
    }
    fontBytes = std::move(bytes);
    fontKind = *kind;
    return true;
  }

  // The font "/FONT" names for the PNG export, read and recognised before
  // anything is exported.
  bool ReadPngFont() {
    if (settings.exportFormat != ExportFormat::Png || settings.pngFontPath.empty()) return true;
    const char* path = settings.pngFontPath.c_str();
    // One byte past the bound tells a file too large to be a font.
    const std::int64_t size =
        std::clamp<std::int64_t>(FullFileSizeOf(path), 0, kLargestPngFont + 1);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    const std::int32_t got = ReadRegularFile(path, bytes.data(), static_cast<std::int32_t>(size));
    if (got < 0) {
      ReportOnStandardError("tintrove: /FONT cannot read " + ShownName(path));
      return false;
    }
    bytes.resize(static_cast<std::size_t>(got));
    pngFont = got <= kLargestPngFont ? ReadBitmapFont(bytes) : std::nullopt;
    if (!pngFont) {
      ReportOnStandardError("Error: " + ShownName(path) + " is not a font");
      return false;
    }
    return true;
  }

  // Every input, found before the first export: the outputs are planned
  // (and checked against the inputs) as a whole, and the progress line
  // counts them.
  void CollectInputs() {
    const FolderListingScope oneReadingPerFolder;
    for (std::size_t i = 0; i < InputArguments(); ++i) {
      const char* argument = settings.positionalArgs[i];
      if (IsStandardInput(argument)) {
        inputs.push_back({"", kStandardInputExportName, "", true, nullptr});
        continue;
      }
      const PathSpec resolved = ResolvePathSpec(argument);
      DirectorySearch search;
      FindData entry;
      if (!resolved.fits || !search.First(resolved.pattern, entry)) {
        inputs.push_back(
            {resolved.fits ? resolved.pattern : argument, "", "", false, kNoFilesMatchingFormat});
        continue;
      }
      const std::size_t before = inputs.size();
      do {
        if (!TakesEntry(resolved, entry.name, entry.attributes)) continue;
        PathField path;
        if (!BuildMatchPath(resolved, entry.name, path)) {
          inputs.push_back(
              {std::string(resolved.folder) + entry.name, "", "", false, kFileNotFoundFormat});
          continue;
        }
        if (IsZipPack(path, entry.name)) {
          CollectMembers(path, entry.name, resolved.folder);
          continue;
        }
        inputs.push_back({path, entry.name, resolved.folder, false, nullptr});
      } while (search.Next(entry));
      if (resolved.artFilesOnly && inputs.size() == before) {
        inputs.push_back({resolved.pattern, "", "", false, kNoFilesMatchingFormat});
      }
    }
  }

  // A pack's art members, in the order of their whole paths ignoring case.
  void CollectMembers(const char* path, const char* name, const char* folder) {
    ZipPack pack;
    std::string why;
    if (!pack.Open(path, why)) {
      ExportInput failed{path, name, folder, false, nullptr};
      failed.packFailure = why;
      inputs.push_back(failed);
      return;
    }
    const std::vector<const ZipMember*> members = ArtMembers(pack);
    if (members.empty()) {
      inputs.push_back({std::string(path) + "/*", "", "", false, kNoFilesMatchingFormat});
      return;
    }
    for (const ZipMember* member : members) {
      ExportInput input{path, std::string(name) + "." + FlatMemberName(member->name), folder, false,
                        nullptr};
      input.member = member->name;
      inputs.push_back(input);
    }
  }

  // Where each export goes; false (with the reason said) for a request
  // that cannot be carried out.
  bool PlanOutputs() {
    const std::string& output = settings.outputPath;
    const auto found = std::count_if(inputs.begin(), inputs.end(), [](const ExportInput& input) {
      return input.missingFormat == nullptr;
    });
    if (toStandardOutput && !RefuseTerminalForPng()) return false;
    if (output == kStandardOutputPath) {
      if (OnePictureAStream(settings.exportFormat) && found > 1) {
        ReportOnStandardError(std::string("tintrove: /OUTPUT - takes one picture as ") +
                              FormatName(settings.exportFormat) + "; " + std::to_string(found) +
                              " were found");
        return false;
      }
      destinations.assign(inputs.size(), kStandardOutputPath);
      return true;
    }
    const bool intoFolder = !output.empty() && (EndsWithSeparator(output) ||
                                                IsDirectory(output.c_str()) || !NamesOneFile());
    std::set<std::string> taken;
    for (const ExportInput& input : inputs) {
      if (input.missingFormat != nullptr) {
        destinations.emplace_back();
      } else if (output.empty()) {
        destinations.push_back(input.standardInput ? std::string(kStandardOutputPath)
                                                   : FreeName(input.folder, input.name, taken));
      } else if (intoFolder) {
        const std::string folder = EndsWithSeparator(output) ? output : output + "/";
        destinations.push_back(FreeName(folder, input.name, taken));
      } else {
        destinations.push_back(output);
      }
    }
    if (intoFolder) exportFolder = output;
    return NoOutputIsAnInput();
  }

  // A PNG is no text: it never goes to a terminal. True when the export
  // may go on.
  bool RefuseTerminalForPng() const {
    if (settings.exportFormat != ExportFormat::Png || !OutputFile::StandardOutput().IsTerminal()) {
      return true;
    }
    ReportOnStandardError(
        "tintrove: a PNG is not written to a terminal; give /OUTPUT a file or a folder, or "
        "redirect standard output");
    return false;
  }

  // Whether the command line names exactly one file (or standard input):
  // then "/OUTPUT" names the export's own file.
  bool NamesOneFile() const {
    if (InputArguments() != 1) return false;
    const char* argument = settings.positionalArgs[0];
    // A pack counts as a folder, whatever it holds.
    return IsStandardInput(argument) ||
           (!HasWildcard(argument) && IsRegularFile(argument) && !IsZipPack(argument, argument));
  }

  // "<folder><name><extension>", or with "-2", "-3", ... before the
  // extension when an earlier export of this run took that name (letter
  // case aside, as some file systems ignore it).
  std::string FreeName(const std::string& folder, const std::string& name,
                       std::set<std::string>& taken) const {
    const char* extension = ExtensionOf(settings.exportFormat);
    std::string candidate = folder + name + extension;
    for (int number = 2; !taken.insert(FoldedCase(candidate)).second; ++number) {
      candidate = folder + name + "-" + std::to_string(number) + extension;
    }
    return candidate;
  }

  static std::string FoldedCase(std::string text) {
    for (char& c : text) c = static_cast<char>(AsciiLower(static_cast<unsigned char>(c)));
    return text;
  }

  bool NoOutputIsAnInput() const {
    for (const std::string& destination : destinations) {
      if (destination.empty() || destination == kStandardOutputPath) continue;
      for (const ExportInput& input : inputs) {
        if (input.missingFormat == nullptr && !input.standardInput &&
            SameFile(destination.c_str(), input.path.c_str())) {
          ReportOnStandardError("tintrove: " + ShownName(destination.c_str()) +
                                " is an input; its export would overwrite it");
          return false;
        }
      }
    }
    return true;
  }

  void ExportAll() {
    if (!exportFolder.empty() && !inputs.empty()) {
      std::string why;
      if (!MakeFolders(exportFolder.c_str(), why)) {
        ReportOnStandardError("tintrove: cannot make the folder " +
                              ShownName(exportFolder.c_str()) + ": " + why);
        firstFailure = firstFailure ? firstFailure : kExitCannotWrite;
        return;
      }
    }
    for (std::size_t i = 0; i < inputs.size(); ++i) {
      ShowProgress(i, inputs[i]);
      ExportOne(inputs[i], destinations[i]);
    }
    ClearProgress();
    Summarise();
  }

  void ExportOne(const ExportInput& input, const std::string& destination) {
    if (input.missingFormat != nullptr) {
      Fail(kExitFileNotFound, input.missingFormat, input.path.c_str());
      return;
    }
    std::optional<SauceRecord> record;
    const std::optional<Picture> picture = Draw(input, record);
    if (!picture) return;
    const std::string title = TitleOf(input, record);
    if (destination == kStandardOutputPath) {
      const OutputFile out = OutputFile::StandardOutput();
      Write(*picture, title, record, [&](std::string_view bytes) {
        if (!out.WriteAll(bytes.data(), bytes.size())) EndRunForFailedOutput(errno);
      });
      ++exported;
      return;
    }
    std::FILE* file = std::fopen(destination.c_str(), "wb");
    if (file == nullptr) {
      CannotWrite(destination, errno);
      return;
    }
    int error = 0;
    Write(*picture, title, record, [&](std::string_view bytes) {
      if (error == 0 && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        error = errno ? errno : EIO;
      }
    });
    if (std::fclose(file) != 0 && error == 0) error = errno ? errno : EIO;
    if (error != 0) {
      CannotWrite(destination, error);
      return;
    }
    ++exported;
  }

  // The input's whole picture, or nothing after its message.
  // A grid's own cells, palette and font are kept in `grid` for the PNG.
  std::optional<Picture> Draw(const ExportInput& input, std::optional<SauceRecord>& record) {
    grid.reset();
    if (input.standardInput) {
      PipedStatus status = PipedStatus::Drawn;
      std::optional<Picture> picture = DrawWholePictureOfPipe(settings, &record, status, &grid);
      if (status == PipedStatus::Terminal) {
        ClearProgress();
        if (settings.verbose) ReportOnStandardError(kStandardInputIsTerminal);
        if (firstFailure == kExitSuccess) firstFailure = kExitFileNotFound;
        ++failed;
      } else if (status == PipedStatus::Unreadable) {
        Fail(kExitFileNotFound, kFileNotFoundFormat, kStandardInputName);
      } else if (status == PipedStatus::Empty) {
        Fail(kExitFileEmpty, kFileEmptyFormat, kStandardInputName);
      }
      return picture;
    }
    const char* path = input.path.c_str();
    if (!input.packFailure.empty()) {
      ReportUnread(path, input.packFailure);
      return std::nullopt;
    }
    if (!input.member.empty()) return DrawMember(input, record);
    if (!FileExists(path)) {
      Fail(kExitFileNotFound, kFileNotFoundFormat, path);
      return std::nullopt;
    }
    if (FullFileSizeOf(path) > kLargestLoadableSize) {
      Fail(kExitFileEmpty, kFileTooLargeFormat, path);
      return std::nullopt;
    }
    std::string unreadable;
    std::optional<Picture> picture = DrawWholePicture(path, settings, &record, &unreadable, &grid);
    if (!unreadable.empty()) {
      // An input that cannot be read is reported and the walk goes on.
      ClearProgress();
      ReportOnStandardError(CannotReadLine(path, unreadable));
      if (firstFailure == kExitSuccess) firstFailure = kExitFileNotFound;
      ++failed;
    } else if (!picture) {
      Fail(kExitFileEmpty, kFileEmptyFormat, path);
    }
    return picture;
  }

  void ReportUnread(const std::string& where, const std::string& reason) {
    ClearProgress();
    if (settings.verbose) ReportOnStandardError(CannotReadLine(where.c_str(), reason));
    if (firstFailure == kExitSuccess) firstFailure = kExitFileNotFound;
    ++failed;
  }

  // A pack's member, read into memory again from its pack.
  std::optional<Picture> DrawMember(const ExportInput& input, std::optional<SauceRecord>& record) {
    const std::string where = input.path + ": " + input.member;
    ZipPack pack;
    std::string why;
    if (!pack.Open(input.path.c_str(), why)) {
      ReportUnread(input.path, why);
      return std::nullopt;
    }
    const auto found =
        std::find_if(pack.Members().begin(), pack.Members().end(),
                     [&](const ZipMember& member) { return member.name == input.member; });
    if (found == pack.Members().end()) {
      ReportUnread(where, "it is no longer in the pack");
      return std::nullopt;
    }
    std::string bytes;
    const ZipRead result = pack.Read(*found, bytes, why);
    if (result != ZipRead::Read) {
      ReportUnread(where, ZipReadFailure(result, why));
      return std::nullopt;
    }
    if (bytes.empty()) {
      Fail(kExitFileEmpty, kFileEmptyFormat, where.c_str());
      return std::nullopt;
    }
    return DrawWholePictureOfBytes(bytes, where.c_str(), settings, &record, &grid, input.member);
  }

  // The page's title: the SAUCE credits, or the file's name.
  static std::string TitleOf(const ExportInput& input, const std::optional<SauceRecord>& record) {
    const std::string credits = CreditsOf(record);
    if (!credits.empty()) return credits;
    return ShownName(input.standardInput ? kStandardInputName : input.name.c_str());
  }

  void Write(const Picture& picture, const std::string& title,
             const std::optional<SauceRecord>& record, const ExportSink& sink) const {
    if (settings.exportFormat == ExportFormat::Png) {
      PngPictureOptions options;
      options.font = pngFont ? &*pngFont : nullptr;
      // "/DOTS" first, then the record's letter spacing, else 8.
      const int recordDots = record ? record->LetterSpacingDots() : 0;
      options.dots = settings.dots != 0 ? settings.dots : recordDots != 0 ? recordDots : 8;
      options.aspect = settings.aspect != 0;
      if (!grid) {
        WritePicturePng(picture, options, sink);
        return;
      }
      // A grid's own font and palette win over the default and over
      // "/FONT", which only replaces the default: the PNG draws the grid's
      // cells in exactly its colours.
      std::optional<BitmapFont> gridFont;
      if (grid->font) {
        gridFont = BitmapFontOf(*grid->font);
        options.font = &*gridFont;
      }
      if (grid->palette) options.palette = *grid->palette;
      WritePicturePng(grid->picture, options, sink);
    } else if (settings.exportFormat == ExportFormat::Html) {
      HtmlPageOptions options;
      options.title = title;
      options.fontUrl = settings.fontUrl;
      if (!fontBytes.empty()) options.embeddedFont = EmbeddedFont{fontKind, fontBytes};
      WriteHtmlPage(picture, options, sink);
    } else {
      WriteUtf8Ansi(picture, sink);
    }
  }

  void CannotWrite(const std::string& destination, int error) {
    ClearProgress();
    ReportOnStandardError("tintrove: cannot write " + ShownName(destination.c_str()) + ": " +
                          std::strerror(error));
    if (firstFailure == kExitSuccess) firstFailure = kExitCannotWrite;
    ++failed;
  }

  // One of the expected failures, with its message as the walk that shows
  // pictures gives it.
  void Fail(int code, const char* format, const char* path) {
    // A message starts on a line of its own, not after the progress line.
    ClearProgress();
    if (settings.verbose) StdoutPrintf(format, ShownName(path).c_str());
    if (firstFailure == kExitSuccess) firstFailure = code;
    ++failed;
  }

  // The progress line, only where a person watches standard error: one
  // line written over in place, gone at the end.
  void ShowProgress(std::size_t done, const ExportInput& input) {
    if (!settings.verbose || !OutputFile::StandardError().IsTerminal()) return;
    const std::string name =
        ShownName(input.standardInput ? kStandardInputName : input.path.c_str());
    // Each piece appended in turn: the line starts with the CR that takes
    // the cursor back over the one before.
    std::string line("\rtintrove: exporting ");
    line.append(std::to_string(done + 1)).append(" of ").append(std::to_string(inputs.size()));
    line.append(": ");
    if (name.size() > kProgressNameLength) {
      line.append("...").append(name, name.size() - kProgressNameLength, kProgressNameLength);
    } else {
      line.append(name);
    }
    const std::size_t shown = line.size() - 1;
    if (shown < progressWidth) line.append(progressWidth - shown, ' ');
    progressWidth = shown;
    StdoutFlush();
    OutputFile::StandardError().WriteAll(line.data(), line.size());
  }

  void ClearProgress() {
    if (progressWidth == 0) return;
    StdoutFlush();
    std::string blank(progressWidth + 2, ' ');
    blank.front() = '\r';
    blank.back() = '\r';
    OutputFile::StandardError().WriteAll(blank.data(), blank.size());
    progressWidth = 0;
  }

  void Summarise() const {
    if (!settings.verbose) return;
    std::string line = "tintrove: " + std::to_string(exported) +
                       (exported == 1 ? " picture" : " pictures") + " exported as " +
                       FormatName(settings.exportFormat);
    if (failed > 0) line += ", " + std::to_string(failed) + " failed";
    ReportOnStandardError(line);
  }

  const RunSettings& settings;
  bool toStandardOutput = false;
  std::vector<ExportInput> inputs;
  std::vector<std::string> destinations;
  std::string exportFolder;
  std::string fontBytes;
  FontKind fontKind{};
  std::optional<BitmapFont> pngFont;
  std::optional<GridArt> grid;
  std::size_t progressWidth = 0;
  int exported = 0;
  int failed = 0;
  int firstFailure = kExitSuccess;
};

}  // namespace

int ExportInputs(const RunSettings& settings) { return ExportRun(settings).Run(); }

}  // namespace tintrove
