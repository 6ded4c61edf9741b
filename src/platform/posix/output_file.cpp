// Outputs as file descriptors.
#include "platform/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/posix/fd_io.h"

namespace tintrove {

namespace {

int Descriptor(std::intptr_t handle) { return static_cast<int>(handle); }

}  // namespace

OutputFile OutputFile::StandardOutput() { return OutputFile(STDOUT_FILENO); }
OutputFile OutputFile::StandardError() { return OutputFile(STDERR_FILENO); }

bool OutputFile::Valid() const { return fcntl(Descriptor(handle), F_GETFD) != -1; }

bool OutputFile::WriteAll(const char* data, std::size_t length) const {
  return tintrove::WriteAll(Descriptor(handle), data, length);
}

void OutputFile::WriteFromHandler(const char* data, std::size_t length) const {
  while (length > 0) {
    const ssize_t written = write(Descriptor(handle), data, length);
    if (written <= 0) return;
    data += written;
    length -= static_cast<std::size_t>(written);
  }
}

}  // namespace tintrove
