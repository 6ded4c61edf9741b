// Feeds arbitrary bytes to RenderInput on an 80x25 memory console. The first
// two bytes choose the settings (diagnostic modes, fix mode, pace, width) and
// the third the input's options (iCE colours, the canvas width, how many
// inputs), so every path of the scanner is reached; the rest is cut into up
// to four inputs rendered one after another by the same Renderer, as the
// inputs of one run are. NUL bytes are part of the inputs, as in real art.
// Each input sits in a heap block of exactly its size, with no terminator,
// so a read past the end is caught.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "config/run_settings.h"
#include "console/console.h"
#include "console/memory_console.h"
#include "render/renderer.h"

namespace {

constexpr int kColumns = 80;
constexpr int kRows = 25;
constexpr int kMaxInputsPerRun = 4;
constexpr std::size_t kSettingsBytes = 3;
// Canvas widths worth trying: the whole console, narrow, odd, classic.
constexpr int kCanvasWidths[4] = {0, 1, 40, 79};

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kSettingsBytes) return 0;
  const tintrove::RunSettings settings = SettingsFrom(data[0], data[1]);
  const std::uint8_t choices = data[2];
  tintrove::InputOptions options;
  options.iceColours = (choices & 1) != 0;
  const int canvas = kCanvasWidths[(choices >> 1) & 3];
  const int inputs = 1 + ((choices >> 3) % kMaxInputsPerRun);
  data += kSettingsBytes;
  size -= kSettingsBytes;

  tintrove::MemoryConsole console(kColumns, kRows);
  tintrove::SetCanvasWidth(canvas);
  tintrove::Renderer renderer(settings);
  const std::size_t piece = size / static_cast<std::size_t>(inputs);
  for (int input = 0; input < inputs; ++input) {
    const std::size_t length = input == inputs - 1 ? size : piece;
    RenderCopy(renderer, data, length, options);
    data += length;
    size -= length;
  }

  // The cursor never leaves the screen, whatever the input asked for.
  if (console.CursorColumn() < 1 || console.CursorColumn() > console.Columns() ||
      console.CursorRow() < 1 || console.CursorRow() > kRows) {
    std::abort();
  }
  return 0;
}
