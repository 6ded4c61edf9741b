// Outputs as file descriptors.
#include "platform/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/posix/fd_io.h"
#include "platform/posix/signals.h"

namespace tintrove {

namespace {

int Descriptor(std::intptr_t handle) { return static_cast<int>(handle); }

}  // namespace

OutputFile OutputFile::StandardOutput() { return OutputFile(STDOUT_FILENO); }
OutputFile OutputFile::StandardError() { return OutputFile(STDERR_FILENO); }

bool OutputFile::Valid() const { return fcntl(Descriptor(handle), F_GETFD) != -1; }

bool OutputFile::IsTerminal() const { return isatty(Descriptor(handle)) == 1; }

bool OutputFile::WriteAll(const char* data, std::size_t length) const {
  return tintrove::WriteAll(Descriptor(handle), data, length);
}

void OutputFile::WriteFromHandler(const char* data, std::size_t length) const {
  // Waits a moment at most: a stopped terminal or a full pipe gets what
  // fits, and the handler goes on to end the process.
  WriteWithin(HandlerDescriptorFor(Descriptor(handle)), data, length, kHandlerWriteMilliseconds);
}

}  // namespace tintrove
