#include "app/path_spec.h"

#include <cstring>

#include "platform/files.h"
#include "text/ascii_case.h"

namespace tintrove {
namespace {

// Every entry: the walk keeps the art files among them (IsArtFileName),
// which no single pattern can name.
constexpr const char* kFolderPattern = "*";
constexpr const char* kDefaultExtension = ".ans";

// Appends text when all of it fits; a pattern cut short would name
// something else.
bool AppendWhole(char* field, const char* text) {
  const std::size_t length = std::strlen(field);
  const std::size_t extra = std::strlen(text);
  if (length + extra > static_cast<std::size_t>(kPathLength)) return false;
  std::memcpy(field + length, text, extra + 1);
  return true;
}

// The pattern names a folder: its matches live in it.
void SearchInFolder(PathSpec& resolved) {
  AddTrailingSeparator(resolved.pattern, kPathSeparator);
  std::memcpy(resolved.folder, resolved.pattern, sizeof resolved.folder);
  resolved.fits = AppendWhole(resolved.pattern, kFolderPattern);
  resolved.artFilesOnly = true;
}

bool NamesFolderOnly(const char* argument) { return *FileNameOf(argument) == '\0'; }

}  // namespace

PathSpec ResolvePathSpec(const char* argument) {
  PathSpec resolved;
  const bool hasFullPath = FullPathOf(argument, resolved.pattern) == 1;
  if (*argument != '\0' && !hasFullPath) {
    resolved.fits = false;
    return resolved;
  }
  if (NamesFolderOnly(argument) || IsFolder(resolved.pattern)) {
    SearchInFolder(resolved);
    return resolved;
  }
  if (*ExtensionOf(resolved.pattern) == '\0' && !AppendWhole(resolved.pattern, kDefaultExtension)) {
    resolved.fits = false;
    return resolved;
  }
  FolderOf(resolved.pattern, resolved.folder, kPathLength);
  AddTrailingSeparator(resolved.folder, kPathSeparator);
  return resolved;
}

bool IsArtFileName(const char* name) {
  const char* const extension = ExtensionOf(name);
  for (const char* art : kArtExtensions) {
    if (EqualIgnoringAsciiCase(extension, art)) return true;
  }
  return false;
}

bool TakesEntry(const PathSpec& resolved, const char* name, std::uint32_t attributes) {
  if (IsDotEntry(name) || IsSkippedKind(attributes)) return false;
  return !resolved.artFilesOnly || IsArtFileName(name);
}

bool IsDotEntry(const char* name) {
  return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

bool IsSkippedKind(std::uint32_t attributes) {
  return (attributes & (kAttributeNotRegular | kAttributeDirectory)) != 0;
}

bool BuildMatchPath(const PathSpec& resolved, const char* name, char* out) {
  std::memcpy(out, resolved.folder, std::strlen(resolved.folder) + 1);
  if (AppendWhole(out, name)) return true;
  out[0] = '\0';
  return false;
}

}  // namespace tintrove
