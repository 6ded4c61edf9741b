#include "app/paths.h"

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace tintrove {
namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Copies text into a path field when it fits; leaves the field empty and
// returns false otherwise, so that a cut path never names something else.
bool StoreInField(std::string_view text, char* out, int capacity) {
  if (text.size() > static_cast<std::size_t>(capacity)) {
    out[0] = '\0';
    return false;
  }
  std::memcpy(out, text.data(), text.size());
  out[text.size()] = '\0';
  return true;
}

// Joins the components, folding "." and "..": ".." at the root stays at
// the root, as the system itself treats "/..".
std::string FoldComponents(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t position = 0;
  while (position <= path.size()) {
    std::size_t end = path.find('/', position);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(position, end - position);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    position = end + 1;
  }
  std::string folded;
  for (const std::string_view part : parts) {
    folded += '/';
    folded += part;
  }
  return folded.empty() ? std::string("/") : folded;
}

std::string FolderOfExecutablePath(const std::string& executable) {
  PathField folder;
  FolderOf(executable.c_str(), folder, kPathLength);
  return folder;
}

}  // namespace

std::string ProgramPathFromArgv0(const char* argv0) {
  if (argv0 == nullptr || *argv0 == '\0') return {};
  if (std::strchr(argv0, '/') != nullptr) {
    PathField full = {};
    return FullPathOf(argv0, full) ? std::string(full) : std::string();
  }
  const char* searchPath = std::getenv("PATH");
  if (searchPath == nullptr) return {};
  std::string_view rest = searchPath;
  while (true) {
    const std::size_t colon = rest.find(':');
    const std::string_view entry = rest.substr(0, colon);
    // An empty entry of PATH stands for the current folder.
    const std::string candidate =
        (entry.empty() ? std::string(".") : std::string(entry)) + "/" + argv0;
    if (IsExecutableFile(candidate.c_str())) {
      PathField full = {};
      return FullPathOf(candidate.c_str(), full) ? std::string(full) : std::string();
    }
    if (colon == std::string_view::npos) return {};
    rest.remove_prefix(colon + 1);
  }
}

std::string ExecutableFolder(const char* argv0) {
  const std::string running = RunningProgramPath();
  if (!running.empty()) return FolderOfExecutablePath(running);
  const std::string resolved = ProgramPathFromArgv0(argv0);
  if (resolved.empty()) return {};
  return FolderOfExecutablePath(resolved);
}

int FullPathOf(const char* name, char* out) {
  if (name == nullptr || *name == '\0') return 0;
  out[0] = '\0';
#if defined(_WIN32)
  // Drive letters, "\\server\share" and both separators: the system's
  // own rules, which every other program there follows too.
  const std::string resolved = SystemFullPath(name);
  return !resolved.empty() && StoreInField(resolved, out, kPathLength) ? 1 : 0;
#endif
  std::string joined;
  if (name[0] != '/') {
    joined = CurrentFolder();
    if (joined.empty()) return 0;
    joined += '/';
  }
  joined += name;
  if (joined.size() > static_cast<std::size_t>(kPathLength)) return 0;
  std::string full = FoldComponents(joined);
  const std::string_view typed = name;
  const bool keepsSeparator = typed.ends_with('/') && full != "/";
  if (keepsSeparator) full += '/';
  return StoreInField(full, out, kPathLength) ? 1 : 0;
}

char* FolderOf(const char* path, char* out, int outLength) {
  std::memset(out, 0, static_cast<std::size_t>(outLength) + 1);
  const std::string_view text = path == nullptr ? std::string_view() : std::string_view(path);
  if (text.empty() || text.size() >= static_cast<std::size_t>(outLength)) return out;
  if (text == "." || text == "..") {
    StoreInField(text, out, outLength);
    return out;
  }
  const std::size_t last = text.find_last_of("/\\");
  if (last == std::string_view::npos) return out;
  std::string folder(text.substr(0, last + 1));
  if (folder == "/" || folder == "\\") {
    StoreInField(folder, out, outLength);
    return out;
  }
  while (folder.size() > 1 && IsSeparator(folder.back())) folder.pop_back();
  StoreInField(folder, out, outLength);
  return out;
}

const char* ExtensionOf(const char* path) {
  static PathField extension;
  extension[0] = '\0';
  const std::string_view text = path == nullptr ? std::string_view() : std::string_view(path);
  for (std::size_t index = text.size(); index > 0; --index) {
    const char c = text[index - 1];
    if (IsSeparator(c)) break;
    if (c == '.') {
      StoreInField(text.substr(index - 1), extension, kPathLength);
      return extension;
    }
  }
  if (!text.empty() && text.back() == '*') StoreInField(".*", extension, kPathLength);
  return extension;
}

const char* FileNameOf(const char* path) {
  static PathField name;
  name[0] = '\0';
  const std::string_view text = path == nullptr ? std::string_view() : std::string_view(path);
  if (text.empty() || text == "." || text == "..") return name;
  const std::size_t last = text.find_last_of("/\\");
  StoreInField(last == std::string_view::npos ? text : text.substr(last + 1), name, kPathLength);
  return name;
}

std::int16_t HasWildcard(const char* text) {
  return text != nullptr && std::strpbrk(text, "*?") != nullptr ? 1 : 0;
}

int IsFolder(const char* path) {
  if (path == nullptr || *path == '\0') return 0;
  if (HasWildcard(FileNameOf(path))) return 0;
  std::string probe = path;
  if (probe == "/" || probe == ".") return 1;
  while (probe.size() > 1 && probe.back() == '/') probe.pop_back();
  return IsDirectory(probe.c_str()) ? 1 : 0;
}

char* AddTrailingSeparator(char* path, char separator) {
  const std::size_t length = std::strlen(path);
  if (length == 0 || IsSeparator(path[length - 1])) return path;
  if (length >= static_cast<std::size_t>(kPathLength)) return path;
  path[length] = separator;
  path[length + 1] = '\0';
  return path;
}

char* ReplaceChar(char* text, char from, char to) {
  for (char* c = text; *c != '\0'; ++c) {
    if (*c == from) *c = to;
  }
  return text;
}

}  // namespace tintrove
