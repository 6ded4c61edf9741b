#include "support/program_launch.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace tintrove::testing_support {

namespace {

// The user and group ids of nobody.
constexpr uid_t kNobodyUser = 65534;
constexpr gid_t kNobodyGroup = 65534;

}  // namespace

void ExecLaunch(const ProgramLaunch& launch) {
  if (!launch.folder.empty() && chdir(launch.folder.c_str()) != 0) _exit(126);
  if (launch.withoutPrivileges && geteuid() == 0) {
    if (setgid(kNobodyGroup) != 0 || setuid(kNobodyUser) != 0) _exit(126);
  }
  if (launch.replaceEnvironment) clearenv();
  // putenv keeps the string: each gets a copy that lives until the exec.
  for (const std::string& entry : launch.environment) putenv(strdup(entry.c_str()));
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(launch.program.c_str()));
  for (const std::string& argument : launch.arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  execv(launch.program.c_str(), argv.data());
  _exit(127);
}

void RecordEnd(int waitStatus, ProgramEnd& end) {
  if (WIFEXITED(waitStatus)) {
    end.exited = true;
    end.exitCode = WEXITSTATUS(waitStatus);
  } else if (WIFSIGNALED(waitStatus)) {
    end.terminatingSignal = WTERMSIG(waitStatus);
  }
}

}  // namespace tintrove::testing_support
