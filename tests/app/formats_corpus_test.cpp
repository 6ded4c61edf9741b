// Real PCBoard and Avatar files from the corpus beside the repository, and
// its files in the grid formats. The corpus is not ours to copy, so each
// stream's whole picture is kept as a digest of its cells. The digests were
// recorded after a person looked at every picture (printed on a mismatch,
// to be judged again) and judged it the art: colour codes carried out,
// none shown as text. The grid formats are loaded whole, at their sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/whole_picture.h"
#include "support/fnv1a.h"
#include "support/picture_text.h"
#include "support/standard_error.h"

namespace tintrove {
namespace {

std::string FormatsFolder() { return std::string(TINTROVE_CORPUS_DIR) + "/formats/"; }

using tintrove::testing::Fnv1a64;

// The size, then every row's glyphs (UTF-8) and attributes.
std::string Contents(const Picture& picture) {
  std::string text =
      std::to_string(picture.Columns()) + "x" + std::to_string(picture.Rows()) + "\n";
  for (int row = 0; row < picture.Rows(); ++row) {
    text += testing::PictureRowText(picture, row) + "\n";
    for (const Cell& cell : picture.Row(row)) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "%02X", cell.attribute & 0xFF);
      text += hex;
    }
    text += "\n";
  }
  return text;
}

// Whether two cells look alike: a blank shows its background only, a full
// block its foreground only.
bool LookAlike(const Cell& a, const Cell& b) {
  if (a.glyph != b.glyph) return false;
  const bool blank = a.glyph == U' ' || a.glyph == U'\u00A0';
  const int shown = blank ? 0xF0 : a.glyph == U'\u2588' ? 0x0F : 0xFF;
  return (a.attribute & shown) == (b.attribute & shown);
}

// Where two pictures look different: their sizes, how many cells differ and
// the first of them; empty when they look the same.
std::string Difference(const Picture& first, const Picture& second) {
  if (first.Columns() != second.Columns() || first.Rows() != second.Rows()) {
    return std::to_string(first.Columns()) + "x" + std::to_string(first.Rows()) + " against " +
           std::to_string(second.Columns()) + "x" + std::to_string(second.Rows());
  }
  long differing = 0;
  std::string where;
  for (int row = 0; row < first.Rows(); ++row) {
    for (int column = 0; column < first.Columns(); ++column) {
      const Cell& a = first.At(column, row);
      const Cell& b = second.At(column, row);
      if (LookAlike(a, b)) continue;
      if (differing++ == 0) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "first at row %d, column %d: U+%04X/%02X against U+%04X/%02X", row, column,
                      static_cast<unsigned>(a.glyph), a.attribute, static_cast<unsigned>(b.glyph),
                      b.attribute);
        where = text;
      }
    }
  }
  return differing == 0 ? std::string() : std::to_string(differing) + " cells differ, " + where;
}

std::string ForAPerson(const Picture& picture) {
  std::string text;
  for (int row = 0; row < picture.Rows(); ++row) {
    text += "|" + testing::PictureRowText(picture, row) + "|\n";
  }
  return text;
}

std::string Hex(std::uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%016llX", static_cast<unsigned long long>(value));
  return text;
}

struct StreamFile {
  const char* file;  // under the corpus's formats/ folder
  int columns;
  int rows;
  std::uint64_t digest;
};

// What each picture is, as judged: bs-alove.pcb is the burps "ansilove"
// logo twice over 59 rows, with its own SAUCE record as text in black on
// black in between (as the file holds it); brdm.pcb is saved as UTF-8, so
// its box drawing shows as code page 437 pairs such as "Γò" and its rows
// run past 80 columns onto the next; its @SYSDATE@-style macros and the
// "@" of "[@]" are drawn as text.

