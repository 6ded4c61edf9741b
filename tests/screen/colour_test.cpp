// Colours: the ANSI order, intensity, and the three kinds of colour.
#include "screen/colour.h"

#include <gtest/gtest.h>

#include <optional>

#include "screen/colour_printing.h"

namespace tintrove {
namespace {

// The console's colours in ANSI order: black red green yellow blue magenta
// cyan white, then the bright ones.
constexpr int kConsoleOfAnsi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

TEST(Colour, CrossesBetweenTheAnsiAndTheConsoleOrder) {
  for (int ansi = 0; ansi < 16; ++ansi) {
    const Colour colour = Colour::FromAnsi(ansi);
    EXPECT_EQ(colour.Nibble(), kConsoleOfAnsi[ansi]) << ansi;
    EXPECT_EQ(colour.AnsiNumber(), ansi) << ansi;
    EXPECT_EQ(colour.IsBright(), ansi >= 8) << ansi;
  }
  EXPECT_EQ(colours::kRed.AnsiNumber(), 1);
  EXPECT_EQ(colours::kYellow, Colour::FromAnsi(11));
}

TEST(Colour, IntensityIsTheOnlyBitBrightenedOrDimmed) {
  for (int nibble = 0; nibble < 8; ++nibble) {
    const Colour plain = Colour::Console(nibble);
    EXPECT_EQ(plain.Brightened(), Colour::Console(nibble + 8)) << nibble;
    EXPECT_EQ(plain.Brightened().Dimmed(), plain) << nibble;
    EXPECT_EQ(plain.Dimmed(), plain) << nibble;
  }
  // Bits above the nibble are no part of a console colour.
  EXPECT_EQ(Colour::Console(0x1E), colours::kYellow);
  EXPECT_EQ(Colour(), colours::kBlack);
}

TEST(Colour, KindsAreDistinctAndKeepTheirValues) {
  EXPECT_NE(Colour::Console(3), Colour::Indexed(3));
  EXPECT_NE(Colour::Indexed(3), Colour::Rgb(0, 0, 3));
  EXPECT_NE(Colour::Console(0), Colour::Rgb(0, 0, 0));
  EXPECT_NE(Colour::Rgb(1, 2, 3), Colour::Rgb(3, 2, 1));
  EXPECT_EQ(Colour::Rgb(1, 2, 3), Colour::Rgb(1, 2, 3));

  const Colour rgb = Colour::Rgb(0x12, 0xAB, 0xFF);
  EXPECT_EQ(rgb.GetKind(), Colour::Kind::Rgb);
  EXPECT_EQ(rgb.Red(), 0x12);
  EXPECT_EQ(rgb.Green(), 0xAB);
  EXPECT_EQ(rgb.Blue(), 0xFF);
  const Colour indexed = Colour::Indexed(231);
  EXPECT_EQ(indexed.GetKind(), Colour::Kind::Indexed);
  EXPECT_EQ(indexed.Index(), 231);
  EXPECT_EQ(Colour::Console(9).GetKind(), Colour::Kind::Console);
  EXPECT_TRUE(Colour::Console(9).IsConsole());
  EXPECT_FALSE(indexed.IsConsole());
}

TEST(Colour, NamesNothingOutOfRange) {
  EXPECT_EQ(Colour::FromIndex(0), Colour::Indexed(0));
  EXPECT_EQ(Colour::FromIndex(255), Colour::Indexed(255));
  EXPECT_EQ(Colour::FromIndex(-1), std::nullopt);
  EXPECT_EQ(Colour::FromIndex(256), std::nullopt);
  EXPECT_EQ(Colour::FromRgb(255, 0, 255), Colour::Rgb(255, 0, 255));
  EXPECT_EQ(Colour::FromRgb(256, 0, 0), std::nullopt);
  EXPECT_EQ(Colour::FromRgb(0, -1, 0), std::nullopt);
  EXPECT_EQ(Colour::FromRgb(0, 0, 1000), std::nullopt);
}

}  // namespace
}  // namespace tintrove
