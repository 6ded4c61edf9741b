#pragma once
// Turns the first positional argument into the search pattern for the
// directory search and the folder in front of each match's name.
#include <cstdint>

#include "app/paths.h"

namespace tintrove {

struct PathSpec {
  // The text given to the directory search: the argument's full path, with
  // "*" appended for a folder and ".ans" for a name without extension.
  PathField pattern = {};
  // The folder, with its trailing separator, that each match's name is
  // appended to; empty when the matches are named relative to the current
  // folder.
  PathField folder = {};
  // False when the full path, or what must be appended to it, does not fit
  // a path field: the argument then names nothing.
  bool fits = true;
  // A folder's search: only the entries that IsArtFileName takes are walked.
  bool artFilesOnly = false;
};

// The extensions of the art a folder walk takes, as the help lists them.
inline constexpr const char* kArtExtensions[] = {".ans", ".asc", ".diz", ".nfo", ".ice", ".avt",
                                                 ".pcb", ".bin", ".xb",  ".adf", ".idf", ".tnd"};

// Whether a name ends in one of kArtExtensions, ignoring case.
bool IsArtFileName(const char* name);

// Whether a walk takes the search entry: never "." or "..", nor a folder,
// FIFO, device or socket; in a folder's search only art files.
bool TakesEntry(const PathSpec& resolved, const char* name, std::uint32_t attributes);

PathSpec ResolvePathSpec(const char* argument);

// The search delivers "." and ".." when the pattern matches them; no walk
// takes them.
bool IsDotEntry(const char* name);
// Folders, FIFOs, devices and sockets among the matches are skipped:
// opening a FIFO would hang.
bool IsSkippedKind(std::uint32_t attributes);

// The match's full path into out: the folder followed by the name. False
// (and out empty) when it does not fit.
bool BuildMatchPath(const PathSpec& resolved, const char* name, char* out);

}  // namespace tintrove
