#pragma once
// Character substitution for consoles in code page 850: the code page 437
// box pieces and symbols that 850 shows as other characters are replaced by
// bytes that show the same or a close glyph there. The single-line table
// (fix mode 1) gives single-line boxes, the double-line table (fix mode 2)
// double-line ones. Each table maps every byte; bytes not substituted map to
// themselves.
#include <array>

namespace tintrove {

using FixTable = std::array<unsigned char, 256>;

extern const FixTable singleLineFixTable;
extern const FixTable doubleLineFixTable;

// The table for a fix mode (1 single-line, 2 double-line), or null for none.
const FixTable* FixTableForMode(int fixMode);

}  // namespace tintrove
