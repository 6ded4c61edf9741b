#include <cstdlib>

#include "console/console.h"
#include "help/pager.h"

namespace tintrove {

void ShowHelp(const char* const* lines, std::int32_t count, std::uint16_t bannerAttribute) {
  SetOutputCodePage(OutputCodePage::Utf8);
  if (ConsoleIsInteractive()) {
    PageLines(lines, count, bannerAttribute);
  } else {
    WriteLinesWhole(lines, count);
  }
  ResetTitleAndIcon();
  StdoutFlush();
  std::exit(0);
}

}  // namespace tintrove
