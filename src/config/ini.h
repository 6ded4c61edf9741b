#pragma once
// Reads single values from an INI-style file; each call scans the file's
// text from the top for one key in one section. The file is read as an
// art file is: a regular file only, opened without blocking (a FIFO in its
// place would wait for a writer), and at most kIniFileBound bytes of it.
// Anything else counts as missing.
#include <cstdint>
#include <string>
#include <string_view>

namespace tintrove {

// The most of a configuration file that is read (1 MiB): far more than any
// set of keys needs, and a device or a huge file in its place costs no
// more than that once.
inline constexpr std::int32_t kIniFileBound = 1024 * 1024;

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

// For several keys of one file: the file's text read once (false, and no
// text, when it counts as missing), then the keys looked up in it with the
// same results as above.
bool ReadIniText(const char* path, std::string& text);
int ReadIniBoolIn(std::string_view text, const char* section, const char* key, std::int32_t* out);
std::int16_t ReadIniStringIn(char* destination, std::string_view text, const char* section,
                             const char* key);

}  // namespace tintrove
