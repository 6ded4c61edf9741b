#pragma once
// Turns the first positional argument into the search pattern for the
// directory search and the folder in front of each match's name.
#include <cstdint>

#include "app/paths.h"

namespace tintrove {

struct PathSpec {
  // The text given to the directory search: the argument's full path, with
  // "*.ans" appended for a folder and ".ans" for a name without extension.
  PathField pattern = {};
  // The folder, with its trailing separator, that each match's name is
  // appended to; empty when the matches are named relative to the current
  // folder.
  PathField folder = {};
  // False when the full path, or what must be appended to it, does not fit
  // a path field: the argument then names nothing.
  bool fits = true;
};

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
