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

void ReadFlag(const char* path, const char* key, std::int32_t& field) {
  std::int32_t value = 0;
  if (ReadIniBool(path, kConfigurationSection, key, &value)) field = value;
}

// Calls apply with the key's number when the key is present with a
// non-empty value.
template <typename Apply>
void ReadNumber(const char* path, const char* key, Apply apply) {
  char value[kValueFieldSize] = {};
  if (ReadIniString(value, path, kConfigurationSection, key) && value[0] != '\0') {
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
  ReadFlag(path, "ANSI", settings.processAnsi);
  ReadNumber(path, "Fix", [&](std::int32_t value) { RequestFixMode(settings, value); });
  ReadFlag(path, "Colour", settings.colour);
  ReadFlag(path, "Pause", settings.pauseAfter);
  ReadNumber(path, "Speed", [&](std::int32_t value) {
    if (value >= 1 && value <= 3) RequestPace(settings, static_cast<Pace>(value));
  });
  ReadFlag(path, "Slideshow", settings.slideshow);
  ReadFlag(path, "Step", settings.stepMode);
  ReadFlag(path, "Trace", settings.traceTitle);
  ReadNumber(path, "Width",
             [&](std::int32_t value) { settings.wrapWidth = value < 1 ? 1 : value; });
  ReadNumber(path, "Cols",
             [&](std::int32_t value) { settings.canvasColumns = value < 0 ? 0 : value; });
  ReadFlag(path, "ICE", settings.iceColours);
}

}  // namespace tintrove
