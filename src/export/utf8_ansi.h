#pragma once
// The whole picture as UTF-8 text with ANSI colours, for a terminal to show
// as it stands (cat, less -R): each row's cells as their glyphs, an
// absolute colour sequence wherever the colours change, and a reset before
// every CR LF so that a terminal scrolling to make room never paints the
// new row in the last background. Nothing else is sent: no cursor moves,
// no erases, no mode changes, no byte order mark, no SAUCE record. A cell
// with exact colours beyond the sixteen names them as 38;2;r;g;b and
// 48;2;r;g;b; every other cell is named in the sixteen's codes.
#include <cstddef>
#include <string>

#include "export/export_sink.h"
#include "screen/picture.h"

namespace tintrove {

// The bytes go to `sink` in pieces of about kUtf8AnsiPieceBytes. Blank
// cells (the glyph of 0x00, 0x20 or 0xFF) on black at the end of a row are
// left out, whatever their foreground: they show the same on a black
// terminal, and a row of art is not padded out to the canvas with spaces.
inline constexpr std::size_t kUtf8AnsiPieceBytes = 64 * 1024;

void WriteUtf8Ansi(const Picture& picture, const ExportSink& sink);

// The same, gathered into one string.
std::string Utf8AnsiText(const Picture& picture);

}  // namespace tintrove
