#pragma once
// The configuration file: tintrove.ini next to the executable, or, when
// there is none there, $XDG_CONFIG_HOME/tintrove/tintrove.ini (by default
// ~/.config/tintrove/tintrove.ini). The keys of the section Config are
// read in a fixed order; a missing file, section or key leaves the
// defaults.
#include <cstdint>
#include <string>
#include <vector>

#include "config/run_settings.h"

namespace tintrove {

inline constexpr const char* kConfigurationSection = "Config";
inline constexpr std::int32_t kMarkerConfiguration = 443;

// The configuration file to read, given the executable's folder (empty
// when unknown: the current folder stands in for it).
std::string ConfigurationFilePath(const std::string& executableFolder);

// Reads the keys from the file into the settings. Booleans are yes, on,
// true or 1 and no, off, false or 0 in any case; numbers are whole numbers
// in the key's range. A value not understood leaves the default, and
// `problems` (when given) gets a line naming the file, the line and the
// key.
void ReadConfiguration(RunSettings& settings, const char* path,
                       std::vector<std::string>* problems = nullptr);

// The C library's atol, with the result held to the 32-bit range instead of
// overflowing: leading white space, an optional sign, decimal digits up to
// the first other character; no digits give 0.
std::int32_t ParseNumber(const char* text);

// A colour depth as /DEPTH and the Depth key take it (16, 256, 24BIT or
// AUTO, any case) into RunSettings::colourDepth; false, the field
// untouched, for any other text.
bool ApplyColourDepth(const char* text, std::int32_t& field);

}  // namespace tintrove
