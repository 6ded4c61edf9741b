#pragma once
// Runs the built program in a pseudo-terminal the way a user does, in a
// scratch folder of its own (an empty configuration home, TERM=xterm and
// no COLORTERM), and checks what it left behind: everything it wrote passes the strict output
// check, and the terminal is as it was found.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/terminal_output_check.h"
#include "support/pty_run.h"
#include "support/temp_folder.h"

namespace tintrove::e2e {

using testing_support::PtyRunOptions;
using testing_support::PtyRunResult;
using testing_support::PtyStep;

// Generous: a run that has not ended by then hangs.
constexpr int kRunTimeoutMilliseconds = 60000;

class ProgramSession {
 public:
  ProgramSession();

  const tintrove::testing::TempFolder& Temp() const { return temp; }
  // The configuration file the program reads (none is there unless a test
  // puts one there).
  std::string ConfigurationPath() const;

  PtyRunOptions Options(std::vector<std::string> arguments, std::vector<PtyStep> steps = {}) const;
  PtyRunResult Run(std::vector<std::string> arguments, std::vector<PtyStep> steps = {}) const;

 private:
  tintrove::testing::TempFolder temp;
};

// The strict output check over a whole run, with the run's terminal size.
TerminalOutputReport CheckRun(const PtyRunResult& run, const PtyRunOptions& options);

// The terminal's keyboard modes are those before the start, the colours are
// the terminal's own again, the cursor is visible and the title pushed at
// the start was popped.
void ExpectTerminalLeftAsFound(const PtyRunResult& run, const TerminalOutputReport& report);

}  // namespace tintrove::e2e