constexpr StreamFile kStreams[] = {
    {"ansilove__ansilove/bs-alove.pcb", 80, 59, 0xC93FBE4231D519C1ull},
    {"bricas__image-textmode/SCREEN4.PCB", 80, 21, 0xDE65FD1A97DE8A65ull},
    {"NuSkooler__enigma-bbs/DM-ENIG.PCB", 80, 19, 0xEB6B789EA859DEB0ull},
    {"mkrueger__icy_board/brdm.pcb", 80, 41, 0xCB790A9EC14247CBull},
    {"mkrueger__icy_board/lchat.pcb", 80, 24, 0x88E71DFACB3521E6ull},
    {"bricas__image-textmode/GRMAIN.AVT", 80, 23, 0x33CCA1F2D147B4DFull},
    {"mkrueger__icy_tools/parrot2.avt", 80, 23, 0x6512242B7179295Bull},
    {"mkrueger__icy_tools/wild1.avt", 80, 23, 0x5E3630F269EB40E8ull},
    {"SynchronetBBS__sbbs/intro.avt", 80, 21, 0xD04052CE7ADCB07Full},
    {"SynchronetBBS__sbbs/ny2008.avt", 80, 22, 0x38DE364BAE983FD2ull},
};

TEST(FormatsCorpus, StreamsDrawTheJudgedPictures) {
  if (!std::filesystem::is_directory(FormatsFolder())) {
    GTEST_SKIP() << "no corpus at " << FormatsFolder();
  }
  const RunSettings settings;
  for (const StreamFile& stream : kStreams) {
    const std::string path = FormatsFolder() + stream.file;
    std::optional<GridArt> grid;
    const auto picture = DrawWholePicture(path.c_str(), settings, nullptr, nullptr, &grid);
    ASSERT_TRUE(picture) << stream.file;
    EXPECT_FALSE(grid) << stream.file;
    EXPECT_EQ(picture->Columns(), stream.columns) << stream.file;
    EXPECT_EQ(picture->Rows(), stream.rows) << stream.file;
    EXPECT_EQ(Hex(Fnv1a64(Contents(*picture))), Hex(stream.digest)) << stream.file << " is now:\n"
                                                                    << ForAPerson(*picture);
  }
}

// Every grid file of the corpus loads whole, at the size its header (or
// for a BIN, the width its record or the default gives) says, without a
// line about damage; the grids' own sizes are from their headers.
TEST(FormatsCorpus, EveryGridFileLoadsAtItsSize) {
  if (!std::filesystem::is_directory(FormatsFolder())) {
    GTEST_SKIP() << "no corpus at " << FormatsFolder();
  }
  const struct {
    const char* file;
    int columns;
    int rows;
  } grids[] = {
      {"ansilove__ansilove/bs-alove.xb", 80, 59},
      {"ansilove__ansilove/tcf-ansilove.xb", 200, 55},
      {"ansilove__ansilove/lu-ansilove.xb", 420, 1264},
      {"bricas__image-textmode/CT-XBIN.XB", 80, 20},
      {"bricas__image-textmode/42_WOLVR.XB", 80, 108},
      {"mkrueger__icy_tools/xb_compressed/om-nouchka2.xb", 205, 138},
      {"mkrueger__icy_tools/xb_uncompressed/om-nouchka2.xb", 205, 138},
      {"mkrueger__icy_tools/AVG-LARA.xb", 80, 214},
      {"mkrueger__icy_tools/gj-icydraw.xb", 80, 25},
      {"mkrueger__icy_tools/welcome.xb", 26, 13},
      {"mkrueger__icy_tools/r-tribut.xb", 80, 2013},
      {"mkrueger__MysticDraw/test.xb", 80, 25},
      {"blocktronics__moebius/ndh - Miya-san - Tue Jun 25 2019 - 1pm.xb", 160, 133},
      // 9,440 bytes: 29.5 rows at the default 160 columns.
      {"ansilove__ansilove/bs-alove.bin", 160, 30},
      // SAUCE FileType 101: 202 columns.
      {"bricas__image-textmode/HU-ERMAG.BIN", 202, 50},
      {"bricas__image-textmode/dy-reviv.bin", 160, 261},
      {"SynchronetBBS__sbbs/largebg.bin", 160, 25},
      {"SynchronetBBS__sbbs/lbshell_bg.bin", 160, 12},
      // SAUCE FileType 5: 10 columns; 4,550 bytes less the 0x1A, the 24
      // comment lines and the record: 144 rows.
      {"SynchronetBBS__sbbs/starwars.bin", 10, 144},
      {"ansilove__ansilove/bs-alove.adf", 80, 59},
      {"bricas__image-textmode/test1.adf", 80, 1},
      // The header's window is 80 x 22; the cells fill 104 rows.
      {"bricas__image-textmode/MD-XMAS.IDF", 80, 104},
      {"ansilove__ansilove/bs-alove.tnd", 80, 60},
      {"bricas__image-textmode/zv_steve.tnd", 80, 94},
      {"bricas__image-textmode/test1.tnd", 80, 1},
  };
  const RunSettings settings;
  for (const auto& grid : grids) {
    const std::string path = FormatsFolder() + grid.file;
    std::optional<GridArt> art;
    std::optional<Picture> picture;
    const std::string errors = testing::StandardErrorOf(
        [&] { picture = DrawWholePicture(path.c_str(), settings, nullptr, nullptr, &art); });
    ASSERT_TRUE(picture && art) << grid.file;
    EXPECT_EQ(errors, "") << grid.file;
    EXPECT_FALSE(art->truncated || art->cut) << grid.file;
    EXPECT_EQ(picture->Columns(), grid.columns) << grid.file;
    EXPECT_EQ(picture->Rows(), grid.rows) << grid.file;
    EXPECT_EQ(art->picture.Rows(), picture->Rows()) << grid.file;
  }
}

