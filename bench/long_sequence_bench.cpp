// The cost of one sequence far longer than a block, drawn as a file is read
// (64 KiB blocks, what a block leaves leading the next): an OSC string left
// open, a CSI body of fields and one of a single long number, at 4 and at
// 16 MiB. A scan that reads each sequence once takes four times as long for
// four times the bytes; the time per byte (bytes_per_second) should hardly
// move between the two sizes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "config/run_settings.h"
#include "console/console.h"
#include "console/memory_console.h"
#include "render/renderer.h"

namespace {

constexpr std::size_t kBlockBytes = 64 * 1024;
constexpr int kColumns = 80;
constexpr int kRows = 25;

std::string OpenOscString(std::size_t bytes) { return "\x1b]" + std::string(bytes, 'A'); }

std::string CsiFields(std::size_t bytes) {
  std::string body = "\x1b[";
  for (int field = 0; body.size() < bytes; ++field) body += std::to_string(field % 1000) + ";";
  return body + "H";
}

std::string CsiNumber(std::size_t bytes) { return "\x1b[" + std::string(bytes, '7') + "C"; }

// Renders `input` in blocks as the file reader does.
void RenderInBlocks(tintrove::Renderer& renderer, const std::string& input) {
  renderer.BeginInput(tintrove::InputOptions{});
  std::string block;
  block.reserve(2 * kBlockBytes);
  for (std::size_t offset = 0; !renderer.InputEnded();) {
    const std::size_t fresh = std::min(kBlockBytes, input.size() - offset);
    block.append(input, offset, fresh);
    offset += fresh;
    const bool last = offset == input.size();
    const std::size_t taken = renderer.RenderBlock(block.data(), block.size(), last);
    if (last) break;
    block.erase(0, taken);
  }
}

template <std::string (*Make)(std::size_t)>
void BM_LongSequence(benchmark::State& state) {
  const std::string input = Make(static_cast<std::size_t>(state.range(0)) << 20);
  tintrove::MemoryConsole console(kColumns, kRows, tintrove::MemoryConsole::Installed);
  tintrove::CurrentConsole().Attach();
  const tintrove::RunSettings settings;
  tintrove::Renderer renderer(tintrove::CurrentConsole(), settings);
  for (auto _ : state) RenderInBlocks(renderer, input);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(input.size()));
}
BENCHMARK_TEMPLATE(BM_LongSequence, OpenOscString)
    ->Arg(4)
    ->Arg(16)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_TEMPLATE(BM_LongSequence, CsiFields)
    ->Arg(4)
    ->Arg(16)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_TEMPLATE(BM_LongSequence, CsiNumber)
    ->Arg(4)
    ->Arg(16)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
