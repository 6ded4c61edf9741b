// Art piped into the program, read in binary mode so that CR LF arrives as
// it was sent.
#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "platform/files.h"

namespace tintrove {

bool ReadStandardInput(std::string& bytes, std::size_t limit) {
  bytes.clear();
  const int input = _fileno(stdin);
  if (input < 0 || _isatty(input)) return false;
  _setmode(input, _O_BINARY);
  char chunk[64 * 1024];
  while (bytes.size() <= limit) {
    const int count = _read(input, chunk, sizeof chunk);
    if (count < 0) return false;
    if (count == 0) return true;
    bytes.append(chunk, static_cast<std::size_t>(count));
  }
  return true;
}

}  // namespace tintrove
