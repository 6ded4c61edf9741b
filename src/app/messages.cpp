#include "app/messages.h"

#include "console/console.h"
#include "console/output_failure.h"
#include "platform/output_file.h"
#include "text/title_text.h"

namespace tintrove {

void ReportOnStandardError(const std::string& line) {
  // What standard output holds so far goes first, so that the lines stay
  // in the order they were made where both reach one terminal.
  StdoutFlush();
  const std::string whole = line + ErrorLineEnd();
  OutputFile::StandardError().WriteAll(whole.data(), whole.size());
}

std::string CannotReadLine(const char* path, const std::string& reason) {
  return "Error: Cannot read " + ShownName(path) + ": " + reason;
}

}  // namespace tintrove
