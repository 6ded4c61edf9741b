#include "support/run_without_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace tintrove::testing_support {

ProgramOutput RunWithoutTerminal(const ProgramLaunch& launch) {
  ProgramOutput result;
  int outPipe[2];
  int errPipe[2];
  if (pipe(outPipe) != 0) return result;
  if (pipe(errPipe) != 0) {
    close(outPipe[0]);
    close(outPipe[1]);
    return result;
  }
  const pid_t child = fork();
  if (child == 0) {
    setsid();
    const char* input =
        launch.standardInputFile.empty() ? "/dev/null" : launch.standardInputFile.c_str();
    const int devNull = open(input, O_RDONLY);
    dup2(devNull, STDIN_FILENO);
    dup2(outPipe[1], STDOUT_FILENO);
    dup2(errPipe[1], STDERR_FILENO);
    for (const int fd : {devNull, outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) {
      if (fd > STDERR_FILENO) close(fd);
    }
    ExecLaunch(launch);
  }
  close(outPipe[1]);
  close(errPipe[1]);

  // Read until every writer of both pipes has gone (the program and any
  // child it left behind), or the time is up.
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(launch.timeoutMilliseconds);
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  std::string* const sinks[2] = {&result.out, &result.err};
  int open = 2;
  while (open > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      result.timedOut = true;
      kill(child, SIGKILL);
      break;
    }
    if (poll(fds, 2, static_cast<int>(left.count())) <= 0) continue;
    for (int index = 0; index < 2; ++index) {
      if (fds[index].fd < 0 || fds[index].revents == 0) continue;
      char chunk[4096];
      const ssize_t got = read(fds[index].fd, chunk, sizeof chunk);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        close(fds[index].fd);
        fds[index].fd = -1;  // poll skips it from now on
        --open;
      } else {
        sinks[index]->append(chunk, static_cast<std::size_t>(got));
      }
    }
  }
  for (const pollfd& entry : fds) {
    if (entry.fd >= 0) close(entry.fd);
  }
  int status = 0;
  waitpid(child, &status, 0);
  RecordEnd(status, result);
  return result;
}

}  // namespace tintrove::testing_support
