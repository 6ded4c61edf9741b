// Art piped into the program, read from the standard input handle: the
// bytes arrive as they were sent, with no text-mode translation.
#include <windows.h>

#include "platform/files.h"

namespace tintrove {

bool ReadStandardInput(std::string& bytes, std::size_t limit) {
  bytes.clear();
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  if (input == nullptr || input == INVALID_HANDLE_VALUE) return false;
  // A console (or another character device): nothing is piped in.
  if (GetFileType(input) == FILE_TYPE_CHAR) return false;
  char chunk[64 * 1024];
  while (bytes.size() <= limit) {
    DWORD count = 0;
    if (!ReadFile(input, chunk, sizeof chunk, &count, nullptr)) {
      // The writer of a pipe closing it is its end, not a failure.
      return GetLastError() == ERROR_BROKEN_PIPE;
    }
    if (count == 0) return true;
    bytes.append(chunk, count);
  }
  return true;
}

}  // namespace tintrove
