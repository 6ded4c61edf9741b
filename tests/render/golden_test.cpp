// Golden screens: small hand-drawn pictures (fixtures/*.ans, written by
// fixtures/make_fixtures.py) rendered into an 80x25 memory console and
// compared with the expected screen stored beside them as text plus
// foreground and background maps, one hex digit per cell.
//
// TINTROVE_UPDATE_GOLDEN=1 rewrites the expected screens instead of
// comparing (support/golden_file); read the diff before committing one.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "render_fixture.h"
#include "support/golden_file.h"

namespace tintrove::testing {
namespace {

const std::string kFixtures = std::string(TINTROVE_SOURCE_DIR) + "/tests/render/fixtures/";

// The screen as a diffable text: the cursor and attribute, then every row
// between bars (so trailing blanks show), then the foreground and background
// digit of every cell.
std::string DescribeScreen(const MemoryConsole& console) {
  std::ostringstream out;
  char header[64];
  std::snprintf(header, sizeof header, "cursor %d,%d attribute %02X\n", console.CursorColumn(),
                console.CursorRow(), console.Attribute());
  out << header << "text\n";
  for (int row = 1; row <= console.Rows(); ++row) out << '|' << console.RowText(row) << "|\n";
  std::string foreground;
  std::string background;
  for (int row = 1; row <= console.Rows(); ++row) {
    const std::string pairs = console.RowAttributes(row);  // "1E" is background 1, foreground E
    foreground += '|';
    background += '|';
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
      background += pairs[i];
      foreground += pairs[i + 1];
    }
    foreground += "|\n";
    background += "|\n";
  }
  out << "foreground\n" << foreground << "background\n" << background;
  return out.str();
}

struct GoldenCase {
  const char* picture;
  const char* screen;
  std::function<void(RunSettings&)> configure;
};

using GoldenTest = RenderFixture;

TEST_F(GoldenTest, PicturesRenderToTheirExpectedScreens) {
  const GoldenCase cases[] = {
      {"colour_bars.ans", "colour_bars.screen", [](RunSettings&) {}},
      {"box.ans", "box.screen", [](RunSettings&) {}},
      {"box.ans", "box_fix1.screen", [](RunSettings& s) { s.fixMode = 1; }},
      {"box.ans", "box_fix2.screen", [](RunSettings& s) { s.fixMode = 2; }},
      {"cursor_text.ans", "cursor_text.screen", [](RunSettings&) {}},
      {"animation.ans", "animation.screen", [](RunSettings&) {}},
      {"wrap80.ans", "wrap80.screen", [](RunSettings&) {}},
      // Stripping the line ends gives back the picture that relies on wrap.
      {"wrap80_crlf.ans", "wrap80.screen", [](RunSettings& s) { s.stripCrLf = 1; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.picture) + " -> " + c.screen);
    MemoryConsole screen(kScreenColumns, kScreenRows, MemoryConsole::Installed);
    RunSettings pictureSettings;
    c.configure(pictureSettings);
    Renderer picture(screen.Operations(), pictureSettings);
    std::string art = testing_support::ReadWholeFile(kFixtures + c.picture);
    ASSERT_FALSE(art.empty());
    picture.RenderInput(art.data());

    EXPECT_TRUE(testing_support::MatchesGoldenFile(DescribeScreen(screen), kFixtures + c.screen));
  }
  if (testing_support::UpdatingGoldenFiles()) GTEST_SKIP() << "expected screens rewritten";
}

}  // namespace
}  // namespace tintrove::testing
