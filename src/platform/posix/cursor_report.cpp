#include "platform/posix/cursor_report.h"

#include <unistd.h>

#include <chrono>

#include "platform/posix/fd_io.h"

namespace tintrove {

namespace {

// Reads one decimal number at `at`; false when there is none or it is
// unreasonably long.
bool ReadNumber(const std::string& bytes, std::size_t& at, int& value) {
  constexpr int kMaxDigits = 5;
  const std::size_t start = at;
  value = 0;
  while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9' && at - start < kMaxDigits) {
    value = value * 10 + (bytes[at] - '0');
    ++at;
  }
  return at > start;
}

}  // namespace

CursorReport FindCursorReport(const std::string& bytes) {
  CursorReport report;
  for (std::size_t start = bytes.find("\x1b["); start != std::string::npos;
       start = bytes.find("\x1b[", start + 1)) {
    std::size_t at = start + 2;
    int row = 0;
    int column = 0;
    if (!ReadNumber(bytes, at, row) || at >= bytes.size() || bytes[at] != ';') continue;
    ++at;
    if (!ReadNumber(bytes, at, column) || at >= bytes.size() || bytes[at] != 'R') continue;
    report.found = true;
    report.row = row;
    report.column = column;
    report.otherBytes = bytes.substr(0, start) + bytes.substr(at + 1);
    return report;
  }
  report.otherBytes = bytes;
  return report;
}

CursorReport AskCursorPosition(int outFd, int inFd, int timeoutMilliseconds) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
  std::string received;
  if (!WriteAll(outFd, "\x1b[6n", 4)) return FindCursorReport(received);
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0 || !InputWithin(inFd, static_cast<int>(left))) break;
    char chunk[64];
    const ssize_t got = read(inFd, chunk, sizeof chunk);
    if (got <= 0) break;
    received.append(chunk, static_cast<std::size_t>(got));
    CursorReport report = FindCursorReport(received);
    if (report.found) return report;
  }
  return FindCursorReport(received);
}

}  // namespace tintrove
