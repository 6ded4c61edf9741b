// Speed on real art: every picture of the corpus (../shared/corpus/real)
// drawn on the classic 80x25 screen in memory, painted for a terminal with
// the output thrown away, and kept whole without a terminal (a memory screen
// with a picture keeper watching). Each round draws the whole corpus; the
// bytes counted are the pictures' own. The whole pictures exported as
// UTF-8 ANSI text are timed on their own, from pictures already drawn.
#include <benchmark/benchmark.h>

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

// Every whole picture, drawn once up front, exported as UTF-8 ANSI text to
// a sink that only counts: the exporter's own cost. The bytes counted are
// the exported ones.
void BM_CorpusUtf8AnsiExport(benchmark::State& state) {
  if (SkipWithoutCorpus(state)) return;
  const tintrove::RunSettings settings;
  std::vector<tintrove::Picture> pictures;
  std::int64_t rows = 0;
  for (const CorpusFile& file : Corpus()) {
    auto picture = tintrove::DrawWholePicture(file.path.c_str(), settings);
    if (!picture) continue;
    rows += picture->Rows();
    pictures.push_back(std::move(*picture));
  }
  std::int64_t exported = 0;
  const tintrove::ExportSink sink = [&exported](std::string_view piece) {
    exported += static_cast<std::int64_t>(piece.size());
  };
  for (auto _ : state) {
    for (const tintrove::Picture& picture : pictures) tintrove::WriteUtf8Ansi(picture, sink);
  }
  state.SetBytesProcessed(exported);
  state.counters["rows_per_round"] = static_cast<double>(rows);
  state.counters["bytes_per_round"] =
      static_cast<double>(exported) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CorpusUtf8AnsiExport)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
