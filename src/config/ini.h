#pragma once
// Reads single values from an INI-style file; each call scans the file's
// text from the top for one key in one section. The file is read as an
// art file is: a regular file only, opened without blocking (a FIFO in its
// place would wait for a writer), and at most kIniFileBound bytes of it.
// Anything else counts as missing.
#include <cstdint>
#include <optional>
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
// A yes-or-no value: yes, on, true or 1, and no, off, false or 0, in any
// case; any other word is not understood.
enum class IniBool { Yes, No, NotUnderstood };
IniBool ParseIniBool(std::string_view value);

// 1 when the key was found with a value understood as yes or no (out gets 1
// or 0), -1 when its value is another word (out 0), else 0 with out 0.
int ReadIniBool(const char* path, const char* section, const char* key, std::int32_t* out);
// destination holds 257 characters. 1 when the key was found, else 0 with an
// empty destination.
std::int16_t ReadIniString(char* destination, const char* path, const char* section,
                           const char* key);

// For several keys of one file: the file's text read once (false, and no
// text, when it counts as missing), then the keys looked up in it with the
// same results as above.
bool ReadIniText(const char* path, std::string& text);
// A key's value as ReadIniValue gives it, with the line (from 1) it
// stands on, for messages about it.
struct IniEntry {
  std::string value;
  int line = 0;
};
std::optional<IniEntry> FindIniEntryIn(std::string_view text, const char* section, const char* key);
int ReadIniBoolIn(std::string_view text, const char* section, const char* key, std::int32_t* out);
std::int16_t ReadIniStringIn(char* destination, std::string_view text, const char* section,
                             const char* key);

}  // namespace tintrove
