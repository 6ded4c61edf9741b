#pragma once
// Reads single values from an INI-style file; each call opens the file,
// scans it from the top for one key in one section, and closes it again.
#include <cstdint>

namespace tintrove {

// The value in a process-wide static field that the next call overwrites,
// or null when the key is not found or the file cannot be used.
const char* ReadIniValue(const char* path, const char* section, const char* key);
// 1 when the key was found with a non-empty value (out gets 1 for yes/1/true,
// 0 for anything else), else 0 with out 0.
int ReadIniBool(const char* path, const char* section, const char* key, std::int32_t* out);
// destination holds 257 characters. 1 when the key was found, else 0 with an
// empty destination.
std::int16_t ReadIniString(char* destination, const char* path, const char* section,
                           const char* key);

}  // namespace tintrove
