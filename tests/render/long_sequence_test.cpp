// Sequences and terminal strings far longer than a block, rendered block by
// block as a file is read: the screen is the one the whole input gives, and
// what a block leaves for the next stays within a block and a tune's bound
// however long the sequence is.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "config/run_settings.h"
#include "console/console.h"
#include "console/memory_console.h"
#include "render/renderer.h"
#include "support/memory_screen_text.h"

namespace tintrove {
namespace {

constexpr int kColumns = 80;
constexpr int kRows = 25;
// A block may leave a text run of less than a block, or ANSI music of up
// to 4 KiB and the sequence that starts it, for the next block.
constexpr std::size_t kMostCarriedBeyondABlock = 4096 + 3;

std::string ScreenWhole(const RunSettings& settings, std::string input) {
  MemoryConsole console(kColumns, kRows, MemoryConsole::Installed);
  CurrentConsole().Attach();
  Renderer renderer(CurrentConsole(), settings);
  renderer.RenderInput(input.data(), input.size(), InputOptions{});
  return testing::MemoryScreenText(console);
}

struct BlockRun {
  std::string screen;
  std::size_t mostCarried = 0;
  bool carriedTooMuch = false;
};

// Renders the input `blockBytes` at a time, as a file is read, each block
// led by what the one before left. Stops when a block leaves more than a
// block and a tune: a sequence carried whole from block to block is read
// again at every block.
BlockRun RenderInBlocks(const RunSettings& settings, const std::string& input,
                        std::size_t blockBytes) {
  MemoryConsole console(kColumns, kRows, MemoryConsole::Installed);
  CurrentConsole().Attach();
  Renderer renderer(CurrentConsole(), settings);
  renderer.BeginInput(InputOptions{});
  BlockRun run;
  std::string block;
  std::size_t offset = 0;
  while (!renderer.InputEnded()) {
    const std::size_t fresh = std::min(blockBytes, input.size() - offset);
    block.append(input, offset, fresh);
    offset += fresh;
    const bool last = offset == input.size();
    const std::size_t taken = renderer.RenderBlock(block.data(), block.size(), last);
    if (last) break;
    block.erase(0, taken);
    run.mostCarried = std::max(run.mostCarried, block.size());
    if (block.size() > blockBytes + kMostCarriedBeyondABlock) {
      run.carriedTooMuch = true;
      return run;
    }
  }
  run.screen = testing::MemoryScreenText(console);
  return run;
}

struct Case {
  const char* name;
  std::string input;
};

std::vector<Case> LongCases() {
  const std::size_t kLong = 1 << 20;
  std::string fields;
  for (int field = 0; fields.size() < kLong; ++field) fields += std::to_string(field % 97) + ";";
  const std::string letters(kLong, 'A');
  return {
      {"OSC ended by BEL", "\x1b[1;33mA\x1b]0;" + letters + "\x07" + "B\x1b[2;5HC"},
      {"OSC ended by ST", "A\x1b]8;;" + letters + "\x1b\\B"},
      {"DCS ended by another sequence", "A\x1bPq" + letters + "\x1b[31mB"},
      {"APC, PM and SOS",
       "\x1b_" + letters + "\x1b\\a\x1b^" + letters + "\x07" + "b\x1bX" + letters + "\x1b\\c"},
      {"string left open", "A\x1b]2;" + letters},
      {"SGR with fields", "x\x1b[" + fields + "1;31;44my"},
      {"cursor move with fields", "x\x1b[" + fields + "3Hy\x1b[5;7Hz"},
      {"one long number", "x\x1b[" + std::string(kLong, '7') + "Cy"},
      {"private fields and colons", "x\x1b[?" + fields + "38:5:9mz\x1b[1:2:" + fields + "mw"},
      {"graphics in the body", "x\x1b[" + std::string(kLong, '\xDB') + "Hello"},
      {"body cut by the end", "x\x1b[1;33m\x1b[" + fields + "2"},
  };
}

std::vector<RunSettings> SettingsToTry() {
  // Sequences listed alone or inline with the text, translated, traced.
  std::vector<RunSettings> all(5);
  all[1].listCodes = true;
  all[2].listCodes = true;
  all[2].plainText = true;
  all[3].translateCodes = true;
  all[4].traceTitle = true;
  return all;
}

TEST(LongSequences, DrawAsWholeInputCarryLittleBetweenBlocks) {
  const std::vector<RunSettings> settingsToTry = SettingsToTry();
  for (const Case& c : LongCases()) {
    for (std::size_t s = 0; s < settingsToTry.size(); ++s) {
      const std::string whole = ScreenWhole(settingsToTry[s], c.input);
      for (const std::size_t block : {std::size_t{61}, std::size_t{65536}}) {
        SCOPED_TRACE(std::string(c.name) + ", settings " + std::to_string(s) + ", blocks of " +
                     std::to_string(block));
        const BlockRun run = RenderInBlocks(settingsToTry[s], c.input, block);
        ASSERT_FALSE(run.carriedTooMuch) << "a block left " << run.mostCarried << " bytes";
        EXPECT_EQ(run.screen, whole);
      }
    }
  }
}

}  // namespace
}  // namespace tintrove
