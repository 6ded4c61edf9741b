#pragma once
// The help pager: shows lines one page at a time with a banner bar for the
// first line, a More prompt after every page and an End prompt after the
// last line, with Home, End, Page Up, Page Down and the arrow keys to move.
#include <cstdint>

namespace tintrove {

inline constexpr const char* kMorePrompt = "-- More (PgUp, PgDn, Home, End, Esc quits) --";
inline constexpr const char* kEndPrompt = "-- End - ESC to Close --";
// The banner's own attribute for the help: bright white on blue.
inline constexpr std::uint16_t kHelpBannerAttribute = 0x1F;

// Pages the lines; returns 27 when the user closed the pager with ESC, or 0
// when there was nothing to show (null lines or a null first line).
int PageLines(const char* const* lines, std::int32_t count, std::uint16_t bannerAttribute);

// Writes all lines one after the other, without prompts and without screen
// operations: the help's form for a pipe, a file, or a run with no keyboard.
void WriteLinesWhole(const char* const* lines, std::int32_t count);

// Shows the lines, paged when the console is interactive (a screen and a
// keyboard to answer the prompts) and whole otherwise, resets the window
// title and ends the process with exit code 0.
[[noreturn]] void ShowHelp(const char* const* lines, std::int32_t count,
                           std::uint16_t bannerAttribute);

}  // namespace tintrove
