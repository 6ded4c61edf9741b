#pragma once
// Path operations of the driver over fixed path fields of kPathLength
// characters plus a terminating NUL. The separator is '/'; where an
// operation looks for the last separator, '\' counts as one too, so names
// typed in the DOS manner still split where the user meant.
#include <cstdint>
#include <string>

#include "platform/files.h"

namespace tintrove {

using PathField = char[kPathLength + 1];

// The folder of the running executable (from /proc/self/exe, or argv0
// resolved where that does not exist); empty when it cannot be found.
std::string ExecutableFolder(const char* argv0);

// argv[0] as the shell found it: a name with a separator is taken relative
// to the current folder, a bare name is looked up along PATH. Empty when it
// cannot be found.
std::string ProgramPathFromArgv0(const char* argv0);

// Lexical full path of name: relative names are taken from the current
// folder, "." and ".." are folded, repeated separators collapse, a trailing
// separator is kept, and no symbolic link is resolved and nothing is tested
// for existence. An empty name leaves out unchanged; a result that does not
// fit leaves out empty. Returns 1 when out holds a full path.
int FullPathOf(const char* name, char* out);

// The folder part of path into out (outLength characters plus a NUL):
// "/art/pic.ans" gives "/art", "/pic.ans" gives "/". "." and ".." stay
// themselves; a name without a separator gives an empty folder.
char* FolderOf(const char* path, char* out, int outLength);

// The extension with its dot (".ans"), ".*" for a name that ends with '*',
// or empty. A static field that the next call overwrites.
const char* ExtensionOf(const char* path);

// The part after the last separator (the whole path when there is none);
// empty for "", "." and "..". A static field that the next call overwrites.
const char* FileNameOf(const char* path);

std::int16_t HasWildcard(const char* text);

// 1 when the full path names an existing folder (following symbolic links)
// and its last component has no wildcard.
int IsFolder(const char* path);

// Appends the separator unless the field is empty, already ends with one,
// or is full.
char* AddTrailingSeparator(char* path, char separator);

char* ReplaceChar(char* text, char from, char to);

}  // namespace tintrove