// Compressed with its palette and font, and uncompressed with neither:
// one picture.
TEST(FormatsCorpus, CompressedAndUncompressedXBinAreOnePicture) {
  if (!std::filesystem::is_directory(FormatsFolder())) {
    GTEST_SKIP() << "no corpus at " << FormatsFolder();
  }
  const RunSettings settings;
  const std::string compressed =
      FormatsFolder() + "mkrueger__icy_tools/xb_compressed/om-nouchka2.xb";
  const std::string plain = FormatsFolder() + "mkrueger__icy_tools/xb_uncompressed/om-nouchka2.xb";
  std::optional<GridArt> packed;
  const auto first = DrawWholePicture(compressed.c_str(), settings, nullptr, nullptr, &packed);
  const auto second = DrawWholePicture(plain.c_str(), settings);
  ASSERT_TRUE(first && second && packed);
  EXPECT_TRUE(packed->palette && packed->font);
  EXPECT_EQ(Difference(*first, *second), "");
}

// The cells where two pictures of one size look different.
std::vector<std::pair<int, int>> DifferingCells(const Picture& first, const Picture& second) {
  std::vector<std::pair<int, int>> cells;
  for (int row = 0; row < std::min(first.Rows(), second.Rows()); ++row) {
    for (int column = 0; column < std::min(first.Columns(), second.Columns()); ++column) {
      if (!LookAlike(first.At(column, row), second.At(column, row)))
        cells.emplace_back(column, row);
    }
  }
  return cells;
}

Picture WithoutRow(const Picture& picture, int dropped) {
  Picture kept(picture.Columns());
  for (int row = 0; row < picture.Rows(); ++row) {
    if (row != dropped) kept.AppendRow(picture.Row(row));
  }
  return kept;
}

