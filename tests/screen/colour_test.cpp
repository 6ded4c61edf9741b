// Colours and attributes: the ANSI order, the three kinds of colour, and
// each named change of an attribute against the console word it makes.
#include "screen/colour.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "screen/attribute.h"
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

TEST(Attribute, ReadsAndBuildsTheConsoleWord) {
  // Every bit of the word survives the crossing, the console's own above
  // the colours included.
  for (const std::uint16_t word : {0x0000, 0x0007, 0x009C, 0x00FF, 0xC01E, 0xFFFF}) {
    EXPECT_EQ(Attribute::FromWord(word).Word(), word) << word;
  }
  const Attribute attribute = Attribute::FromWord(0x019C);
  EXPECT_EQ(attribute.Foreground(), colours::kBrightRed);
  EXPECT_EQ(attribute.Background(), colours::kBrightBlue);
  EXPECT_TRUE(attribute.BrightForeground());
  EXPECT_TRUE(attribute.BrightBackground());
  EXPECT_EQ(attribute.Colours(), 0x9C);
  EXPECT_EQ(Attribute::Of(colours::kYellow, colours::kBlue).Word(), 0x1E);
  EXPECT_EQ(Attribute::Reset().Word(), 0x07);
  EXPECT_EQ(Attribute(), Attribute::Reset());
  static_assert(Attribute::Of(colours::kLightGrey, colours::kBlack) == Attribute::Reset());
}

struct ChangeCase {
  const char* name;
  std::uint16_t before;
  Attribute (*change)(Attribute);
  std::uint16_t after;
};

TEST(Attribute, NamedChangesMakeTheWordsTheEngineSets) {
  const ChangeCase cases[] = {
      // One colour replaced, the other kept with its intensity; the bits
      // above the colours are not carried over.
      {"foreground", 0x0197, [](Attribute a) { return a.WithForeground(colours::kRed); }, 0x94},
      {"bright foreground", 0x17, [](Attribute a) { return a.WithForeground(colours::kBrightRed); },
       0x1C},
      {"background", 0x019C, [](Attribute a) { return a.WithBackground(colours::kGreen); }, 0x2C},
      // Intensity and the bright background: one bit each, the rest kept.
      {"intensity on", 0x0117, [](Attribute a) { return a.WithIntensity(true); }, 0x011F},
      {"intensity off", 0x019F, [](Attribute a) { return a.WithIntensity(false); }, 0x0197},
      {"intensity off when off", 0x17, [](Attribute a) { return a.WithIntensity(false); }, 0x17},
      {"bright background on", 0x0117, [](Attribute a) { return a.WithBrightBackground(true); },
       0x0197},
      {"bright background off", 0x9F, [](Attribute a) { return a.WithBrightBackground(false); },
       0x1F},
      // Reverse: the foreground, intensity included, over black; nothing
      // else kept.
      {"reverse", 0x07, [](Attribute a) { return a.Reversed(); }, 0x70},
      {"reverse bright", 0x1C, [](Attribute a) { return a.Reversed(); }, 0xC0},
      {"reverse twice", 0x70, [](Attribute a) { return a.Reversed(); }, 0x00},
      {"reverse drops the rest", 0x01F7, [](Attribute a) { return a.Reversed(); }, 0x70},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.change(Attribute::FromWord(c.before)).Word(), c.after) << c.name;
  }
}

}  // namespace
}  // namespace tintrove
