#pragma once
// Runs a program with no terminal at all, as from a cron job or a pipeline:
// a session of its own with no controlling terminal (so /dev/tty cannot be
// opened), standard input from /dev/null, standard output and standard
// error each collected from a pipe of its own. The time limit of the
// launch ends a run that hangs.
#include <string>

#include "support/program_launch.h"

namespace tintrove::testing_support {

struct ProgramOutput : ProgramEnd {
  std::string out;  // every byte written to standard output
  std::string err;  // every byte written to standard error
};

ProgramOutput RunWithoutTerminal(const ProgramLaunch& launch);

}  // namespace tintrove::testing_support
