// The cost of one sequence far longer than a block, drawn as a file is read
// (64 KiB blocks, what a block leaves leading the next): an OSC string left
// open, a CSI body of fields and one of a single long number, at 4 and at
// 16 MiB. A scan that reads each sequence once takes four times as long for
// four times the bytes; the time per byte (bytes_per_second) should hardly
// move between the two sizes.
#include <benchmark/benchmark.h>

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

// An input of one long sequence: its start, then the same block of its
// middle again and again, then its end. Each block is made as it is drawn,
// as a file's blocks are read, so the benchmark's own input never outgrows
// the caches and only the renderer's cost is measured.
struct LongInput {
  std::string head;
  std::string middle;  // at most a block
  std::string tail;
};

LongInput OpenOscString() { return {"\x1b]", std::string(kBlockBytes, 'A'), ""}; }

LongInput CsiFields() {
  std::string middle;
  for (int field = 0; middle.size() + 8 < kBlockBytes; ++field) {
    middle += std::to_string(field % 1000) + ";";
  }
  return {"\x1b[", middle, "H"};
}

LongInput CsiNumber() { return {"\x1b[", std::string(kBlockBytes, '7'), "C"}; }

// Draws the input with `blocks` middle blocks, block by block as the file
// reader does: each block led by what the one before left. Returns the
// input's length.
std::size_t RenderInBlocks(tintrove::Renderer& renderer, const LongInput& input,
                           std::size_t blocks) {
  renderer.BeginInput(tintrove::InputOptions{});
  std::string block = input.head;
  block.reserve(2 * kBlockBytes);
  for (std::size_t i = 0; i < blocks && !renderer.InputEnded(); ++i) {
    block += input.middle;
    block.erase(0, renderer.RenderBlock(block.data(), block.size(), false));
  }
  block += input.tail;
  if (!renderer.InputEnded()) renderer.RenderBlock(block.data(), block.size(), true);
  return input.head.size() + blocks * input.middle.size() + input.tail.size();
}

template <LongInput (*Make)()>
void BM_LongSequence(benchmark::State& state) {
  const LongInput input = Make();
  const std::size_t blocks = (static_cast<std::size_t>(state.range(0)) << 20) / input.middle.size();
  tintrove::MemoryConsole console(kColumns, kRows, tintrove::MemoryConsole::Installed);
  tintrove::CurrentConsole().Attach();
  const tintrove::RunSettings settings;
  tintrove::Renderer renderer(tintrove::CurrentConsole(), settings);
  std::size_t bytes = 0;
  for (auto _ : state) bytes = RenderInBlocks(renderer, input, blocks);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(bytes));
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
