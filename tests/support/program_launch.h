#pragma once
// Starting a program under test in a child process, and how it ended: the
// part the runs in a pseudo-terminal and the runs without a terminal share.
#include <string>
#include <utility>
#include <vector>

namespace tintrove::testing_support {

struct ProgramLaunch {
  std::string program;
  std::vector<std::string> arguments;
  // "NAME=value" entries on top of the inherited environment, or the whole
  // environment when replaceEnvironment is set (so that nothing of the
  // test's own environment, a TERM or a configuration home, takes part).
  std::vector<std::string> environment;
  bool replaceEnvironment = false;
  // The run's current folder; empty: the test's own.
  std::string folder;
  // Run as nobody when started as root (for files root could read anyway).
  bool withoutPrivileges = false;
  // The program is killed (SIGKILL) when it runs longer than this.
  int timeoutMilliseconds = 20000;
  // A file to read standard input from; empty: the launcher's own choice
  // (/dev/null for a run without a terminal, the terminal in a
  // pseudo-terminal, where a FIFO given here is opened with a writer of its
  // own and so never ends).
  std::string standardInputFile;
};

// The built program run in `folder` with only a plain PATH, a home and a
// configuration folder under `scratch` (which holds an "xdg" folder), a
// UTF-8 locale and TERM=xterm: no setting of the test's own user takes
// part. A minute's time limit.
inline ProgramLaunch ScratchLaunch(const std::string& program, const std::string& folder,
                                   const std::string& scratch, std::vector<std::string> arguments) {
  ProgramLaunch launch;
  launch.program = program;
  launch.arguments = std::move(arguments);
  launch.folder = folder;
  launch.environment = {"PATH=/usr/bin:/bin", "HOME=" + scratch,
                        "XDG_CONFIG_HOME=" + scratch + "/xdg", "TERM=xterm", "LANG=C.UTF-8"};
  launch.replaceEnvironment = true;
  launch.timeoutMilliseconds = 60000;
  return launch;
}

struct ProgramEnd {
  bool exited = false;
  int exitCode = -1;  // -1 unless the program exited
  int terminatingSignal = 0;
  bool timedOut = false;
};

// In the forked child, once its standard descriptors are in place: changes
// folder, drops privileges, sets the environment and becomes the program.
// Ends the child with 126 when the folder or the privileges cannot be
// changed, and with 127 when the program cannot be started.
[[noreturn]] void ExecLaunch(const ProgramLaunch& launch);

// Fills `end` from a status that waitpid gave.
void RecordEnd(int waitStatus, ProgramEnd& end);

}  // namespace tintrove::testing_support
