// INI reader: every call opens the file, scans it from the top for one key
// in one section and closes it again. Nothing is cached or written.
#include "config/ini.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/files.h"
#include "text/ascii_case.h"
#include "text/strings.h"

namespace tintrove {
namespace {

// Lines are read at most this many characters at a time; a longer line is
// examined piece by piece.
constexpr int kLineLength = 255;
// The value field holds 255 characters and the terminator.
constexpr int kValueLength = 256;

char iniValue[kValueLength + 1];

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

bool IsEmpty(const char* text) { return text == nullptr || *text == '\0'; }

// Trailing blanks first, then the line end: blanks that stand before a
// CR LF stay until the key line is trimmed again.
void TrimLineEnd(char* line) {
  TrimTrailing(line, " ");
  TrimTrailing(line, "\n");
  TrimTrailing(line, "\r");
  TrimTrailing(line, "\r\n");
}

// True when the line is a header naming the wanted section: '[' first, a
// ']' at the third position or later, the name between them compared
// without its surrounding tabs and blanks, ignoring case.
bool IsWantedHeader(const char* line, const char* section) {
  if (line[0] != '[') return false;
  const int close = FindChar(line, ']');
  if (close < 3) return false;
  CopyBounded(iniValue, line + 1, close - 2);
  TrimLeading(iniValue, "\t ");
  TrimTrailing(iniValue, "\t ");
  return EqualIgnoringAsciiCase(iniValue, section);
}

// When the line is "key=value" for the wanted key, copies the value into
// iniValue and returns true. A value with a ';' is cut there and trimmed;
// one without is taken as it stands.
bool TakeValueForKey(char* line, const char* key, std::size_t keyLength) {
  TrimLeadingChar(line, ' ');
  const int equals = FindChar(line, '=');
  if (equals == 0 || static_cast<std::size_t>(equals - 1) != keyLength) return false;
  TrimTrailingChar(line, ' ');
  if (!EqualPrefixIgnoringAsciiCase(line, key, keyLength)) return false;
  CopyBounded(iniValue, line + equals, kValueLength);
  const int semicolon = FindChar(iniValue, ';');
  if (semicolon > 0) {
    iniValue[semicolon - 1] = '\0';
    TrimLeading(iniValue, "\t ");
    TrimTrailing(iniValue, "\t ");
  }
  return true;
}

// The scan itself; gives the writable value field so that ReadIniBool can
// trim the value in place.
char* FindIniValue(const char* path, const char* section, const char* key) {
  char line[kLineLength + 2] = {};
  std::memset(iniValue, 0, sizeof iniValue);
  if (IsEmpty(path) || IsEmpty(section) || IsEmpty(key)) return nullptr;
  if (!FileExists(path)) return nullptr;
  // A file that exists but cannot be opened (a permission, say) counts as
  // missing at once: there are no sharing locks worth waiting for.
  FileHandle file(std::fopen(path, "rb"));
  if (!file) return nullptr;

  const std::size_t keyLength = std::strlen(key);
  bool inSection = false;
  // fgets gives null at the end of the file and on a read error alike (a
  // folder in the file's place opens but cannot be read): both end the scan.
  while (std::fgets(line, kLineLength + 1, file.get()) != nullptr) {
    TrimLineEnd(line);
    if (line[0] == '\0') continue;
    if (!inSection) {
      if (IsWantedHeader(line, section)) inSection = true;
      continue;
    }
    if (line[0] == '[') return nullptr;  // the next section begins
    if (TakeValueForKey(line, key, keyLength)) return iniValue;
  }
  return nullptr;
}

}  // namespace

const char* ReadIniValue(const char* path, const char* section, const char* key) {
  return FindIniValue(path, section, key);
}

int ReadIniBool(const char* path, const char* section, const char* key, std::int32_t* out) {
  std::int32_t ignored = 0;
  std::int32_t& result = out != nullptr ? *out : ignored;
  result = 0;
  if (IsEmpty(path)) return 0;
  char* value = FindIniValue(path, section, key);
  if (IsEmpty(value)) return 0;
  Trim(value, "; \t\"");
  if (EqualIgnoringAsciiCase(value, "yes") || std::strcmp(value, "1") == 0 ||
      EqualIgnoringAsciiCase(value, "true")) {
    result = 1;
  }
  // Any other word counts as a value of 0.
  return 1;
}

std::int16_t ReadIniString(char* destination, const char* path, const char* section,
                           const char* key) {
  if (destination == nullptr) return 0;
  std::memset(destination, 0, kValueLength + 1);
  const char* value = ReadIniValue(path, section, key);
  if (value == nullptr) return 0;
  CopyBounded(destination, value, kValueLength);
  return 1;
}

}  // namespace tintrove
