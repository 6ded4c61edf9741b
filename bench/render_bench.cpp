// Rendering speed: a generated, deterministic 8 MB art file, and 8 MiB of
// the real art beside the repository (../shared/corpus/real: every file cut
// at its first 0x1A, in the order of their paths, repeated), each rendered
// into the memory console and into the terminal console with its output
// thrown away, beside `iconv -f CP437 -t UTF-8` of the same bytes as a
// yardstick (a plain byte-to-UTF-8 conversion with no screen to keep).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "config/run_settings.h"
#include "console/console.h"
#include "console/console_state.h"
#include "console/memory_console.h"
#include "console/terminal_console.h"
#include "render/renderer.h"

#ifndef TINTROVE_CORPUS_DIR
#define TINTROVE_CORPUS_DIR "../shared/corpus"
#endif

extern char** environ;

namespace {

constexpr std::size_t kArtBytes = 8 * 1024 * 1024;
constexpr int kColumns = 80;
constexpr int kRows = 25;

// Small linear congruential generator: the same file on every run.
class ArtRandom {
 public:
  std::uint32_t Next() {
    state = state * 1103515245u + 12345u;
    return (state >> 8) & 0xFFFFFFu;
  }
  std::uint32_t Below(std::uint32_t n) { return Next() % n; }

 private:
  std::uint32_t state = 20250101u;
};

// Mixed art: colour changes, runs of letters and block characters, line
// ends, cursor moves, and save and restore as animations use them.
std::string GenerateArt() {
  static const char kBlocks[] = "\xDB\xDB\xB2\xB1\xB0\xDC\xDF\xDD\xDE\xC4\xCD\xB3\xBA";
  ArtRandom random;
  std::string art;
  art.reserve(kArtBytes + 256);
  char sequence[48];
  while (art.size() < kArtBytes) {
    switch (random.Below(10)) {
      case 0:
      case 1:
      case 2:
        std::snprintf(sequence, sizeof sequence, "\x1b[%u;%u;%um", random.Below(2),
                      30 + random.Below(8), 40 + random.Below(8));
        art += sequence;
        break;
      case 3:
        std::snprintf(sequence, sizeof sequence, "\x1b[%uC", 1 + random.Below(8));
        art += sequence;
        break;
      case 4: {
        const std::uint32_t move = random.Below(4);
        if (move == 0) {
          std::snprintf(sequence, sizeof sequence, "\x1b[%u;%uH", 1 + random.Below(kRows),
                        1 + random.Below(kColumns));
        } else if (move == 1) {
          std::snprintf(sequence, sizeof sequence, "\x1b[%uA", 1 + random.Below(3));
        } else if (move == 2) {
          std::snprintf(sequence, sizeof sequence, "\x1b[s");
        } else {
          std::snprintf(sequence, sizeof sequence, "\x1b[u");
        }
        art += sequence;
        break;
      }
      case 5:
        art += "\r\n";
        break;
      case 6:
      case 7: {
        const std::uint32_t length = 1 + random.Below(24);
        for (std::uint32_t i = 0; i < length; ++i) art += static_cast<char>('A' + random.Below(26));
        break;
      }
      default: {
        const std::uint32_t length = 1 + random.Below(40);
        for (std::uint32_t i = 0; i < length; ++i) {
          art += kBlocks[random.Below(sizeof kBlocks - 1)];
        }
        break;
      }
    }
  }
  return art;
}

const std::string& Art() {
  static const std::string art = GenerateArt();
  return art;
}

// The real art as a viewer shows it, file after file (each up to its end
// mark, where the SAUCE trailer starts), repeated to kArtBytes. Empty when
// the corpus is not there.
std::string GatherRealArt() {
  std::vector<std::string> paths;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(
           std::filesystem::path(TINTROVE_CORPUS_DIR) / "real", error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (it->is_regular_file()) paths.push_back(it->path().string());
  }
  std::sort(paths.begin(), paths.end());
  std::string once;
  for (const std::string& path : paths) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    once.append(bytes, 0, bytes.find('\x1a'));
  }
  std::string art;
  if (once.empty()) return art;
  while (art.size() < kArtBytes) art += once;
  art.resize(kArtBytes);
  return art;
}

