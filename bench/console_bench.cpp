// Throughput of the terminal console: art-like text and attribute changes
// painted (model + painter, code page 437 to UTF-8, SGR) into a buffer that
// is thrown away, in MB of input per second. The yardstick is the C
// library's iconv from CP437 to UTF-8 over the same bytes, in the same run.
//
//   console_bench [--write-input=FILE] [benchmark flags]
// --write-input writes the text used here to FILE (for timing the iconv
// command on the very same bytes) and exits.
#include <benchmark/benchmark.h>
#include <iconv.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/console_state.h"
#include "console/terminal_console.h"

namespace {

using namespace tintrove;

// 4 MiB of input: large enough that the fixed costs disappear.
constexpr std::size_t kInputBytes = 4 << 20;
// Art files are written for 80 columns: 79 glyphs and a line end per row.
constexpr int kLineGlyphs = 79;
// How many glyphs share one colour in the coloured workload (ANSI art
// changes colour every few characters).
constexpr int kRunLength = 6;

// Deterministic pseudo-random bytes (xorshift), the same on every run.
std::uint32_t NextRandom(std::uint32_t& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

// Lines of printable code page 437 (block and line-drawing characters
// mostly, as art is) ending in CR LF.
const std::string& ArtText() {
  static const std::string text = [] {
    std::string bytes;
    bytes.reserve(kInputBytes);
    std::uint32_t state = 2463534242u;
    while (bytes.size() < kInputBytes) {
      for (int i = 0; i < kLineGlyphs; ++i) {
        const std::uint32_t r = NextRandom(state);
        const bool high = (r & 3) != 0;
        bytes += static_cast<char>(high ? 0xB0 + (r >> 8) % 0x30 : 0x20 + (r >> 8) % 0x5F);
      }
      bytes += "\r\n";
    }
    return bytes;
  }();
  return text;
}

void Discard(const char*, std::size_t length) { benchmark::DoNotOptimize(length); }

void BM_PaintText(benchmark::State& state) {
  const std::string& text = ArtText();
  TerminalConsole console(Discard, nullptr, 80, 25);
  ScopedConsole scope(console);
  CurrentConsole().Attach();
  for (auto _ : state) {
    CurrentConsole().Write(text.data(), text.size());
    StdoutFlush();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PaintText)->Unit(benchmark::kMillisecond);

void BM_PaintTextWithAttributes(benchmark::State& state) {
  const std::string& text = ArtText();
  TerminalConsole console(Discard, nullptr, 80, 25);
  ScopedConsole scope(console);
  CurrentConsole().Attach();
  for (auto _ : state) {
    std::uint32_t random = 88172645u;
    for (std::size_t at = 0; at < text.size(); at += kRunLength) {
      SetTextAttribute(static_cast<std::uint16_t>(NextRandom(random) & 0xFF));
      const std::size_t length = std::min<std::size_t>(kRunLength, text.size() - at);
      CurrentConsole().Write(text.data() + at, length);
    }
    StdoutFlush();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PaintTextWithAttributes)->Unit(benchmark::kMillisecond);

void BM_IconvCp437ToUtf8(benchmark::State& state) {
  const std::string& text = ArtText();
  iconv_t converter = iconv_open("UTF-8", "CP437");
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    state.SkipWithError("iconv has no CP437");
    return;
  }
  std::vector<char> out(text.size() * 3);
  for (auto _ : state) {
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char* outPointer = out.data();
    std::size_t outLeft = out.size();
    iconv(converter, &in, &inLeft, &outPointer, &outLeft);
    benchmark::DoNotOptimize(outPointer);
  }
  iconv_close(converter);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_IconvCp437ToUtf8)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  constexpr char kWriteInput[] = "--write-input=";
  if (argc > 1 && std::strncmp(argv[1], kWriteInput, sizeof kWriteInput - 1) == 0) {
    FILE* file = std::fopen(argv[1] + sizeof kWriteInput - 1, "wb");
    if (!file) return 1;
    const std::string& text = ArtText();
    const bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && ok ? 0 : 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
