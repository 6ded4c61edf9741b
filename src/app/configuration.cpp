#include "app/configuration.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "app/baud_playback.h"
#include "app/show_inputs.h"
#include "config/ini.h"
#include "console/colour_depth.h"
#include "platform/files.h"
#include "screen/screen_model.h"
#include "text/title_text.h"

namespace tintrove {
namespace {

constexpr const char* kFileName = "tintrove.ini";

std::string UserConfigurationPath() {
  const std::string folder = UserConfigurationFolder();
  return folder.empty() ? folder : folder + "/" + kFileName;
}

// A key's value read for the run: understood, or reported with its file,
// line and what the key takes, the default staying in place.
class KeyReader {
 public:
  KeyReader(std::string_view text, const char* path, std::vector<std::string>* problems)
      : text(text), path(path), problems(problems) {}

  void Flag(const char* key, std::int32_t& field) {
    const std::optional<IniEntry> entry = Entry(key);
    if (!entry) return;
    switch (ParseIniBool(Unquoted(entry->value))) {
      case IniBool::Yes:
        field = 1;
        break;
      case IniBool::No:
        field = 0;
        break;
      case IniBool::NotUnderstood:
        Problem(key, *entry, "yes or no");
        break;
    }
  }

  // Calls apply with the key's number when it is a whole number from
  // `lowest` to `highest`.
  template <typename Apply>
  void Number(const char* key, std::int32_t lowest, std::int32_t highest, const char* takes,
              Apply apply) {
    NumberWhere(
        key, takes, [&](std::int32_t value) { return value >= lowest && value <= highest; }, apply);
  }

  // A number from `lowest` to `highest`, or 0 for none.
  template <typename Apply>
  void NumberOrNone(const char* key, std::int32_t lowest, std::int32_t highest, const char* takes,
                    Apply apply) {
    NumberWhere(
        key, takes,
        [&](std::int32_t value) { return value == 0 || (value >= lowest && value <= highest); },
        apply);
  }

  // Calls apply with the key's text, unquoted; apply says whether it
  // understood it.
  template <typename Apply>
  void Text(const char* key, const char* takes, Apply apply) {
    const std::optional<IniEntry> entry = Entry(key);
    if (!entry) return;
    if (!apply(Unquoted(entry->value))) Problem(key, *entry, takes);
  }

 private:
  // Calls apply with the key's number when it is a whole number that
  // `accepts` takes; says that it is not understood otherwise.
  template <typename Accepts, typename Apply>
  void NumberWhere(const char* key, const char* takes, Accepts accepts, Apply apply) {
    const std::optional<IniEntry> entry = Entry(key);
    if (!entry) return;
    const std::optional<std::int32_t> value = WholeNumber(entry->value);
    if (!value || !accepts(*value)) {
      Problem(key, *entry, takes);
      return;
    }
    apply(*value);
  }

  // The entry of a key present with a value; an empty value leaves the
  // default, as an absent key does.
  std::optional<IniEntry> Entry(const char* key) const {
    std::optional<IniEntry> entry = FindIniEntryIn(text, kConfigurationSection, key);
    if (entry && entry->value.empty()) return std::nullopt;
    return entry;
  }

  static std::string Unquoted(const std::string& value) {
    const std::size_t first = value.find_first_not_of("; \t\"");
    if (first == std::string::npos) return {};
    const std::size_t last = value.find_last_not_of("; \t\"");
    return value.substr(first, last - first + 1);
  }

  static std::optional<std::int32_t> WholeNumber(const std::string& text) {
    std::size_t at = text[0] == '+' || text[0] == '-' ? 1 : 0;
    if (at == text.size() || text.size() - at > 10) return std::nullopt;
    for (std::size_t i = at; i < text.size(); ++i) {
      if (text[i] < '0' || text[i] > '9') return std::nullopt;
    }
    return ParseNumber(text.c_str());
  }

  void Problem(const char* key, const IniEntry& entry, const char* takes) {
    if (problems == nullptr) return;
    problems->push_back("tintrove: " + ShownName(path) + ", line " + std::to_string(entry.line) +
                        ": " + key + " = \"" + TitleText(entry.value.c_str()) +
                        "\" is not understood (" + takes + "); the default is used");
  }

  std::string_view text;
  const char* path;
  std::vector<std::string>* problems;
};

}  // namespace

std::int32_t ParseNumber(const char* text) {
  const long long value = std::strtoll(text, nullptr, 10);
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(value);
}

std::string ConfigurationFilePath(const std::string& executableFolder) {
  const std::string besideProgram =
      executableFolder.empty()
          ? std::string(kFileName)
          : executableFolder + (executableFolder.back() == '/' ? "" : "/") + kFileName;
  if (IsRegularFile(besideProgram.c_str())) return besideProgram;
  const std::string user = UserConfigurationPath();
  return user.empty() ? besideProgram : user;
}

void ReadConfiguration(RunSettings& settings, const char* path,
                       std::vector<std::string>* problems) {
  // Read once, with a size bound, a regular file only: a FIFO, a device
  // or a huge file in its place costs no wait and no repeated scans.
  std::string text;
  if (!ReadIniText(path, text)) return;
  KeyReader keys(text, path, problems);
  keys.Flag("ANSI", settings.processAnsi);
  keys.Number("Fix", 0, 2, "0, 1 or 2", [&](std::int32_t value) {
    if (value > 0) RequestFixMode(settings, value);
  });
  keys.Flag("Colour", settings.colour);
  keys.Flag("Pause", settings.pauseAfter);
  keys.Number("Speed", 0, 3, "0, 1, 2 or 3", [&](std::int32_t value) {
    if (value > 0) RequestPace(settings, static_cast<Pace>(value));
  });
  keys.Flag("Slideshow", settings.slideshow);
  keys.Number("Delay", 0, kLongestSlideSeconds, "the seconds a picture, 0 to 3600",
              [&](std::int32_t value) { settings.slideSeconds = value; });
  keys.NumberOrNone("Baud", kLowestBaud, kHighestBaud,
                    "bits a second from 50 to 10000000, 0 for none",
                    [&](std::int32_t value) { settings.baud = value; });
  keys.Flag("Step", settings.stepMode);
  keys.Flag("Trace", settings.traceTitle);
  keys.Number("Width", 0, INT32_MAX, "a number of characters, 0 for none",
              [&](std::int32_t value) { settings.wrapWidth = value; });
  keys.Number("Cols", 0, kMaxScreenColumns, "a number of columns from 0 to 2048",
              [&](std::int32_t value) { settings.canvasColumns = value; });
  keys.Flag("ICE", settings.iceColours);
  keys.Flag("Scroll", settings.scrollView);
  keys.Text("Depth", "16, 256, 24BIT or AUTO", [&](const std::string& value) {
    return ApplyColourDepth(value.c_str(), settings.colourDepth);
  });
  keys.Flag("Vga", settings.vgaColours);
}

bool ApplyColourDepth(const char* text, std::int32_t& field) {
  std::optional<ColourDepth> depth;
  if (!ParseColourDepth(text, depth)) return false;
  field = !depth                              ? 0
          : *depth == ColourDepth::Sixteen    ? 16
          : *depth == ColourDepth::Indexed256 ? 256
                                              : 24;
  return true;
}

}  // namespace tintrove
