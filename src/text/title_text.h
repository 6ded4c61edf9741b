#pragma once
// The window title as it may be sent to a terminal: UTF-8, with every
// control character removed (a file name can hold ESC or BEL, which would
// otherwise end the title sequence early and reach the terminal as codes).
#include <string>

namespace tintrove {

// Titles are fields of 256 characters: longer texts are cut there.
inline constexpr int kTitleLength = 256;

// Valid UTF-8 stays as it is; any other byte becomes its code page 437
// glyph; C0 and C1 controls, DEL and the bidirectional embeddings,
// overrides and isolates are dropped.
std::string TitleText(const char* title);

// A file name as the program's own lines show it, on a terminal or into a
// file, whatever its length: valid UTF-8 stays; a C0 control or DEL shows
// as its code page 437 glyph, so that it can neither move the cursor over
// the line nor ring the bell; C1 controls and the bidirectional controls
// are dropped; any other byte becomes its code page 437 glyph.
std::string ShownName(const char* name);

}  // namespace tintrove
