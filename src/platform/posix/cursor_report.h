#pragma once
// The terminal's answer to "where is the cursor" (DSR, ESC [ 6 n): the
// report ESC [ row ; column R. Keys typed meanwhile arrive mixed with it and
// are handed back, not lost.
#include <string>

namespace tintrove {

struct CursorReport {
  bool found = false;
  int column = 0;  // 1-based, as reported
  int row = 0;
  std::string otherBytes;  // everything around the report, in order
};

// Looks for a complete report in `bytes`.
CursorReport FindCursorReport(const std::string& bytes);

// Sends the question to `outFd` and reads the answer from `inFd`, waiting
// at most `timeoutMilliseconds`.
CursorReport AskCursorPosition(int outFd, int inFd, int timeoutMilliseconds);

}  // namespace tintrove
