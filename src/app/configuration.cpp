#include "app/configuration.h"

#include <cstdlib>

#include "config/ini.h"
#include "platform/files.h"

namespace tintrove {
namespace {

constexpr const char* kFileName = "tintrove.ini";
// The INI reader's value field: 256 characters and a NUL.
constexpr int kValueFieldSize = 257;

std::string UserConfigurationPath() {
  const std::string folder = UserConfigurationFolder();
  return folder.empty() ? folder : folder + "/" + kFileName;
}

void ReadFlag(std::string_view text, const char* key, std::int32_t& field) {
  std::int32_t value = 0;
  if (ReadIniBoolIn(text, kConfigurationSection, key, &value)) field = value;
}

// Calls apply with the key's number when the key is present with a
// non-empty value.
template <typename Apply>
void ReadNumber(std::string_view text, const char* key, Apply apply) {
  char value[kValueFieldSize] = {};
  if (ReadIniStringIn(value, text, kConfigurationSection, key) && value[0] != '\0') {
    apply(ParseNumber(value));
  }
}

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

void ReadConfiguration(RunSettings& settings, const char* path) {
  // Read once, with a size bound, a regular file only: a FIFO, a device
  // or a huge file in its place costs no wait and no repeated scans.
  std::string text;
  if (!ReadIniText(path, text)) return;
  ReadFlag(text, "ANSI", settings.processAnsi);
  ReadNumber(text, "Fix", [&](std::int32_t value) { RequestFixMode(settings, value); });
  ReadFlag(text, "Colour", settings.colour);
  ReadFlag(text, "Pause", settings.pauseAfter);
  ReadNumber(text, "Speed", [&](std::int32_t value) {
    if (value >= 1 && value <= 3) RequestPace(settings, static_cast<Pace>(value));
  });
  ReadFlag(text, "Slideshow", settings.slideshow);
  ReadFlag(text, "Step", settings.stepMode);
  ReadFlag(text, "Trace", settings.traceTitle);
  ReadNumber(text, "Width",
             [&](std::int32_t value) { settings.wrapWidth = value < 1 ? 1 : value; });
  ReadNumber(text, "Cols",
             [&](std::int32_t value) { settings.canvasColumns = value < 0 ? 0 : value; });
  ReadFlag(text, "ICE", settings.iceColours);
  ReadFlag(text, "Scroll", settings.scrollView);
}

}  // namespace tintrove
