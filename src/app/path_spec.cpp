#include "app/path_spec.h"

#include <cstring>

namespace tintrove {
namespace {

constexpr const char* kFolderPattern = "*.ans";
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
void SearchInFolder(PathSpec& spec) {
  AddTrailingSeparator(spec.pattern, '/');
  std::memcpy(spec.folder, spec.pattern, sizeof spec.folder);
  spec.fits = AppendWhole(spec.pattern, kFolderPattern);
}

bool NamesFolderOnly(const char* argument) { return *FileNameOf(argument) == '\0'; }

}  // namespace

PathSpec ResolvePathSpec(const char* argument) {
  PathSpec spec;
  const bool hasFullPath = FullPathOf(argument, spec.pattern) == 1;
  if (*argument != '\0' && !hasFullPath) {
    spec.fits = false;
    return spec;
  }
  if (NamesFolderOnly(argument) || IsFolder(spec.pattern)) {
    SearchInFolder(spec);
    return spec;
  }
  if (*ExtensionOf(spec.pattern) == '\0' && !AppendWhole(spec.pattern, kDefaultExtension)) {
    spec.fits = false;
    return spec;
  }
  FolderOf(spec.pattern, spec.folder, kPathLength);
  AddTrailingSeparator(spec.folder, '/');
  return spec;
}

bool BuildMatchPath(const PathSpec& spec, const char* name, char* out) {
  std::memcpy(out, spec.folder, std::strlen(spec.folder) + 1);
  if (AppendWhole(out, name)) return true;
  out[0] = '\0';
  return false;
}

}  // namespace tintrove
