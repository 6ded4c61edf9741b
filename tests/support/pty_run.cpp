#include "support/pty_run.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <deque>
#include <thread>
#include <utility>

#include "support/write_all.h"

namespace tintrove::testing_support {

namespace {

using Clock = std::chrono::steady_clock;

// How often the run loop looks at the clock and the child while idle.
constexpr int kPollMilliseconds = 10;

// Everything in the terminal's input that nobody read: taken in the
// non-canonical mode, with no wait, so a line not yet ended counts too.
std::string TakeInputLeft(int slave) {
  termios modes{};
  if (tcgetattr(slave, &modes) != 0) return {};
  termios raw = modes;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  tcsetattr(slave, TCSANOW, &raw);
  const int flags = fcntl(slave, F_GETFL);
  fcntl(slave, F_SETFL, flags | O_NONBLOCK);
  std::string left;
  char chunk[256];
  for (;;) {
    const ssize_t got = read(slave, chunk, sizeof chunk);
    if (got <= 0) break;
    left.append(chunk, static_cast<std::size_t>(got));
  }
  fcntl(slave, F_SETFL, flags);
  tcsetattr(slave, TCSANOW, &modes);
  return left;
}

}  // namespace

bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
         cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

PtyRunResult RunInPty(const PtyRunOptions& options) {
  PtyRunResult result;
  result.screen = std::make_unique<VirtualTerminal>(options.columns, options.rows);
  result.screen->Feed(options.initialScreen);
  winsize size{};
  size.ws_col = static_cast<unsigned short>(options.columns);
  size.ws_row = static_cast<unsigned short>(options.rows);
  int master = -1;
  int slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) return result;
  tcgetattr(slave, &result.modesBefore);
  // The flag belongs to the open file, which the program's descriptors
  // share with the one kept here.
  if (options.nonBlocking) fcntl(slave, F_SETFL, fcntl(slave, F_GETFL) | O_NONBLOCK);
  if (options.outputStopped) tcflow(slave, TCOOFF);

  const pid_t pid = fork();
  if (pid == 0) {
    close(master);
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    dup2(slave, 0);
    dup2(slave, 1);
    dup2(slave, 2);
    if (slave > 2) close(slave);
    if (!options.standardInputFile.empty()) {
      // Opened for reading and writing: a FIFO opens at once, and with a
      // writer of its own it never ends, as a pipe from a slow program.
      const int input = open(options.standardInputFile.c_str(), O_RDWR);
      if (input > 0) {
        dup2(input, 0);
        close(input);
      }
    }
    ExecLaunch(options);
  }
  // The parent keeps its slave descriptor open so the modes can still be
  // read after the program has ended.

  const auto start = Clock::now();
  bool reading = true;
  auto lastSignalAt = Clock::time_point::min();
  // Answers waiting for their time to be sent back.
  std::deque<std::pair<Clock::time_point, std::string>> answersDue;
  std::size_t nextStep = 0;
  auto stepDueAt = Clock::time_point::max();
  std::size_t searchFrom = 0;
  bool childDone = false;
  int status = 0;
  for (;;) {
    bool readSome = false;
    pollfd entry{master, POLLIN, 0};
    if (master < 0 || !reading) {
      poll(nullptr, 0, kPollMilliseconds);
    } else if (poll(&entry, 1, kPollMilliseconds) > 0 && (entry.revents & POLLIN)) {
      char chunk[4096];
      const ssize_t got = read(master, chunk, sizeof chunk);
      if (got > 0) {
        const std::string bytes(chunk, static_cast<std::size_t>(got));
        result.output += bytes;
        result.screen->Feed(bytes);
        const std::string answers = result.screen->TakeAnswers();
        if (options.answerQueries && !answers.empty()) {
          answersDue.emplace_back(
              Clock::now() + std::chrono::milliseconds(options.answerDelayMilliseconds), answers);
        }
        readSome = true;
      }
    }
    while (!answersDue.empty() && master >= 0 && Clock::now() >= answersDue.front().first) {
      WriteAll(master, answersDue.front().second);
      answersDue.pop_front();
    }
    // After the end, draining goes on until it is dry; before it, steps,
    // signals and the time limit are seen to while the output still streams.
    if (childDone) {
      if (readSome) continue;
      break;
    }
    const auto now = Clock::now();
    if (nextStep < options.steps.size()) {
      const PtyStep& step = options.steps[nextStep];
      if (stepDueAt == Clock::time_point::max() &&
          (step.waitFor.empty() ||
           result.output.find(step.waitFor, searchFrom) != std::string::npos)) {
        stepDueAt = now + std::chrono::milliseconds(step.delayMilliseconds);
      }
      // Output already searched is not searched again for this step.
      if (result.output.size() > step.waitFor.size()) {
        searchFrom = result.output.size() - step.waitFor.size();
      }
      if (now >= stepDueAt) {
        if (step.resizeColumns > 0 && step.resizeRows > 0) {
          winsize resized{};
          resized.ws_col = static_cast<unsigned short>(step.resizeColumns);
          resized.ws_row = static_cast<unsigned short>(step.resizeRows);
          result.screen->Resize(step.resizeColumns, step.resizeRows);
          ioctl(master, TIOCSWINSZ, &resized);
        }
        if (step.restoreStartModes) tcsetattr(slave, TCSANOW, &result.modesBefore);
        if (step.flow != 0) tcflow(slave, step.flow);
        if (step.stopReading) reading = false;
        if (step.resumeReading) reading = true;
        if (!step.keys.empty()) WriteAll(master, step.keys);
        if (step.signal != 0) {
          kill(pid, step.signal);
          lastSignalAt = Clock::now();
        }
        if (step.hangUp && master >= 0) {
          close(master);
          master = -1;
          lastSignalAt = Clock::now();
        }
        ++nextStep;
        stepDueAt = Clock::time_point::max();
        searchFrom = 0;
      }
    }
    if (waitpid(pid, &status, WNOHANG) == pid) {
      childDone = true;  // one more pass drains what is left
      result.endMilliseconds = static_cast<long>(
          std::chrono::duration_cast<std::chrono::milliseconds>(now - start).count());
      if (lastSignalAt != Clock::time_point::min()) {
        result.signalToEndMilliseconds = static_cast<long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(now - lastSignalAt).count());
      }
      // Output held back by a stopped flow or a stalled reader is taken
      // now, so the screen shows all of it.
      reading = true;
      tcflow(slave, TCOON);
      continue;
    }
    if (now - start > std::chrono::milliseconds(options.timeoutMilliseconds)) {
      result.timedOut = true;
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      childDone = true;
      reading = true;
      tcflow(slave, TCOON);
    }
  }
  // The terminal answers whether or not the program is still there to
  // read it: an answer still on its way lands in the input all the same.
  for (const auto& [due, answers] : answersDue) {
    if (master < 0) break;
    std::this_thread::sleep_until(due);
    WriteAll(master, answers);
  }
  tcgetattr(slave, &result.modesAfter);
  result.inputLeft = TakeInputLeft(slave);
  RecordEnd(status, result);
  close(slave);
  if (master >= 0) close(master);
  return result;
}

}  // namespace tintrove::testing_support
