#include "console/win32/redirected_windows_output.h"

namespace tintrove {

bool RedirectedWindowsOutput::WriteHandle(const char* data, std::size_t length) {
  if (length > 0) afterCarriageReturn = data[length - 1] == '\r';
  return inner.WriteHandle(data, length);
}

void RedirectedWindowsOutput::WriteStdout(const char* data, std::size_t length) {
  if (length == 0) return;
  if (codePage != OutputCodePage::Utf8) {
    afterCarriageReturn = data[length - 1] == '\r';
    inner.WriteStdout(data, length);
    return;
  }
  std::size_t start = 0;
  for (std::size_t i = 0; i < length; ++i) {
    const bool lone = data[i] == '\n' && !(i > 0 ? data[i - 1] == '\r' : afterCarriageReturn);
    if (!lone) continue;
    if (i > start) inner.WriteStdout(data + start, i - start);
    inner.WriteStdout("\r", 1);
    start = i;
  }
  inner.WriteStdout(data + start, length - start);
  afterCarriageReturn = data[length - 1] == '\r';
}

}  // namespace tintrove
