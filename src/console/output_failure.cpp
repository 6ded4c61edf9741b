#include "console/output_failure.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/output_file.h"

namespace tintrove {

namespace {

bool failed = false;
bool exiting = false;
const char* errorLineEnd = "\n";

}  // namespace

void EndRunForFailedOutput(int error) {
  if (failed) return;
  failed = true;
  char line[256];
  const int length = std::snprintf(line, sizeof line, "Error: Cannot write output: %s%s",
                                   std::strerror(error), errorLineEnd);
  if (length > 0) {
    const auto size = static_cast<std::size_t>(length) < sizeof line
                          ? static_cast<std::size_t>(length)
                          : sizeof line - 1;
    OutputFile::StandardError().WriteAll(line, size);
  }
  // The exit handlers flush (which now writes nothing) and put the
  // terminal's modes and looks back.
  if (!exiting) std::exit(kOutputFailedExitCode);
}

bool OutputHasFailed() { return failed; }

void NoteProcessExiting() { exiting = true; }

void SetErrorLineEnd(const char* lineEnd) { errorLineEnd = lineEnd; }

const char* ErrorLineEnd() { return errorLineEnd; }

}  // namespace tintrove
