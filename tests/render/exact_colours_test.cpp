// The colours beyond the sixteen kept beside the attribute: each cell
// written after 38;5;n, 38;2;r;g;b (48 likewise, ';' or ':' form) names its
// exact colours, kept or ended by the codes after them as the attribute's
// colours are; the attribute still holds the nearest console colours.
#include <gtest/gtest.h>

#include <string>

#include "render_fixture.h"
#include "screen/attribute.h"
#include "screen/colour.h"
#include "screen/colour_pairs.h"
#include "screen/screen_model.h"

namespace tintrove::testing {
namespace {

class ExactColoursTest : public RenderFixture {
 protected:
  // The exact colours of the cell at (column, 1); none when it has none.
  ScreenModel& model() { return console.Model(); }
  ColourPair ExactAt(int column) {
    const Cell cell = console.CellAt(column, 1);
    if (cell.pair == 0) return {};
    return model().ColourPairs().At(cell.pair);
  }
};

constexpr Colour kNone = Colour();

struct ExactCase {
  const char* input;  // "x" marks the cell looked at: the last glyph
  Colour foreground;
  Colour background;
  std::uint16_t attribute;
};

TEST_F(ExactColoursTest, CellsNameTheColoursTheCodesLeftInForce) {
  const ExactCase cases[] = {
      {"\x1b[38;5;200mx", Colour::Indexed(200), kNone, 0x05},
      {"\x1b[48;5;17mx", kNone, Colour::Indexed(17), 0x17},
      {"\x1b[38;2;0;170;0mx", Colour::Rgb(0, 170, 0), kNone, 0x02},
      {"\x1b[38:2::0:170:0mx", Colour::Rgb(0, 170, 0), kNone, 0x02},
      {"\x1b[48:5:17mx", kNone, Colour::Indexed(17), 0x17},
      // Both at once, and each kept when the other changes.
      {"\x1b[38;5;200;48;2;1;2;3mx", Colour::Indexed(200), Colour::Rgb(1, 2, 3), 0x05},
      {"\x1b[38;5;200m\x1b[44mx", Colour::Indexed(200), kNone, 0x15},
      {"\x1b[48;5;17m\x1b[33mx", kNone, Colour::Indexed(17), 0x16},
      // A colour of the sixteen, by number or by index 0-15, ends it.
      {"\x1b[38;5;200m\x1b[31mx", kNone, kNone, 0x04},
      {"\x1b[38;5;200m\x1b[38;5;1mx", kNone, kNone, 0x04},
      {"\x1b[48;5;17m\x1b[100mx", kNone, kNone, 0x87},
      // A reset ends both; colours after it in the same command stay.
      {"\x1b[38;5;200;48;5;17m\x1b[0mx", kNone, kNone, 0x07},
      {"\x1b[38;5;200;48;5;17m\x1b[mx", kNone, kNone, 0x07},
      {"\x1b[38;5;200;48;5;17m\x1b[0;48;5;18mx", kNone, Colour::Indexed(18), 0x17},
      // Intensity brightens the attribute; the exact colour stays as named.
      {"\x1b[1;38;5;22mx", Colour::Indexed(22), kNone, 0x0A},
      {"\x1b[38;5;22m\x1b[1mx", Colour::Indexed(22), kNone, 0x0A},
      // Reverse moves the foreground's exact colour to the background.
      {"\x1b[38;5;200;48;5;17m\x1b[7mx", kNone, Colour::Indexed(200), 0x50},
      // An index or component out of range changes nothing.
      {"\x1b[38;5;200m\x1b[38;5;300mx", Colour::Indexed(200), kNone, 0x05},
      // Classic art names none.
      {"\x1b[0;1;33;44mx", kNone, kNone, 0x1E},
  };
  for (const ExactCase& c : cases) {
    SCOPED_TRACE(c.input);
    ClearScreen(' ', 0x07);
    Render(c.input);
    const int column = console.CursorColumn() - 1;
    const ColourPair exact = ExactAt(column);
    EXPECT_EQ(exact.foreground, c.foreground);
    EXPECT_EQ(exact.background, c.background);
    EXPECT_EQ(console.CellAt(column, 1).attribute, c.attribute);
  }
}

TEST_F(ExactColoursTest, AnEraseTakesTheExactBackgroundInForce) {
  Render("\x1b[48;2;1;2;3mab\x1b[K");
  EXPECT_EQ(ExactAt(1).background, Colour::Rgb(1, 2, 3));
  EXPECT_EQ(ExactAt(80).background, Colour::Rgb(1, 2, 3));
  Render("\x1b[48;2;1;2;3m\x1b[2J");
  EXPECT_EQ(ExactAt(40).background, Colour::Rgb(1, 2, 3));
}

TEST_F(ExactColoursTest, ANewInputKeepsNoneFromTheLast) {
  Render("\x1b[38;5;200mab");
  ASSERT_NE(console.CellAt(1, 1).pair, 0);
  Render("c");
  EXPECT_EQ(console.CellAt(1, 1).pair, 0);
  EXPECT_EQ(console.CellAt(3, 1).pair, 0);
  EXPECT_EQ(console.Model().ColourPairs().Size(), 0u);
}

TEST_F(ExactColoursTest, PcBoardCodesEndThem) {
  settings.colour = 1;
  TheRenderer();
  std::string input = "\x1b[38;5;200ma@X1Fb";
  std::vector<char> text(input.begin(), input.end());
  text.push_back('\0');
  InputOptions options;
  options.type = ArtType::PcBoard;
  TheRenderer().RenderInput(text.data(), input.size(), options);
  EXPECT_NE(console.CellAt(1, 1).pair, 0);
  EXPECT_EQ(console.CellAt(2, 1).pair, 0);
  EXPECT_EQ(console.CellAt(2, 1).attribute, 0x1F);
}

}  // namespace
}  // namespace tintrove::testing
