// Art piped into the program ("curl ... | tintrove -").
#include <unistd.h>

#include <cerrno>

#include "platform/files.h"

namespace tintrove {

bool ReadStandardInput(std::string& bytes, std::size_t limit) {
  bytes.clear();
  if (isatty(STDIN_FILENO)) return false;
  char chunk[64 * 1024];
  while (bytes.size() <= limit) {
    const ssize_t count = read(STDIN_FILENO, chunk, sizeof chunk);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return false;
    if (count == 0) return true;
    bytes.append(chunk, static_cast<std::size_t>(count));
  }
  return true;
}

}  // namespace tintrove
