// Feeds arbitrary bytes to RenderInput on an 80x25 memory console. The first
// two bytes choose the settings (diagnostic modes, fix mode, pace, width),
// the third the input's options (iCE colours, the canvas width, how many
// inputs, a block size) and the fourth its codes besides ANSI's (none,
// PCBoard's, Avatar's), so every path of the scanner is reached; the rest
// is cut into up to four inputs rendered one after another by the same
// Renderer, as the inputs of one run are. NUL bytes are part of the inputs,
// as in real art. Each input sits in a heap block of exactly its size, with
// no terminator, so a read past the end is caught.
//
// The same inputs are then rendered again in blocks, as a file is drawn
// while it is read (what a block cuts off leads the next one), and the
// screen must be the same.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "config/run_settings.h"
#include "console/console.h"
#include "console/memory_console.h"
#include "render/renderer.h"

namespace {

constexpr int kColumns = 80;
constexpr int kRows = 25;
constexpr int kMaxInputsPerRun = 4;
constexpr std::size_t kSettingsBytes = 4;
// The code sets the fourth byte chooses from.
constexpr tintrove::ArtType kCodeSets[3] = {tintrove::ArtType::Ansi, tintrove::ArtType::PcBoard,
                                            tintrove::ArtType::Avatar};
// Canvas widths worth trying: the whole console, narrow, odd, classic.
constexpr int kCanvasWidths[4] = {0, 1, 40, 79};
// Block sizes worth trying: a byte, a few, around a sequence's length.
constexpr std::size_t kBlockSizes[8] = {1, 2, 3, 5, 7, 16, 61, 4096};

// Widths worth trying: none, negative, tiny, around the screen width, odd.
constexpr std::int32_t kWrapWidths[16] = {0, 0,  0,  0,  -1, 1,   2,   3,
                                          7, 40, 79, 80, 81, 132, 255, -80};

tintrove::RunSettings SettingsFrom(std::uint8_t modes, std::uint8_t layout) {
  tintrove::RunSettings settings;
  settings.listCodes = (modes >> 0) & 1;
  settings.plainText = (modes >> 1) & 1;
  settings.translateCodes = (modes >> 2) & 1;
  settings.traceTitle = (modes >> 3) & 1;
  settings.processAnsi = !((modes >> 4) & 1);
  settings.colour = !((modes >> 5) & 1);
  settings.stepMode = (modes >> 6) & 1;
  settings.stripCrLf = (modes >> 7) & 1;
  settings.fixMode = layout & 3;
  settings.pace = static_cast<tintrove::Pace>((layout >> 2) & 3);
  settings.wrapWidth = kWrapWidths[layout >> 4];
  return settings;
}

void RenderCopy(tintrove::Renderer& renderer, const std::uint8_t* data, std::size_t size,
                const tintrove::InputOptions& options) {
  const std::unique_ptr<char[]> text(new char[size == 0 ? 1 : size]);
  if (size > 0) std::memcpy(text.get(), data, size);
  renderer.RenderInput(text.get(), size, options);
}

// The input in blocks of `blockBytes`, each in a heap block of exactly
// what it holds: the bytes carried from the one before, then the new ones.
void RenderInBlocks(tintrove::Renderer& renderer, const std::uint8_t* data, std::size_t size,
                    const tintrove::InputOptions& options, std::size_t blockBytes) {
  renderer.BeginInput(options);
  std::vector<char> carried;
  std::size_t offset = 0;
  while (!renderer.InputEnded()) {
    const std::size_t fresh = std::min(blockBytes, size - offset);
    const std::size_t held = carried.size() + fresh;
    const std::unique_ptr<char[]> block(new char[held == 0 ? 1 : held]);
    if (!carried.empty()) std::memcpy(block.get(), carried.data(), carried.size());
    if (fresh > 0) std::memcpy(block.get() + carried.size(), data + offset, fresh);
    offset += fresh;
    const bool last = offset == size;
    const std::size_t taken = renderer.RenderBlock(block.get(), held, last);
    if (last) return;
    carried.assign(block.get() + taken, block.get() + held);
  }
}

// Every cell and the cursor.
std::string Screen(const tintrove::MemoryConsole& console) {
  std::string screen;
  for (int row = 1; row <= console.Rows(); ++row) {
    screen += console.RowText(row) + console.RowAttributes(row);
  }
  return screen + std::to_string(console.CursorColumn()) + "," +
         std::to_string(console.CursorRow());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kSettingsBytes) return 0;
  const tintrove::RunSettings settings = SettingsFrom(data[0], data[1]);
  const std::uint8_t choices = data[2];
  tintrove::InputOptions options;
  options.iceColours = (choices & 1) != 0;
  options.type = kCodeSets[data[3] % 3];
  const int canvas = kCanvasWidths[(choices >> 1) & 3];
  const int inputs = 1 + ((choices >> 3) % kMaxInputsPerRun);
  const std::size_t blockBytes = kBlockSizes[(choices >> 5) & 7];
  data += kSettingsBytes;
  size -= kSettingsBytes;

  std::string whole;
  {
    tintrove::MemoryConsole console(kColumns, kRows, tintrove::MemoryConsole::Installed);
    tintrove::CurrentConsole().SetCanvasWidth(canvas);
    tintrove::Renderer renderer(tintrove::CurrentConsole(), settings);
    const std::uint8_t* at = data;
    std::size_t left = size;
    const std::size_t piece = size / static_cast<std::size_t>(inputs);
    for (int input = 0; input < inputs; ++input) {
      const std::size_t length = input == inputs - 1 ? left : piece;
      RenderCopy(renderer, at, length, options);
      at += length;
      left -= length;
    }

    // The cursor never leaves the screen, whatever the input asked for.
    if (console.CursorColumn() < 1 || console.CursorColumn() > console.Columns() ||
        console.CursorRow() < 1 || console.CursorRow() > kRows) {
      std::abort();
    }
    whole = Screen(console);
  }

  tintrove::MemoryConsole console(kColumns, kRows, tintrove::MemoryConsole::Installed);
  tintrove::CurrentConsole().SetCanvasWidth(canvas);
  tintrove::Renderer renderer(tintrove::CurrentConsole(), settings);
  const std::size_t piece = size / static_cast<std::size_t>(inputs);
  for (int input = 0; input < inputs; ++input) {
    const std::size_t length = input == inputs - 1 ? size : piece;
    RenderInBlocks(renderer, data, length, options, blockBytes);
    data += length;
    size -= length;
  }
  // Drawn in blocks, the screen is the one drawn whole.
  if (Screen(console) != whole) std::abort();
  return 0;
}
