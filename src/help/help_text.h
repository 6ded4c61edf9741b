#pragma once
// The program's built-in help: a read-only table of lines without line
// breaks. The first line is the title, drawn by the pager as a banner bar.
#include <cstdint>

namespace tintrove {

inline constexpr std::int32_t kHelpLineCount = 183;

// The help lines, kHelpLineCount of them; empty lines are empty texts.
extern const char* const HelpLines[kHelpLineCount];

}  // namespace tintrove
