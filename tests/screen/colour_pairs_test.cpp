// The table of exact colour pairs: each pair once, 0 for none and past
// the bound (which it then tells), emptied per input; and how the screen
// model gives cells their pair: writes, fills, the row scrolled in, and a
// whole clear that starts the table anew.
#include "screen/colour_pairs.h"

#include <gtest/gtest.h>

#include "screen/screen_model.h"

namespace tintrove {
namespace {

TEST(ColourPairTable, KeepsEachPairOnceAndNoneForTheSixteen) {
  ColourPairTable table;
  const ColourPair a{Colour::Indexed(200), Colour()};
  const ColourPair b{Colour(), Colour::Rgb(1, 2, 3)};
  // The same colours by another kind are another pair.
  const ColourPair c{Colour::Rgb(255, 0, 215), Colour()};
  EXPECT_EQ(table.IndexOf({colours::kRed, colours::kBlue}), 0);
  const std::uint16_t first = table.IndexOf(a);
  const std::uint16_t second = table.IndexOf(b);
  const std::uint16_t third = table.IndexOf(c);
  EXPECT_NE(first, 0);
  EXPECT_NE(second, 0);
  EXPECT_NE(third, 0);
  EXPECT_NE(first, second);
  EXPECT_NE(first, third);
  EXPECT_EQ(table.IndexOf(a), first);
  EXPECT_EQ(table.At(first), a);
  EXPECT_EQ(table.At(second), b);
  EXPECT_EQ(table.At(third), c);
  EXPECT_EQ(table.Size(), 3u);
}

TEST(ColourPairTable, PastItsBoundPairsAreNotKeptAndItSaysSo) {
  ColourPairTable table;
  for (std::size_t i = 0; i < kMaxColourPairs; ++i) {
    const auto red = static_cast<std::uint8_t>(i >> 8);
    const auto green = static_cast<std::uint8_t>(i);
    ASSERT_EQ(table.IndexOf({Colour::Rgb(red, green, 7), Colour()}), i + 1);
  }
  EXPECT_FALSE(table.Overflowed());
  EXPECT_EQ(table.IndexOf({Colour::Rgb(255, 255, 255), Colour()}), 0);
  EXPECT_TRUE(table.Overflowed());
  // A pair it holds is still found.
  EXPECT_EQ(table.IndexOf({Colour::Rgb(0, 5, 7), Colour()}), 6);
  table.Clear();
  EXPECT_FALSE(table.Overflowed());
  EXPECT_EQ(table.Size(), 0u);
  EXPECT_EQ(table.IndexOf({Colour::Rgb(255, 255, 255), Colour()}), 1);
}

ColourPair PairOf(const ScreenModel& model, int column, int row) {
  const std::uint16_t index = model.CellAt(column, row).pair;
  return index == 0 ? ColourPair{} : model.ColourPairs().At(index);
}

TEST(ScreenModelExactColours, CellsTakeThePairInForce) {
  const ColourPair exact{Colour::Rgb(9, 9, 9), Colour::Indexed(17)};
  ScreenModel model(4, 2);
  model.SetExactColours(exact);
  model.Write("ab");
  model.SetExactColours({});
  model.Write("c");
  EXPECT_EQ(PairOf(model, 0, 0), exact);
  EXPECT_EQ(PairOf(model, 1, 0), exact);
  EXPECT_EQ(model.CellAt(2, 0).pair, 0);
  // A fill in the attribute in force takes the pair in force; a fill in
  // another attribute takes none.
  model.SetExactColours(exact);
  model.FillAttributes(model.Attribute(), 2, 0, 1);
  model.FillAttributes(0x1F, 1, 2, 1);
  EXPECT_EQ(PairOf(model, 0, 1), exact);
  EXPECT_EQ(PairOf(model, 1, 1), exact);
  EXPECT_EQ(model.CellAt(2, 1).pair, 0);
  // The row scrolled in is blank in the attribute and the pair in force.
  model.SetCursor(0, 1);
  model.Write("\n");
  EXPECT_EQ(PairOf(model, 3, 1), exact);
}

TEST(ScreenModelExactColours, AWholeClearStartsTheTableAnew) {
  ScreenModel model(3, 2);
  for (int i = 0; i < 5; ++i) {
    model.SetExactColours({Colour::Rgb(static_cast<std::uint8_t>(i), 0, 0), Colour()});
    model.Write("x");
  }
  const ColourPair inForce{Colour::Rgb(4, 0, 0), Colour()};
  model.FillCharacters(' ', 6, 0, 0);
  model.FillAttributes(model.Attribute(), 6, 0, 0);
  EXPECT_EQ(model.ColourPairs().Size(), 1u);
  for (int column = 0; column < 3; ++column) EXPECT_EQ(PairOf(model, column, 1), inForce);
  // Cleared in another attribute, no cell holds the pair in force, which
  // the table still keeps for what is written next.
  model.FillAttributes(0x17, 6, 0, 0);
  EXPECT_EQ(model.CellAt(0, 0).pair, 0);
  model.SetCursor(0, 0);
  model.Write("y");
  EXPECT_EQ(PairOf(model, 0, 0), inForce);
}

}  // namespace
}  // namespace tintrove
