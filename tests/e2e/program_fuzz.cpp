// The whole program under random input: art made from the real art
// (mutated), from random control sequences, or echo text, shown by the
// built program in a pseudo-terminal of a random size (sometimes resized
// while it draws). Every run must end by itself, write only the bytes the
// strict output check allows, and leave the terminal as it was found:
// modes, colours, cursor, title. The first run that does not is kept in the
// findings folder and ends the fuzzing with exit code 1.
//
//   program_fuzz [--seconds N] [--seed N] [--findings FOLDER]
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "e2e/program_session.h"
#include "e2e/terminal_output_check.h"
#include "support/pty_run.h"

namespace tintrove::e2e {
namespace {

// A run longer than this hangs: the inputs are small and never wait.
constexpr int kRunLimitMilliseconds = 15000;
// The largest piece of a real file taken as a seed.
constexpr std::size_t kLargestSeed = 48 * 1024;
constexpr int kLargestColumns = 300;
constexpr int kLargestRows = 120;

using Random = std::mt19937_64;

int Between(Random& random, int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(random);
}

std::vector<std::string> SeedFiles() {
  std::vector<std::string> files;
  for (const std::string& folder :
       {std::string(TINTROVE_CORPUS_DIR) + "/real", std::string(TINTROVE_SOURCE_DIR) + "/examples",
        std::string(TINTROVE_SOURCE_DIR) + "/tests/render/fixtures"}) {
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
      if (it->is_regular_file() && it->file_size() > 0) files.push_back(it->path().string());
    }
  }
  return files;
}

std::string ReadPiece(const std::string& path, Random& random) {
  std::ifstream file(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (bytes.size() <= kLargestSeed) return bytes;
  const std::size_t start =
      static_cast<std::size_t>(Between(random, 0, static_cast<int>(bytes.size() - kLargestSeed)));
  return bytes.substr(start, kLargestSeed);
}

// A control sequence as art uses them, with parameters that are sometimes
// absurd.
std::string RandomSequence(Random& random) {
  static const char kFinals[] = "mHfABCDJKsuhlnrtXM@PLSTZ`degxyz";
  std::string sequence = "\x1b[";
  if (Between(random, 0, 9) == 0) sequence += "?=<>"[Between(random, 0, 3)];
  const int count = Between(random, 0, 6);
  for (int i = 0; i < count; ++i) {
    if (i > 0) sequence += Between(random, 0, 7) == 0 ? ':' : ';';
    const int size = Between(random, 0, 3);
    if (size == 3) {
      sequence += std::to_string(Between(random, 0, 2000000000));
    } else {
      sequence += std::to_string(Between(random, 0, size == 0 ? 9 : 120));
    }
  }
  sequence += kFinals[Between(random, 0, sizeof kFinals - 2)];
  return sequence;
}

// A sequence or terminal string far longer than a block of the file's
// reading: a CSI body of many fields, one long number or graphics, or an
// OSC, DCS or APC string, ended as art ends them, by another sequence or by
// nothing at all.
std::string LongSequence(Random& random) {
  const std::size_t length = static_cast<std::size_t>(Between(random, 1, 300000));
  std::string sequence;
  if (Between(random, 0, 1) == 0) {
    sequence = "\x1b[";
    switch (Between(random, 0, 2)) {
      case 0:
        while (sequence.size() < length) {
          sequence += std::to_string(Between(random, 0, 300)) + (Between(random, 0, 9) ? ";" : ":");
        }
        break;
      case 1:
        sequence.append(length, static_cast<char>('0' + Between(random, 0, 9)));
        break;
      default:
        sequence.append(length, '\xDB');
        break;
    }
    static const char* const kEnds[] = {"m", "H", "C", "", "\x1b[0m"};
    sequence += kEnds[Between(random, 0, std::size(kEnds) - 1)];
  } else {
    static const char* const kStarts[] = {"\x1b]0;", "\x1bPq", "\x1b_", "\x1b^", "\x1bX"};
    static const char* const kEnds[] = {"\x07", "\x1b\\", "\x1b[1m", ""};
    sequence = kStarts[Between(random, 0, std::size(kStarts) - 1)];
    sequence.append(length, static_cast<char>(Between(random, 0x20, 0x7E)));
    sequence += kEnds[Between(random, 0, std::size(kEnds) - 1)];
  }
  return sequence;
}

std::string RandomBytes(Random& random, int count) {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += static_cast<char>(Between(random, 0, 255));
  return bytes;
}

// Changes here and there: bytes replaced, sequences and control bytes put
// in, pieces cut out or repeated.
void Mutate(std::string& art, Random& random) {
  const int changes = Between(random, 1, 12);
  for (int i = 0; i < changes; ++i) {
    const std::size_t at =
        art.empty() ? 0
                    : static_cast<std::size_t>(Between(random, 0, static_cast<int>(art.size())));
    switch (Between(random, 0, 5)) {
      case 0:
        if (at < art.size()) art[at] = static_cast<char>(Between(random, 0, 255));
        break;
      case 1:
        art.insert(at, RandomSequence(random));
        break;
      case 2:
        art.insert(at, 1, "\x1b\x1a\x00\x07\x08\x09\x0a\x0d\x0e\x9b\x7f"[Between(random, 0, 10)]);
        break;
      case 3:
        art.erase(at, static_cast<std::size_t>(Between(random, 1, 64)));
        break;
      case 4:
        if (at < art.size()) art.insert(at, art.substr(at, Between(random, 1, 256)));
        break;
      default:
        art.insert(at, RandomBytes(random, Between(random, 1, 16)));
        break;
    }
  }
}

struct Input {
  std::string art;  // the file's bytes, or the echo text
  bool echo = false;
  std::vector<std::string> switches;
};

Input MakeInput(Random& random, const std::vector<std::string>& seeds) {
  Input input;
  const int kind = Between(random, 0, 10);
  if (kind <= 5 && !seeds.empty()) {
    input.art = ReadPiece(seeds[Between(random, 0, static_cast<int>(seeds.size()) - 1)], random);
    Mutate(input.art, random);
  } else if (kind == 10) {
    // Art with a long sequence starting a little before the end of the
    // first 64 KiB block the program reads, so it spans the blocks.
    if (!seeds.empty()) {
      input.art = ReadPiece(seeds[Between(random, 0, static_cast<int>(seeds.size()) - 1)], random);
    }
    const std::size_t lead = 65536 - static_cast<std::size_t>(Between(random, 0, 512));
    input.art.resize(lead, ' ');
    std::replace(input.art.begin(), input.art.end(), '\x1a', ' ');  // no end mark before it
    input.art += LongSequence(random);
    input.art += RandomSequence(random) + "after";
  } else if (kind <= 8) {
    const int pieces = Between(random, 1, 200);
    for (int i = 0; i < pieces; ++i) {
      input.art += Between(random, 0, 2) == 0 ? RandomBytes(random, Between(random, 1, 40))
                                              : RandomSequence(random);
    }
  } else {
    input.echo = true;
    static const char* const kEchoParts[] = {"$ESC[",
                                             "1;3",
                                             "2m",
                                             " OK ",
                                             "\\r",
                                             "\\n",
                                             "$ESC",
                                             "\xc3\xa9",
                                             "\xe2\x96\x88",
                                             "\xf0\x9f\x98\x80",
                                             "\xd8\x80",
                                             "\xcc\x81",
                                             "\xff",
                                             "m",
                                             ";4"};
    const int parts = Between(random, 1, 40);
    for (int i = 0; i < parts; ++i) {
      input.art += kEchoParts[Between(random, 0, std::size(kEchoParts) - 1)];
    }
    // A NUL would end the argument: the text is what the shell could pass.
    for (char& c : input.art) {
      if (c == '\0') c = ' ';
    }
  }
  input.switches = {"/NP"};
  static const char* const kExtra[] = {"/NOCLS",  "/ICE",  "/FIX",    "/FIX2",   "/MONO",    "/80",
                                       "/NOCRLF", "/CRLF", "/NOANSI", "/COLS 0", "/COLS 132"};
  const int extras = Between(random, 0, 3);
  for (int i = 0; i < extras; ++i) {
    input.switches.push_back(kExtra[Between(random, 0, std::size(kExtra) - 1)]);
  }
  return input;
}

// What is wrong with the run, or empty.
std::string Judge(const PtyRunResult& run, const PtyRunOptions& options) {
  if (run.timedOut) return "did not end within the time limit";
  if (!run.exited) return "ended by signal " + std::to_string(run.terminatingSignal);
  if (run.exitCode < 0 || run.exitCode > 3) return "exit code " + std::to_string(run.exitCode);
  const TerminalOutputReport report = CheckRun(run, options);
  if (!report.problem.empty()) return report.problem;
  if (!testing_support::SameModes(run.modesBefore, run.modesAfter)) return "modes not restored";
  if (run.screen->PenForeground().index != -1 || run.screen->PenBackground().index != -1) {
    return "colours not reset";
  }
  if (!run.screen->CursorVisible()) return "cursor left hidden";
  if (report.titleStack != "+-") return "title stack " + report.titleStack;
  return {};
}

void Keep(const std::string& folder, const Input& input, const PtyRunOptions& options,
          const std::string& problem) {
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "/input.bin", std::ios::binary) << input.art;
  std::ofstream note(folder + "/run.txt");
  note << "problem: " << problem << "\nwindow: " << options.columns << "x" << options.rows
       << "\narguments:";
  for (const std::string& argument : options.arguments) note << " [" << argument << "]";
  note << "\n";
}

int Fuzz(int seconds, std::uint64_t seed, const std::string& findings) {
  Random random(seed);
  const std::vector<std::string> seeds = SeedFiles();
  const auto start = std::chrono::steady_clock::now();
  const auto end = start + std::chrono::seconds(seconds);
  long runs = 0;
  long resized = 0;
  long echoRuns = 0;
  int widest = 0;
  int tallest = 0;
  while (std::chrono::steady_clock::now() < end) {
    ProgramSession session;
    const Input input = MakeInput(random, seeds);
    std::vector<std::string> arguments;
    if (input.echo) {
      arguments = {input.art, "/echo"};
      ++echoRuns;
    } else {
      arguments = {session.Temp().Write("fuzz.ans", input.art)};
    }
    for (const std::string& option : input.switches) {
      const std::size_t space = option.find(' ');
      arguments.push_back(option.substr(0, space));
      if (space != std::string::npos) arguments.push_back(option.substr(space + 1));
    }
    PtyRunOptions options = session.Options(arguments);
    // Mostly ordinary windows, sometimes tiny or huge ones.
    const bool extreme = Between(random, 0, 4) == 0;
    options.columns = extreme ? Between(random, 1, kLargestColumns) : Between(random, 40, 160);
    options.rows = extreme ? Between(random, 1, kLargestRows) : Between(random, 10, 60);
    if (Between(random, 0, 5) == 0) {
      PtyStep resize;
      resize.delayMilliseconds = Between(random, 0, 30);
      resize.resizeColumns = Between(random, 1, kLargestColumns);
      resize.resizeRows = Between(random, 1, kLargestRows);
      options.steps.push_back(resize);
      ++resized;
    }
    options.timeoutMilliseconds = kRunLimitMilliseconds;
    widest = std::max(widest, options.columns);
    tallest = std::max(tallest, options.rows);
    const PtyRunResult run = testing_support::RunInPty(options);
    ++runs;
    const std::string problem = Judge(run, options);
    if (!problem.empty()) {
      const std::string folder = findings + "/run-" + std::to_string(runs);
      Keep(folder, input, options, problem);
      std::printf("program_fuzz: FINDING after %ld runs: %s (kept in %s)\n", runs, problem.c_str(),
                  folder.c_str());
      return 1;
    }
  }
  const double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "program_fuzz: no finding in %ld runs (%.0f s, %.1f runs/s; %ld echo runs, %ld resized "
      "while drawing; windows up to %dx%d; seed %llu)\n",
      runs, elapsed, runs / elapsed, echoRuns, resized, widest, tallest,
      static_cast<unsigned long long>(seed));
  return 0;
}

}  // namespace
}  // namespace tintrove::e2e

int main(int argc, char** argv) {
  int seconds = 60;
  std::uint64_t seed =
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  std::string findings = "program-fuzz-findings";
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    if (name == "--seconds") seconds = std::atoi(argv[i + 1]);
    if (name == "--seed") seed = std::strtoull(argv[i + 1], nullptr, 10);
    if (name == "--findings") findings = argv[i + 1];
  }
  return tintrove::e2e::Fuzz(seconds, seed, findings);
}
