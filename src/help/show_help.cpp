#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "console/console.h"
#include "help/pager.h"

namespace tintrove {
namespace {

// Keys come from standard input when it is a terminal, otherwise from the
// process's controlling terminal; with neither there is no keyboard.
bool KeyboardAvailable() {
  if (isatty(STDIN_FILENO)) return true;
  const int tty = open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (tty < 0) return false;
  close(tty);
  return true;
}

bool OutputIsTerminal() {
  if (!isatty(STDOUT_FILENO)) return false;
  const char* term = std::getenv("TERM");
  return term == nullptr || std::strcmp(term, "dumb") != 0;
}

}  // namespace

bool HelpCanPage() { return OutputIsTerminal() && KeyboardAvailable(); }

void ShowHelp(const char* const* lines, std::int32_t count, std::uint16_t bannerAttribute) {
  SetOutputCodePage(OutputCodePage::Utf8);
  if (HelpCanPage()) {
    PageLines(lines, count, bannerAttribute);
  } else {
    WriteLinesWhole(lines, count);
  }
  ResetTitleAndIcon();
  StdoutFlush();
  std::exit(0);
}

}  // namespace tintrove
