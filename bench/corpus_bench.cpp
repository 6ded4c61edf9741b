// Speed on real art: every picture of the corpus (../shared/corpus/real)
// drawn on the classic 80x25 screen in memory, painted for a terminal with
// the output thrown away, and kept whole without a terminal (a memory screen
// with a picture keeper watching), and the kept pictures written out as
// UTF-8 ANSI text, as web pages and as PNG images. Each round draws (or
// writes) the whole corpus; the bytes counted are the pictures' own, but for
// the exports, whose own bytes are counted. The PNG export is also run as
// the program itself against ansilove, the peer renderer, file by file
// (when /usr/bin/ansilove is there).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/whole_picture.h"
#include "config/run_settings.h"
#include "console/console.h"
#include "console/memory_console.h"
#include "console/terminal_console.h"
#include "export/html_page.h"
#include "export/picture_png.h"
#include "export/utf8_ansi.h"
#include "render/renderer.h"
#include "screen/picture.h"

#ifndef TINTROVE_CORPUS_DIR
#define TINTROVE_CORPUS_DIR "../shared/corpus"
#endif

namespace {

constexpr int kColumns = 80;
constexpr int kRows = 25;

struct CorpusFile {
  std::string path;
  std::string bytes;
};

const std::vector<CorpusFile>& Corpus() {
  static const std::vector<CorpusFile> files = [] {
    std::vector<CorpusFile> found;
    const std::filesystem::path root = std::filesystem::path(TINTROVE_CORPUS_DIR) / "real";
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, error)) {
      if (!entry.is_regular_file()) continue;
      const std::string name = entry.path().filename().string();
      if (name == "SOURCES.md") continue;
      std::ifstream in(entry.path(), std::ios::binary);
      found.push_back({entry.path().string(), std::string(std::istreambuf_iterator<char>(in), {})});
    }
    std::sort(found.begin(), found.end(),
              [](const CorpusFile& a, const CorpusFile& b) { return a.path < b.path; });
    return found;
  }();
  return files;
}

std::int64_t CorpusBytes() {
  std::int64_t total = 0;
  for (const CorpusFile& file : Corpus()) total += static_cast<std::int64_t>(file.bytes.size());
  return total;
}

// Every picture on `console`, each after a clear, as the viewer draws them.
void DrawCorpus(tintrove::Console& console, tintrove::Renderer& renderer) {
  for (const CorpusFile& file : Corpus()) {
    console.ClearScreen(' ', -1);
    std::string text = file.bytes;
    renderer.RenderInput(text.data(), text.size(), tintrove::InputOptions{});
  }
  console.Flush();
}

bool SkipWithoutCorpus(benchmark::State& state) {
  if (!Corpus().empty()) return false;
  state.SkipWithError("no corpus at " TINTROVE_CORPUS_DIR);
  return true;
}

void BM_CorpusToMemoryConsole(benchmark::State& state) {
  if (SkipWithoutCorpus(state)) return;
  tintrove::MemoryConsole screen(kColumns, kRows);
  tintrove::Console& console = screen.Operations();
  console.Attach();
  const tintrove::RunSettings settings;
  tintrove::Renderer renderer(console, settings);
  for (auto _ : state) DrawCorpus(console, renderer);
  state.SetBytesProcessed(state.iterations() * CorpusBytes());
}
BENCHMARK(BM_CorpusToMemoryConsole)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CorpusToTerminalConsole(benchmark::State& state) {
  if (SkipWithoutCorpus(state)) return;
  std::int64_t painted = 0;
  tintrove::TerminalConsole terminal(
      [&painted](const char*, std::size_t length) { painted += static_cast<std::int64_t>(length); },
      nullptr, kColumns, kRows);
  tintrove::Console console(terminal);
  console.Attach();
  const tintrove::RunSettings settings;
  tintrove::Renderer renderer(console, settings);
  for (auto _ : state) DrawCorpus(console, renderer);
  state.SetBytesProcessed(state.iterations() * CorpusBytes());
  state.counters["terminal_bytes_per_round"] =
      static_cast<double>(painted) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CorpusToTerminalConsole)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole picture of every file, read from its file as the exporters
// will: the keeper's cost on top of drawing.
void BM_CorpusWholePictures(benchmark::State& state) {
  if (SkipWithoutCorpus(state)) return;
  const tintrove::RunSettings settings;
  std::int64_t rows = 0;
  for (auto _ : state) {
    for (const CorpusFile& file : Corpus()) {
      const auto picture = tintrove::DrawWholePicture(file.path.c_str(), settings);
      if (picture) rows += picture->Rows();
    }
  }
  state.SetBytesProcessed(state.iterations() * CorpusBytes());
  state.counters["rows_per_round"] =
      static_cast<double>(rows) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CorpusWholePictures)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every whole picture of the corpus, drawn once for the exporters' own
// benchmarks.
const std::vector<tintrove::Picture>& CorpusPictures() {
  static const std::vector<tintrove::Picture> pictures = [] {
    const tintrove::RunSettings settings;
    std::vector<tintrove::Picture> drawn;
    for (const CorpusFile& file : Corpus()) {
      if (auto picture = tintrove::DrawWholePicture(file.path.c_str(), settings)) {
        drawn.push_back(std::move(*picture));
      }
    }
    return drawn;
  }();
  return pictures;
}