const std::string& RealArt() {
  static const std::string art = GatherRealArt();
  return art;
}

void RenderArt(benchmark::State& state, const std::string& art) {
  if (art.empty()) {
    state.SkipWithError("no corpus at " TINTROVE_CORPUS_DIR);
    return;
  }
  tintrove::RunSettings settings;
  tintrove::Renderer renderer(tintrove::CurrentConsole(), settings);
  // fixMode 0 leaves the input unchanged, so one copy serves every round.
  std::string text = art;
  for (auto _ : state) {
    renderer.RenderInput(text.data(), text.size(), tintrove::InputOptions{});
    tintrove::StdoutFlush();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}

void RenderToMemoryConsole(benchmark::State& state, const std::string& art) {
  tintrove::MemoryConsole console(kColumns, kRows, tintrove::MemoryConsole::Installed);
  RenderArt(state, art);
}

void RenderToTerminalConsole(benchmark::State& state, const std::string& art) {
  std::int64_t painted = 0;
  tintrove::TerminalConsole console(
      [&painted](const char*, std::size_t length) { painted += static_cast<std::int64_t>(length); },
      nullptr, kColumns, kRows);
  tintrove::ScopedConsole scope(console);
  RenderArt(state, art);
  state.counters["terminal_bytes_per_input"] =
      static_cast<double>(painted) /
      static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
}

void BM_RenderToMemoryConsole(benchmark::State& state) { RenderToMemoryConsole(state, Art()); }
BENCHMARK(BM_RenderToMemoryConsole)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderToTerminalConsole(benchmark::State& state) { RenderToTerminalConsole(state, Art()); }
BENCHMARK(BM_RenderToTerminalConsole)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RealArtToMemoryConsole(benchmark::State& state) { RenderToMemoryConsole(state, RealArt()); }
BENCHMARK(BM_RealArtToMemoryConsole)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RealArtToTerminalConsole(benchmark::State& state) {
  RenderToTerminalConsole(state, RealArt());
}
BENCHMARK(BM_RealArtToTerminalConsole)->Unit(benchmark::kMillisecond)->UseRealTime();

// Removes the temporary art file on the way out.
class ArtFile {
 public:
  explicit ArtFile(const std::string& art) {
    char pattern[] = "/tmp/tintrove-bench-XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd < 0) return;
    path = pattern;
    std::size_t written = 0;
    while (written < art.size()) {
      const ssize_t n = write(fd, art.data() + written, art.size() - written);
      if (n <= 0) break;
      written += static_cast<std::size_t>(n);
    }
    close(fd);
    if (written != art.size()) path.clear();
  }
  ~ArtFile() {
    if (!path.empty()) unlink(path.c_str());
  }
  ArtFile(const ArtFile&) = delete;
  ArtFile& operator=(const ArtFile&) = delete;
  std::string path;
};

// Runs iconv on the file with its output sent to /dev/null; false on failure.
bool RunIconv(const std::string& path) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  const char* argv[] = {"iconv", "-f", "CP437", "-t", "UTF-8", path.c_str(), nullptr};
  pid_t pid = 0;
  const int spawned =
      posix_spawnp(&pid, "iconv", &actions, nullptr, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void IconvArt(benchmark::State& state, const std::string& art) {
  if (art.empty()) {
    state.SkipWithError("no corpus at " TINTROVE_CORPUS_DIR);
    return;
  }
  const ArtFile file(art);
  if (file.path.empty()) {
    state.SkipWithError("cannot write the art file");
    return;
  }
  for (auto _ : state) {
    if (!RunIconv(file.path)) {
      state.SkipWithError("iconv failed");
      return;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(art.size()));
}

void BM_IconvCp437ToUtf8(benchmark::State& state) { IconvArt(state, Art()); }
BENCHMARK(BM_IconvCp437ToUtf8)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_IconvRealArt(benchmark::State& state) { IconvArt(state, RealArt()); }
BENCHMARK(BM_IconvRealArt)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
