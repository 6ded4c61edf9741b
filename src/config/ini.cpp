// INI reader: every call scans a file's text from the top for one key in
// one section. The path-based calls read the file (a regular file only,
// opened without blocking, at most kIniFileBound bytes) for each call; a
// caller that asks for several keys reads the file once and passes its
// text. Nothing is cached or written.
#include "config/ini.h"

#include <cstring>
#include <optional>
#include <string>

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
// The line (from 1) the last value found stands on.
int iniLine = 0;

// The text's lines, given out as fgets gives a file's: at most `size` - 1
// characters at a time, a line's end included, then a NUL.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : text(text) {}
  bool Next(char* line, std::size_t size) {
    if (at >= text.size()) return false;
    std::size_t count = 0;
    while (count + 1 < size && at < text.size()) {
      const char c = text[at++];
      line[count++] = c;
      if (c == '\n') break;
    }
    line[count] = '\0';
    return true;
  }

 private:
  std::string_view text;
  std::size_t at = 0;
};

// The file's text, or false when it is no regular file that can be read.
bool ReadIniFile(const char* path, std::string& text) {
  // Room for what the file holds now, within the bound; a file that grows
  // meanwhile is read up to that room.
  const std::int64_t size = FullFileSizeOf(path);
  const std::int32_t room =
      static_cast<std::int32_t>(size < 0 ? 0 : (size < kIniFileBound ? size : kIniFileBound));
  text.assign(static_cast<std::size_t>(room), '\0');
  const std::int32_t count = ReadRegularFile(path, text.data(), room);
  if (count < 0) return false;
  text.resize(static_cast<std::size_t>(count));
  return true;
}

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

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// When the line is "key=value" for the wanted key, copies the value into
// iniValue and returns true. Blanks around the '=' do not count ("Pause =
// no" is "Pause=no"); a value with a ';' is cut there and trimmed.
bool TakeValueForKey(char* line, const char* key, std::size_t keyLength) {
  TrimLeadingChar(line, ' ');
  const int equals = FindChar(line, '=');
  if (equals <= 1) return false;
  std::size_t nameLength = static_cast<std::size_t>(equals - 1);
  while (nameLength > 0 && IsBlank(line[nameLength - 1])) --nameLength;
  if (nameLength != keyLength) return false;
  TrimTrailingChar(line, ' ');
  if (!EqualPrefixIgnoringAsciiCase(line, key, keyLength)) return false;
  const char* value = line + equals;
  while (IsBlank(*value)) ++value;
  CopyBounded(iniValue, value, kValueLength);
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
char* FindIniValueIn(std::string_view text, const char* section, const char* key) {
  char line[kLineLength + 2] = {};
  std::memset(iniValue, 0, sizeof iniValue);
  iniLine = 0;
  if (IsEmpty(section) || IsEmpty(key)) return nullptr;
  LineReader lines(text);
  const std::size_t keyLength = std::strlen(key);
  bool inSection = false;
  // A line longer than one read comes in pieces: only a piece that ends
  // the line moves the count on.
  int lineNumber = 1;
  bool lineEnded = false;
  while (lines.Next(line, kLineLength + 1)) {
    if (lineEnded) ++lineNumber;
    lineEnded = std::strchr(line, '\n') != nullptr;
    TrimLineEnd(line);
    if (line[0] == '\0') continue;
    if (!inSection) {
      if (IsWantedHeader(line, section)) inSection = true;
      continue;
    }
    if (line[0] == '[') return nullptr;  // the next section begins
    if (TakeValueForKey(line, key, keyLength)) {
      iniLine = lineNumber;
      return iniValue;
    }
  }
  return nullptr;
}

// A file that is missing, no regular file (a folder, a FIFO, a device) or
// cannot be opened (a permission, say) counts as missing at once: there
// are no sharing locks worth waiting for.
char* FindIniValue(const char* path, const char* section, const char* key) {
  std::memset(iniValue, 0, sizeof iniValue);
  if (IsEmpty(path) || IsEmpty(section) || IsEmpty(key)) return nullptr;
  std::string text;
  if (!ReadIniFile(path, text)) return nullptr;
  return FindIniValueIn(text, section, key);
}

int TakeBool(char* value, std::int32_t& result) {
  if (IsEmpty(value)) return 0;
  Trim(value, "; \t\"");
  const IniBool meaning = ParseIniBool(value);
  if (meaning == IniBool::NotUnderstood) return -1;
  result = meaning == IniBool::Yes ? 1 : 0;
  return 1;
}

std::int16_t TakeString(char* destination, const char* value) {
  if (destination == nullptr) return 0;
  std::memset(destination, 0, kValueLength + 1);
  if (value == nullptr) return 0;
  CopyBounded(destination, value, kValueLength);
  return 1;
}

std::int32_t& ResultField(std::int32_t* out, std::int32_t& ignored) {
  std::int32_t& result = out != nullptr ? *out : ignored;
  result = 0;
  return result;
}

}  // namespace

IniBool ParseIniBool(std::string_view value) {
  constexpr const char* kYes[] = {"yes", "on", "true", "1"};
  constexpr const char* kNo[] = {"no", "off", "false", "0"};
  const std::string word(value);
  for (const char* yes : kYes) {
    if (EqualIgnoringAsciiCase(word.c_str(), yes)) return IniBool::Yes;
  }
  for (const char* no : kNo) {
    if (EqualIgnoringAsciiCase(word.c_str(), no)) return IniBool::No;
  }
  return IniBool::NotUnderstood;
}

std::optional<IniEntry> FindIniEntryIn(std::string_view text, const char* section,
                                       const char* key) {
  const char* value = FindIniValueIn(text, section, key);
  if (value == nullptr) return std::nullopt;
  return IniEntry{value, iniLine};
}

const char* ReadIniValue(const char* path, const char* section, const char* key) {
  return FindIniValue(path, section, key);
}

int ReadIniBool(const char* path, const char* section, const char* key, std::int32_t* out) {
  std::int32_t ignored = 0;
  std::int32_t& result = ResultField(out, ignored);
  if (IsEmpty(path)) return 0;
  return TakeBool(FindIniValue(path, section, key), result);
}

std::int16_t ReadIniString(char* destination, const char* path, const char* section,
                           const char* key) {
  if (destination == nullptr) return 0;
  return TakeString(destination, ReadIniValue(path, section, key));
}

bool ReadIniText(const char* path, std::string& text) {
  if (IsEmpty(path)) return false;
  return ReadIniFile(path, text);
}

int ReadIniBoolIn(std::string_view text, const char* section, const char* key, std::int32_t* out) {
  std::int32_t ignored = 0;
  std::int32_t& result = ResultField(out, ignored);
  return TakeBool(FindIniValueIn(text, section, key), result);
}

std::int16_t ReadIniStringIn(char* destination, std::string_view text, const char* section,
                             const char* key) {
  if (destination == nullptr) return 0;
  return TakeString(destination, FindIniValueIn(text, section, key));
}

}  // namespace tintrove
