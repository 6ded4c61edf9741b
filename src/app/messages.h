#pragma once
// The program's own lines on standard error: value errors of switches,
// export failures, progress and summaries, a picture cut at its bound.
// Each line is made whole here, ended as the system ends error lines.
#include <string>

namespace tintrove {

// Writes `line` and the line end to standard error.
void ReportOnStandardError(const std::string& line);

}  // namespace tintrove
