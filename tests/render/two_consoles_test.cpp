// A renderer draws on the console it is given: two can draw at once on two
// screens of different sizes, each screen ending as if it had been drawn
// alone, and the console in use sees none of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "config/run_settings.h"
#include "console/memory_console.h"
#include "render/renderer.h"

namespace tintrove {
namespace {

// Colours, cursor moves, save and restore, a clear, wrapping and scrolling:
// every console operation the renderer uses, with places that depend on the
// screen's size.
std::string Art() {
  std::string art = "\x1b[2J\x1b[1;33;44mTop\x1b[s";
  for (int line = 0; line < 30; ++line) {
    art += "\x1b[0;3" + std::to_string(line % 8) + "mline " + std::to_string(line) +
           std::string(50, '#') + "\r\n";
  }
  art += "\x1b[u\x1b[5C\x1b[2Bafter restore\x1b[K\x1b[99;99Hcorner\x1b[A\x1b[3Dup";
  return art;
}

std::vector<std::string> Screen(const MemoryConsole& console) {
  std::vector<std::string> rows;
  for (int row = 1; row <= console.Rows(); ++row) {
    rows.push_back(console.RowText(row) + "|" + console.RowAttributes(row));
  }
  return rows;
}

std::vector<std::string> DrawnAlone(int columns, int rows, const std::string& art) {
  MemoryConsole console(columns, rows);
  const RunSettings settings;
  Renderer renderer(console.Operations(), settings);
  std::string text = art;
  renderer.RenderInput(text.data(), text.size(), InputOptions{});
  return Screen(console);
}

TEST(TwoConsoles, DrawAtOnceEachAsIfAlone) {
  const std::string art = Art();
  const RunSettings settings;
  MemoryConsole installed(80, 25, MemoryConsole::Installed);
  MemoryConsole wide(80, 25);
  MemoryConsole small(40, 10);
  Renderer onWide(wide.Operations(), settings);
  Renderer onSmall(small.Operations(), settings);
  onWide.BeginInput(InputOptions{});
  onSmall.BeginInput(InputOptions{});
  // Block by block, in turn: a console that was shared or global would
  // mix the two. What a block cuts off leads the next one.
  struct Feed {
    Renderer& renderer;
    std::size_t fed = 0;
    std::string held;
  };
  Feed feeds[] = {{onWide, 0, {}}, {onSmall, 0, {}}};
  constexpr std::size_t kBlock = 7;
  for (bool more = true; more;) {
    more = false;
    for (Feed& feed : feeds) {
      if (feed.fed == art.size() && feed.held.empty()) continue;
      const std::size_t length = std::min(kBlock, art.size() - feed.fed);
      feed.held += art.substr(feed.fed, length);
      feed.fed += length;
      const bool last = feed.fed == art.size();
      const std::size_t taken = feed.renderer.RenderBlock(feed.held.data(), feed.held.size(), last);
      feed.held.erase(0, last ? feed.held.size() : taken);
      more = more || !last;
    }
  }
  EXPECT_EQ(Screen(wide), DrawnAlone(80, 25, art));
  EXPECT_EQ(Screen(small), DrawnAlone(40, 10, art));
  // The console in use was never drawn on.
  const std::vector<std::string> blank = Screen(installed);
  for (const std::string& row : blank) EXPECT_EQ(row, blank[0]);
  EXPECT_EQ(installed.CursorColumn(), 1);
  EXPECT_EQ(installed.CursorRow(), 1);
}

}  // namespace
}  // namespace tintrove
