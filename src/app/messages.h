#pragma once
// The program's own lines on standard error: value errors of switches,
// export failures, progress and summaries, a picture cut at its bound.
// Each line is made whole here, ended as the system ends error lines.
#include <string>

namespace tintrove {

// Writes `line` and the line end to standard error.
void ReportOnStandardError(const std::string& line);

// "-" where standard input is the terminal.
inline constexpr const char* kStandardInputIsTerminal =
    "Error: Standard input is a terminal: nothing to read";

// The line for an input that exists but cannot be read, with the system's
// reason ("Error: Cannot read art.ans: Permission denied").
std::string CannotReadLine(const char* path, const std::string& reason);

}  // namespace tintrove
