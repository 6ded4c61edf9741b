// The whole picture kept beside a screen model: rows that scroll off are
// kept with their cells, a full clear starts the picture again, the rows
// below the last one written are not part of it, and the bound drops the
// oldest rows.
#include "screen/picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/picture_text.h"

namespace tintrove {
namespace {

constexpr int kColumns = 8;
constexpr int kRows = 25;

std::string RowText(const Picture& picture, int row) {
  return testing::PictureRowText(picture, row);
}

// "row N" padded to the width, as the picture holds it.
std::string Numbered(int n) {
  std::string text = "row " + std::to_string(n);
  text.resize(kColumns, ' ');
  return text;
}

// Lines "row 1" .. "row count", each ended by CR LF.
std::string NumberedLines(int first, int count) {
  std::string bytes;
  for (int n = first; n < first + count; ++n) bytes += "row " + std::to_string(n) + "\r\n";
  return bytes;
}

void FullClear(ScreenModel& model) {
  model.FillCharacters(' ', static_cast<long>(model.Columns()) * model.Rows(), 0, 0);
  model.FillAttributes(model.Attribute(), static_cast<long>(model.Columns()) * model.Rows(), 0, 0);
  model.SetCursor(0, 0);
}

TEST(PictureKeeper, KeepsEveryRowThatScrollsOffInOrder) {
  ScreenModel model(kColumns, kRows);
  PictureKeeper keeper(model);
  model.Write(NumberedLines(1, 30));
  const Picture picture = keeper.Take();
  ASSERT_EQ(picture.Rows(), 30);
  ASSERT_EQ(keeper.Rows(), 30);
  for (int row = 0; row < 30; ++row) EXPECT_EQ(RowText(picture, row), Numbered(row + 1));
  EXPECT_FALSE(picture.WasCut());
}

TEST(PictureKeeper, KeepsTheCellsAttributesAsTheyWere) {
  ScreenModel model(kColumns, 2);
  PictureKeeper keeper(model);
  model.SetAttribute(0x1E);
  model.Write("A\r\n");
  model.SetAttribute(0x4F);
  model.Write("B\r\nC\r\n");  // A and B scroll off
  const Picture picture = keeper.Take();
  ASSERT_EQ(picture.Rows(), 3);
  EXPECT_EQ(picture.At(0, 0), (Cell{U'A', 0x1E}));
  EXPECT_EQ(picture.At(0, 1), (Cell{U'B', 0x4F}));
  EXPECT_EQ(picture.At(0, 2), (Cell{U'C', 0x4F}));
}

TEST(PictureKeeper, AFullClearStartsThePictureAgain) {
  ScreenModel model(kColumns, kRows);
  PictureKeeper keeper(model);
  model.Write(NumberedLines(1, 10));
  FullClear(model);
  model.Write(NumberedLines(11, 20));
  const Picture picture = keeper.Take();
  ASSERT_EQ(picture.Rows(), 20);
  EXPECT_EQ(RowText(picture, 0), Numbered(11));
  EXPECT_EQ(RowText(picture, 19), Numbered(30));
}

TEST(PictureKeeper, AClearAfterScrollingDropsTheKeptRows) {
  // An animation scrolls, clears and draws its last frame: the picture is
  // that frame alone.
  ScreenModel model(kColumns, kRows);
  PictureKeeper keeper(model);
  model.Write(NumberedLines(1, 40));
  FullClear(model);
  model.Write("last");
  const Picture picture = keeper.Take();
  ASSERT_EQ(picture.Rows(), 1);
  EXPECT_EQ(RowText(picture, 0), "last    ");
}

struct ExtentCase {
  const char* name;
  std::string bytes;
  int rows;  // of the picture
};

class Extent : public ::testing::TestWithParam<ExtentCase> {};

TEST_P(Extent, EndsAtLowestRow) {
  ScreenModel model(kColumns, 6);
  PictureKeeper keeper(model);
  model.Write(GetParam().bytes);
  EXPECT_EQ(keeper.Take().Rows(), GetParam().rows);
  EXPECT_EQ(keeper.Rows(), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Extent,
    ::testing::Values(ExtentCase{"NothingWritten", "", 0},
                      ExtentCase{"LineEndsAloneWriteNothing", "\r\n\r\n\r\n", 0},
                      ExtentCase{"AFinalLineEndLeavesNoRow", "a\r\nb\r\n", 2},
                      ExtentCase{"AFullRowWrapsToNoRow", "12345678", 1},
                      ExtentCase{"TextLowOnTheScreen", "\n\n\n\nx", 5},
                      ExtentCase{"AFinalLineEndThatScrolls", "1\n2\n3\n4\n5\n6\n", 6},
                      ExtentCase{"ScrolledTextKeepsBlankRows", "x\n\n\n\n\n\n\n\ny", 9},
                      ExtentCase{"CarriageReturnStaysOnRow", "a\nb\nc\rd", 3},
                      // Blank rows pushed off the top after the last written
                      // row are no part of the picture; written below, they
                      // are.
                      ExtentCase{"LineEndsPastBottomAfterText", "x" + std::string(10, '\n'), 1},
                      ExtentCase{"LineEndsAlonePastTheBottom", std::string(10, '\n'), 0},
                      ExtentCase{"BlankRowsBetweenTextStay", "x" + std::string(10, '\n') + "y",
                                 11}),
    [](const ::testing::TestParamInfo<ExtentCase>& info) { return std::string(info.param.name); });

TEST(PictureKeeper, BlanksFilledInByAnEraseAreNoPartOfIt) {
  ScreenModel model(kColumns, 6);
  PictureKeeper keeper(model);
  model.Write("top");
  // An erase of the rows below (as a line erase does) writes nothing.
  model.FillCharacters(' ', kColumns * 4, 0, 2);
  model.FillAttributes(0x17, kColumns * 4, 0, 2);
  EXPECT_EQ(keeper.Take().Rows(), 1);
}

TEST(PictureKeeper, AtBoundOldestRowsGoAndThePictureSaysSo) {
  ScreenModel model(kColumns, kRows);
  constexpr int kLimit = 30;
  PictureKeeper keeper(model, kLimit * kColumns);
  model.Write(NumberedLines(1, 50));
  // The screen may fill with text at any time, so at most kLimit - kRows
  // rows are kept above it: 5, and the 24 rows of text below them (the
  // last line end left the 25th empty).
  const Picture picture = keeper.Take();
  ASSERT_EQ(picture.Rows(), 29);
  EXPECT_TRUE(picture.WasCut());
  EXPECT_TRUE(keeper.Cut());
  EXPECT_EQ(RowText(picture, 0), Numbered(22));
  EXPECT_EQ(RowText(picture, 28), Numbered(50));
  // A clear starts a fresh picture, no longer cut.
  FullClear(model);
  model.Write("x");
  EXPECT_FALSE(keeper.Take().WasCut());
}

TEST(PictureKeeper, BoundIsInCellsAndHoldsWhenTheScreenGrows) {
  // Twice as wide, half as many rows.
  ScreenModel wide(2 * kColumns, 5);
  PictureKeeper wideKeeper(wide, 30L * kColumns);
  wide.Write(NumberedLines(1, 40));
  EXPECT_EQ(wideKeeper.Take().Rows(), 14);  // 10 kept + 4 written on the screen
  EXPECT_TRUE(wideKeeper.Cut());

  // A taller screen leaves less room for kept rows.
  ScreenModel model(kColumns, 5);
  PictureKeeper keeper(model, 10L * kColumns);
  model.Write(NumberedLines(1, 12));
  model.Resize(kColumns, 9);
  model.Write(NumberedLines(13, 9));
  const Picture picture = keeper.Take();
  EXPECT_LE(picture.Rows(), 10);
  EXPECT_EQ(RowText(picture, picture.Rows() - 1), Numbered(21));
}

TEST(PictureKeeper, SitsBesideAnotherObserverOfTheSameModel) {
  // Every change still reaches the first observer with a keeper added and
  // removed again.
  struct Counting : ScreenObserver {
    int cells = 0;
    int scrolled = 0;
    void CellWritten(int, int) override { ++cells; }
    void CellsWritten(int, int, int count, const char*) override { cells += count; }
    void LineAdvanced(int, bool scroll) override { scrolled += scroll ? 1 : 0; }
    void CellsFilled(int, int) override {}
    void BellRung() override {}
    void Resized() override {}
  } counting;
  ScreenModel model(kColumns, 2);
  model.AddObserver(&counting);
  {
    PictureKeeper keeper(model);
    model.Write("ab\r\ncd\r\nef");
    EXPECT_EQ(keeper.Take().Rows(), 3);
  }
  model.Write("gh");
  EXPECT_EQ(counting.cells, 8);
  EXPECT_EQ(counting.scrolled, 1);
}

TEST(PictureKeeper, KeptRowsFollowAWidthChange) {
  ScreenModel model(4, 2);
  PictureKeeper keeper(model);
  model.Write("abcd\r\nef\r\n");  // "abcd" wraps, then two line ends scroll
  model.Resize(6, 2);
  model.Write("ghijkl");
  const Picture picture = keeper.Take();
  ASSERT_GE(picture.Rows(), 2);
  EXPECT_EQ(picture.Columns(), 6);
  EXPECT_EQ(RowText(picture, 0), "abcd  ");
}

}  // namespace
}  // namespace tintrove
