#pragma once
// An output the program writes to (standard output, standard error, or in
// tests a pipe), without the system's own handle type in sight. Copies are
// cheap and refer to the same output; nothing is closed by them.
#include <cstddef>
#include <cstdint>

namespace tintrove {

class OutputFile {
 public:
  static OutputFile StandardOutput();
  static OutputFile StandardError();
  // The system's handle or descriptor as a number (platform code only).
  static OutputFile FromNative(std::intptr_t handle) { return OutputFile(handle); }

  // Whether the process has this output open at all.
  bool Valid() const;
  // Whether it is a terminal (a console on Windows) that a person reads.
  bool IsTerminal() const;
  // Writes every byte; false when the output fails, with the reason in
  // errno on every system (on Windows also in GetLastError), which
  // ReportLastError and the failed-output report put into words.
  bool WriteAll(const char* data, std::size_t length) const;
  // From a signal or control handler: one best-effort pass with no
  // allocation, no lock and no retry loop that could hang.
  void WriteFromHandler(const char* data, std::size_t length) const;

 private:
  explicit OutputFile(std::intptr_t handle) : handle(handle) {}
  std::intptr_t handle;
};

// Sleeps the whole time even when signals arrive meanwhile.
void SleepFor(int milliseconds);

}  // namespace tintrove
