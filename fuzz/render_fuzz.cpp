// Feeds arbitrary bytes to RenderInput on an 80x25 memory console. The first
// two bytes choose the settings (diagnostic modes, fix mode, pace, width), so
// every path of the scanner is reached; the rest is split at NUL bytes into
// up to four inputs rendered one after another by the same Renderer, as the
// inputs of one run are. Each input sits in a heap block of exactly its size
// plus the terminating NUL, so a read past the end is caught.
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
constexpr std::size_t kSettingsBytes = 2;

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

void RenderCopy(tintrove::Renderer& renderer, const std::uint8_t* data, std::size_t size) {
  const std::unique_ptr<char[]> text(new char[size + 1]);
  std::memcpy(text.get(), data, size);
  text[size] = '\0';
  renderer.RenderInput(text.get());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kSettingsBytes) return 0;
  const tintrove::RunSettings settings = SettingsFrom(data[0], data[1]);
  data += kSettingsBytes;
  size -= kSettingsBytes;

  tintrove::MemoryConsole console(kColumns, kRows);
  tintrove::Renderer renderer(settings);
  for (int input = 0; input < kMaxInputsPerRun && size > 0; ++input) {
    const auto* nul = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
    const std::size_t length = nul != nullptr ? static_cast<std::size_t>(nul - data) : size;
    RenderCopy(renderer, data, length);
    const std::size_t consumed = nul != nullptr ? length + 1 : length;
    data += consumed;
    size -= consumed;
  }

  // The cursor never leaves the screen, whatever the input asked for.
  if (console.CursorColumn() < 1 || console.CursorColumn() > kColumns || console.CursorRow() < 1 ||
      console.CursorRow() > kRows) {
    std::abort();
  }
  return 0;
}
