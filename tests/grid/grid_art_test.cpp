// What the loaders share: the bytes that are a grid's, the console's
// colours of a grid without a palette, and the loader chosen by type.
#include "grid/grid_art.h"

#include <gtest/gtest.h>

#include <string>

#include "grid_fixtures.h"

namespace tintrove {
namespace {

TEST(GridArt, TheMarkInFrontOfATrailerIsNoCell) {
  const std::string file(
      "AB\x1a"
      "SAUCE",
      8);
  EXPECT_EQ(GridBytes(file, 3, true), "AB");
  EXPECT_EQ(GridBytes(file, 3, false), std::string("AB\x1a", 3));
  EXPECT_EQ(GridBytes(file, 2, true), "AB");
  EXPECT_EQ(GridBytes(file, 100, false), file);
  EXPECT_EQ(GridBytes("", 0, true), "");
}

TEST(GridArt, WithoutAPaletteTheCellsAreTheConsolesColours) {
  GridOptions options;
  options.binColumns = 2;
  const GridArt art = LoadGrid(ArtType::Bin, testing::Pairs({{'A', 0x1F}, {'B', 0x2E}}), options);
  EXPECT_EQ(testing::PictureText(InConsoleColours(art)), testing::PictureText(art.picture));
}

TEST(GridArt, StreamTypesHaveNoGrid) {
  for (const ArtType type : {ArtType::Ansi, ArtType::PcBoard, ArtType::Avatar}) {
    EXPECT_EQ(LoadGrid(type, "AB", GridOptions{}).picture.Rows(), 0);
  }
}

}  // namespace
}  // namespace tintrove