// The burps "ansilove" logo in six formats: each gives the whole picture of
// the ANSI file cell for cell, in the console's colours, where its format
// and file can hold it. XBin, ArtWorx and BIN (at the 80 columns it was made
// at, which a BIN cannot say) hold it whole. The PCBoard file leaves its
// last colour of a row in force at the row's end, so the rows scrolled in
// at the bottom of the 25-row screen take that background (red) in their
// blanks after it, where the ANSI file resets first. The TundraDraw file
// has one blank row more (its row 55), and jumps over the SAUCE text's two
// 0x01 glyphs (row 40) with position commands, 0x01 being TundraDraw's
// position command; its 24-bit colours are the VGA colours, so the nearest
// of the sixteen gives each back.
TEST(FormatsCorpus, TheSamePictureInSixFormats) {
  const std::string ansi =
      std::string(TINTROVE_CORPUS_DIR) + "/real/ansilove__ansilove/bs-alove.ans";
  if (!std::filesystem::is_directory(FormatsFolder()) || !std::filesystem::exists(ansi)) {
    GTEST_SKIP() << "no corpus at " << FormatsFolder();
  }
  RunSettings settings;
  const auto reference = DrawWholePicture(ansi.c_str(), settings);
  ASSERT_TRUE(reference);
  ASSERT_EQ(reference->Rows(), 59);
  const auto load = [&](const char* file, int columns) {
    settings.canvasColumns = columns;
    return DrawWholePicture((FormatsFolder() + "ansilove__ansilove/" + file).c_str(), settings);
  };
  for (const char* file : {"bs-alove.xb", "bs-alove.adf"}) {
    const auto picture = load(file, -1);
    ASSERT_TRUE(picture) << file;
    EXPECT_EQ(Difference(*picture, *reference), "") << file << " is now:\n" << ForAPerson(*picture);
  }
  const auto bin = load("bs-alove.bin", 80);
  ASSERT_TRUE(bin);
  EXPECT_EQ(Difference(*bin, *reference), "") << ForAPerson(*bin);

  const auto pcb = load("bs-alove.pcb", -1);
  ASSERT_TRUE(pcb);
  ASSERT_EQ(pcb->Rows(), reference->Rows());
  const auto pcbCells = DifferingCells(*pcb, *reference);
  EXPECT_FALSE(pcbCells.empty());
  // Each is a blank in both, in the blanks that end a row scrolled in
  // below the first screen.
  for (const auto& [column, row] : pcbCells) {
    const auto cells = pcb->Row(row).subspan(static_cast<std::size_t>(column));
    const bool blankToTheEnd = std::all_of(cells.begin(), cells.end(),
                                           [](const Cell& cell) { return cell.glyph == U' '; });
    EXPECT_TRUE(row >= 25 && reference->At(column, row).glyph == U' ' && blankToTheEnd)
        << "bs-alove.pcb at row " << row << ", column " << column;
  }

  const auto tnd = load("bs-alove.tnd", -1);
  ASSERT_TRUE(tnd);
  ASSERT_EQ(tnd->Rows(), reference->Rows() + 1);
  EXPECT_EQ(testing::PictureRowText(*tnd, 55).find_first_not_of(' '), std::string::npos);
  const auto tndCells = DifferingCells(WithoutRow(*tnd, 55), *reference);
  const std::vector<std::pair<int, int>> skipped = {{15, 40}, {16, 40}};
  EXPECT_EQ(tndCells, skipped);
  for (const auto& [column, row] : skipped) EXPECT_EQ(reference->At(column, row).glyph, U'\u263A');
}

// "/TYPE" reads a file as the type it names, whatever the file says: a
// PCBoard file read as ANSI shows its codes as text.
TEST(FormatsCorpus, ChosenTypeWins) {
  if (!std::filesystem::is_directory(FormatsFolder())) {
    GTEST_SKIP() << "no corpus at " << FormatsFolder();
  }
  const std::string path = FormatsFolder() + "mkrueger__icy_board/lchat.pcb";
  RunSettings settings;
  const auto asPcBoard = DrawWholePicture(path.c_str(), settings);
  settings.artType = "ans";
  const auto asAnsi = DrawWholePicture(path.c_str(), settings);
  ASSERT_TRUE(asPcBoard && asAnsi);
  EXPECT_EQ(testing::PictureRowText(*asAnsi, 0).substr(0, 9), "@CLS@@X0F");
  EXPECT_NE(testing::PictureRowText(*asPcBoard, 0).substr(0, 5), "@CLS@");
  // Read as XBin, it is no XBin: its header's width (the bytes "@X",
  // 22,592 columns) is cut to the widest grid kept, and its cells end long
  // before its height (the bytes "0F", 17,968 rows) does.
  settings.artType = "xb";
  std::optional<GridArt> grid;
  settings.verbose = 0;
  const auto asXBin = DrawWholePicture(path.c_str(), settings, nullptr, nullptr, &grid);
  ASSERT_TRUE(asXBin && grid);
  EXPECT_EQ(asXBin->Columns(), kGridMaxColumns);
  EXPECT_TRUE(grid->truncated && grid->cut);
}

}  // namespace
}  // namespace tintrove
