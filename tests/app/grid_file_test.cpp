// The grid formats as the driver meets them: the width and iCE choice from
// the switches and the record, the grid shown on a console from its top row
// (cropped, never wrapped, every byte a glyph), the lines about a damaged
// grid, and "/INFO"'s lines.
#include "app/grid_file.h"

#include <gtest/gtest.h>

#include <string>

#include "console/memory_console.h"
#include "support/standard_error.h"
#include "text/cp437.h"

namespace tintrove {
namespace {

SauceRecord RecordOf(std::uint8_t dataType, std::uint8_t fileType, std::uint16_t width,
                     std::uint8_t flags) {
  SauceRecord record;
  record.dataType = dataType;
  record.fileType = fileType;
  record.width = width;
  record.flags = flags;
  return record;
}

TEST(GridOptionsFor, WidthsAndIceFromTheSwitchesThenTheRecord) {
  const struct {
    const char* what;
    std::int32_t cols;
    std::int32_t ice;
    std::optional<SauceRecord> record;
    int bin;
    int tundra;
    bool iceColours;
  } cases[] = {
      {"nothing", -1, 0, std::nullopt, 160, 80, false},
      {"/COLS 0 is no width", 0, 0, std::nullopt, 160, 80, false},
      {"/COLS", 80, 0, std::nullopt, 80, 80, false},
      {"/COLS over the record", 80, 0, RecordOf(kSauceDataBinaryText, 101, 0, 0), 80, 80, false},
      {"binary text: FileType x 2", -1, 0, RecordOf(kSauceDataBinaryText, 101, 80, 0), 202, 80,
       false},
      {"binary text with FileType 0", -1, 0, RecordOf(kSauceDataBinaryText, 0, 80, 0), 160, 80,
       false},
      {"binary text's iCE flag", -1, 0, RecordOf(kSauceDataBinaryText, 80, 0, 0x01), 160, 80, true},
      {"TundraDraw's width", -1, 0, RecordOf(kSauceDataCharacter, kSauceFileTundraDraw, 160, 0),
       160, 160, false},
      {"TundraDraw without one", -1, 0, RecordOf(kSauceDataCharacter, kSauceFileTundraDraw, 0, 0),
       160, 80, false},
      {"an ANSi record's width is no grid's", -1, 0,
       RecordOf(kSauceDataCharacter, kSauceFileAnsi, 132, 0x01), 160, 80, true},
      {"/ICE", -1, 1, std::nullopt, 160, 80, true},
  };
  for (const auto& c : cases) {
    RunSettings settings;
    settings.canvasColumns = c.cols;
    settings.iceColours = c.ice;
    const GridOptions options = GridOptionsFor(settings, c.record);
    EXPECT_EQ(options.binColumns, c.bin) << c.what;
    EXPECT_EQ(options.tundraColumns, c.tundra) << c.what;
    EXPECT_EQ(options.iceColours, c.iceColours) << c.what;
  }
}

// A 90-column grid of three rows: row r's cell c holds byte (r * 90 + c) %
// 256, so the control bytes 0x07-0x0D and 0x1B are among them.
Picture CountingGrid() {
  Picture picture(90);
  std::vector<Cell> row(90);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 90; ++x) {
      row[x].glyph = Cp437Glyph(static_cast<std::uint8_t>((y * 90 + x) % 256));
      row[x].attribute = static_cast<std::uint16_t>(0x10 + y);
    }
    picture.AppendRow(row);
  }
  return picture;
}

TEST(ShowGridRows, FromTheTopRowCroppedAndNeverWrapped) {
  MemoryConsole screen(80, 5);
  Console& console = screen.Operations();
  console.Attach();
  console.SetCursor(10, 4);
  ShowGridRows(console, CountingGrid(), 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 80; ++x) {
      const Cell cell = screen.CellAt(x + 1, y + 1);
      EXPECT_EQ(cell.glyph, Cp437Glyph(static_cast<std::uint8_t>((y * 90 + x) % 256)))
          << x << "," << y;
      EXPECT_EQ(cell.attribute, 0x10 + y);
    }
  }
  // The third row is not shown, nothing wrapped onto it, and the cursor
  // waits at the start of the row under the grid.
  EXPECT_EQ(screen.RowText(3).find_first_not_of(' '), std::string::npos);
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.CursorRow(), 3);
}

TEST(DescribeGrid, SaysWhatGridHoldsAndHowA512GlyphFontIsDrawn) {
  GridArt art;
  art.picture = Picture(80);
  art.iceColours = true;
  art.font = GridFont{16, std::vector<std::uint8_t>(256 * 16), 512};
  EXPECT_EQ(DescribeGrid(art),
            "Grid: 80 x 0 cells, iCE colours\n"
            "Palette: the VGA colours\n"
            "Font: its own, 8x16, 512 characters (drawn with the first 256; attribute bit 3 is "
            "kept as intensity)\n");
  art.palette.emplace();
  art.font.reset();
  EXPECT_EQ(DescribeGrid(art),
            "Grid: 80 x 0 cells, iCE colours\nPalette: its own\nFont: the default\n");
}

TEST(ReportGridFaults, OneLineEachForATruncatedAndACutGrid) {
  RunSettings settings;
  const std::string file(
      "XBIN\x1a\x50\x00\x02\x00\x10\x00"
      "A\x07",
      13);
  GridArt art = LoadGridBytes(file, ArtType::XBin, settings);
  ASSERT_TRUE(art.truncated);
  EXPECT_EQ(testing::StandardErrorOf([&] { ReportGridFaults("a.xb", art, settings); }),
            "tintrove: a.xb: the file ends before its picture does; the rest is blank\n");
  art.truncated = false;
  art.cut = true;
  EXPECT_EQ(testing::StandardErrorOf([&] { ReportGridFaults("a.xb", art, settings); }),
            "tintrove: a.xb: the picture is too large to keep whole; only its first 2 rows of 80 "
            "columns are kept\n");
  settings.verbose = 0;
  EXPECT_EQ(testing::StandardErrorOf([&] { ReportGridFaults("a.xb", art, settings); }), "");
}

}  // namespace
}  // namespace tintrove
