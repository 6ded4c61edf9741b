#include "app/messages.h"

#include "console/console.h"
#include "console/output_failure.h"
#include "platform/output_file.h"

namespace tintrove {

void ReportOnStandardError(const std::string& line) {
  // What standard output holds so far goes first, so that the lines stay
  // in the order they were made where both reach one terminal.
  StdoutFlush();
  const std::string whole = line + ErrorLineEnd();
  OutputFile::StandardError().WriteAll(whole.data(), whole.size());
}

}  // namespace tintrove