// Every whole picture exported by `write` to a sink that only counts: the
// exporter's own cost. The bytes counted are the exported ones.
template <typename Write>
void ExportCorpus(benchmark::State& state, const Write& write) {
  if (SkipWithoutCorpus(state)) return;
  std::int64_t exported = 0;
  const tintrove::ExportSink sink = [&exported](std::string_view piece) {
    exported += static_cast<std::int64_t>(piece.size());
  };
  for (auto _ : state) {
    for (const tintrove::Picture& picture : CorpusPictures()) write(picture, sink);
  }
  state.SetBytesProcessed(exported);
  state.counters["pictures_per_round"] = static_cast<double>(CorpusPictures().size());
  state.counters["bytes_per_round"] =
      static_cast<double>(exported) / static_cast<double>(state.iterations());
}

void BM_CorpusUtf8AnsiExport(benchmark::State& state) {
  ExportCorpus(state, [](const tintrove::Picture& picture, const tintrove::ExportSink& sink) {
    tintrove::WriteUtf8Ansi(picture, sink);
  });
}
BENCHMARK(BM_CorpusUtf8AnsiExport)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CorpusHtmlPages(benchmark::State& state) {
  const tintrove::HtmlPageOptions options;
  ExportCorpus(state,
               [&options](const tintrove::Picture& picture, const tintrove::ExportSink& sink) {
                 tintrove::WriteHtmlPage(picture, options, sink);
               });
}
BENCHMARK(BM_CorpusHtmlPages)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CorpusPngImages(benchmark::State& state) {
  tintrove::PngPictureOptions options;
  options.dots = static_cast<int>(state.range(0));
  ExportCorpus(state,
               [&options](const tintrove::Picture& picture, const tintrove::ExportSink& sink) {
                 tintrove::WritePicturePng(picture, options, sink);
               });
}
BENCHMARK(BM_CorpusPngImages)->Arg(8)->Arg(9)->Unit(benchmark::kMillisecond)->UseRealTime();

// The PNG export as a user runs it, against ansilove: one process per file
// writing one PNG, each program in its default 8-dot look. Arguments:
// which program (0 this one, 1 ansilove), and the files (0 the whole
// corpus, 1 the tallest picture alone, 2 a picture of kTypicalRows rows).
constexpr const char* kAnsilove = "/usr/bin/ansilove";

bool RunProgram(std::vector<std::string> arguments) {
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  return spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

// A typical picture's height: a few screens.
constexpr int kTypicalRows = 94;

// The corpus file whose whole picture is `rows` rows tall (the first such),
// or the tallest one for -1.
const CorpusFile* PictureOfRows(int rows) {
  const tintrove::RunSettings settings;
  const CorpusFile* chosen = nullptr;
  int chosenRows = -1;
  for (const CorpusFile& file : Corpus()) {
    const auto picture = tintrove::DrawWholePicture(file.path.c_str(), settings);
    const int height = picture ? picture->Rows() : 0;
    if (rows < 0 ? height > chosenRows : height == rows && chosen == nullptr) {
      chosen = &file;
      chosenRows = height;
    }
  }
  return chosen;
}

void BM_PngFilesAgainstAnsilove(benchmark::State& state) {
  if (SkipWithoutCorpus(state)) return;
  const bool ansilove = state.range(0) == 1;
  if (ansilove && access(kAnsilove, X_OK) != 0) {
    state.SkipWithError("ansilove is not installed");
    return;
  }
  std::vector<const CorpusFile*> files;
  for (const CorpusFile& file : Corpus()) files.push_back(&file);
  if (state.range(1) != 0) {
    const CorpusFile* chosen = PictureOfRows(state.range(1) == 1 ? -1 : kTypicalRows);
    if (chosen == nullptr) {
      state.SkipWithError("no such picture in the corpus");
      return;
    }
    files = {chosen};
  }
  const std::string output = (std::filesystem::temp_directory_path() /
                              ("tintrove-bench-" + std::to_string(getpid()) + ".png"))
                                 .string();
  std::int64_t pngBytes = 0;
  int written = 0;
  for (auto _ : state) {
    pngBytes = 0;
    written = 0;
    for (const CorpusFile* file : files) {
      const bool ran = ansilove ? RunProgram({kAnsilove, "-q", "-o", output, file->path})
                                : RunProgram({TINTROVE_PROGRAM, file->path, "/EXPORT", "png",
                                              "/OUTPUT", output, "/Q"});
      std::error_code error;
      const auto size = std::filesystem::file_size(output, error);
      if (ran && !error) {
        pngBytes += static_cast<std::int64_t>(size);
        ++written;
      }
      std::filesystem::remove(output, error);
    }
  }
  state.counters["files"] = static_cast<double>(written);
  state.counters["average_png_bytes"] = written ? static_cast<double>(pngBytes) / written : 0;
}
BENCHMARK(BM_PngFilesAgainstAnsilove)
    ->ArgNames({"ansilove", "files"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 2})
    ->Args({1, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
