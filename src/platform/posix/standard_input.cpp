// Art piped into the program ("curl ... | tintrove -").
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files.h"

namespace tintrove {

bool StandardInputIsPiped() { return fcntl(STDIN_FILENO, F_GETFD) != -1 && !isatty(STDIN_FILENO); }

bool StandardInputIsTerminal() { return isatty(STDIN_FILENO) != 0; }

InputPiece ReadStandardInputWithin(char* out, std::size_t count, int milliseconds) {
  InputPiece piece;
  pollfd entry{STDIN_FILENO, POLLIN, 0};
  const int ready = poll(&entry, 1, milliseconds);
  if (ready < 0) {
    piece.failed = errno != EINTR;
    piece.ended = piece.failed;
    return piece;
  }
  if (ready == 0) return piece;
  const ssize_t got = read(STDIN_FILENO, out, count);
  if (got < 0) {
    piece.failed = errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK;
    piece.ended = piece.failed;
    return piece;
  }
  if (got == 0) {
    piece.ended = true;
    return piece;
  }
  piece.count = static_cast<std::size_t>(got);
  return piece;
}

}  // namespace tintrove
