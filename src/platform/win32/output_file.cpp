// Outputs as the system's handles, written with WriteFile: bytes go out
// unchanged, with no text-mode translation. A failed write leaves its
// reason in errno as well as in GetLastError, since the callers report
// errno's text, on every system alike.
#include "platform/output_file.h"

#include <windows.h>

#include <cerrno>

namespace tintrove {

namespace {

HANDLE Handle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// The C runtime's error number for the system's reason.
int ErrnoFor(DWORD error) {
  switch (error) {
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
    case ERROR_PIPE_NOT_CONNECTED:
      return EPIPE;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_INVALID_HANDLE:
      return EBADF;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_LOCK_VIOLATION:
    case ERROR_SHARING_VIOLATION:
      return EACCES;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
    case ERROR_NOT_ENOUGH_QUOTA:
      return ENOMEM;
    default:
      return EIO;
  }
}

// Always false: the write failed for `error`.
bool Failed(DWORD error) {
  SetLastError(error);
  errno = ErrnoFor(error);
  return false;
}

}  // namespace

OutputFile OutputFile::StandardOutput() {
  return OutputFile(reinterpret_cast<std::intptr_t>(GetStdHandle(STD_OUTPUT_HANDLE)));
}

OutputFile OutputFile::StandardError() {
  return OutputFile(reinterpret_cast<std::intptr_t>(GetStdHandle(STD_ERROR_HANDLE)));
}

bool OutputFile::Valid() const {
  return Handle(handle) != nullptr && Handle(handle) != INVALID_HANDLE_VALUE;
}

bool OutputFile::IsTerminal() const {
  DWORD mode = 0;
  return Valid() && GetConsoleMode(Handle(handle), &mode) != FALSE;
}

bool OutputFile::WriteAll(const char* data, std::size_t length) const {
  if (!Valid()) return Failed(ERROR_INVALID_HANDLE);
  while (length > 0) {
    const DWORD piece = length > 0x10000000 ? 0x10000000 : static_cast<DWORD>(length);
    DWORD written = 0;
    if (!WriteFile(Handle(handle), data, piece, &written, nullptr)) return Failed(GetLastError());
    if (written == 0) return Failed(ERROR_WRITE_FAULT);
    data += written;
    length -= written;
  }
  return true;
}

void OutputFile::WriteFromHandler(const char* data, std::size_t length) const {
  if (!Valid() || length == 0) return;
  DWORD written = 0;
  WriteFile(Handle(handle), data, static_cast<DWORD>(length), &written, nullptr);
}

void SleepFor(int milliseconds) {
  if (milliseconds > 0) ::Sleep(static_cast<DWORD>(milliseconds));
}

}  // namespace tintrove
