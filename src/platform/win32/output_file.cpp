// Outputs as the system's handles, written with WriteFile: bytes go out
// unchanged, with no text-mode translation.
#include "platform/output_file.h"

#include <windows.h>

namespace tintrove {

namespace {

HANDLE Handle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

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
  if (!Valid()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  while (length > 0) {
    const DWORD piece = length > 0x10000000 ? 0x10000000 : static_cast<DWORD>(length);
    DWORD written = 0;
    if (!WriteFile(Handle(handle), data, piece, &written, nullptr)) return false;
    if (written == 0) {
      SetLastError(ERROR_WRITE_FAULT);
      return false;
    }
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
