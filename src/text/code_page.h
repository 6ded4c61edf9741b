#pragma once
// How bytes written become glyphs: code page 437 while art is rendered (one
// byte, one cell), UTF-8 for echo text and the program's own messages (a
// valid UTF-8 sequence is one cell; any other byte falls back to its code
// page 437 glyph).
namespace tintrove {

enum class OutputCodePage { Cp437, Utf8 };

}  // namespace tintrove
