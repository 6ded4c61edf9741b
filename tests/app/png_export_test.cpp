// "/EXPORT png" run as a separate process: each PNG decoded, undone from
// its stretch and cut into cells, every cell checked against the font's
// glyph in the colours of the picture the export draws; the dots a cell
// from "/DOTS" or the SAUCE record; "/FONT" with PSF1, PSF2, gzipped and
// raw fonts; the real-art corpus; and PNG kept off terminals.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/grid_file.h"
#include "app/whole_picture.h"
#include "export/bitmap_font.h"
#include "screen/palette.h"
#include "support/golden_file.h"
#include "support/gzip.h"
#include "support/png_cells.h"
#include "support/png_decode.h"
#include "support/pty_run.h"
#include "support/run_without_terminal.h"
#include "support/temp_folder.h"

namespace tintrove {
namespace {

using testing::TempFolder;
using testing_support::CheckPictureCells;
using testing_support::DecodePng;
using testing_support::ProgramLaunch;
using testing_support::ProgramOutput;
using testing_support::ReadWholeFile;
using testing_support::RunWithoutTerminal;

constexpr const char* kArt =
    "\x1b[1;33;44mHello \x1b[0;31m\xdb\xdb\xb0\xb1\xb2 \xc4\xc4\xc5\xc4\xbf\r\n"
    "\x1b[5;37;41mblink\x1b[0m \x01\x02\x03 \xc9\xcd\xbb\r\n";

// A SAUCE record for an ANSi picture with `flags` as TFlags.
std::string WithSauce(const std::string& art, std::uint8_t flags) {
  std::string record = "SAUCE00";
  record.append(35 + 20 + 20, ' ');
  record += "20261213";
  record.append(4, '\0');  // file size
  record += '\x01';        // character
  record += '\x01';        // ANSi
  record += '\x50';        // 80 columns
  record.append(7, '\0');  // the rest of TInfo1 to TInfo4
  record += '\0';          // comments
  record += static_cast<char>(flags);
  record.append(22, '\0');
  return art + '\x1a' + record;
}

// The built-in font with every row mirrored: unlike any font the program
// carries, so a glyph drawn from the wrong font shows.
std::vector<std::uint8_t> MirroredVgaRows(int everyNth = 1) {
  std::vector<std::uint8_t> rows;
  for (int glyph = 0; glyph < kFontGlyphs; ++glyph) {
    for (int row = 0; row < 16; row += everyNth) {
      std::uint8_t bits = VgaFont8x16().Row(static_cast<std::uint8_t>(glyph), row);
      std::uint8_t mirrored = 0;
      for (int bit = 0; bit < 8; ++bit) mirrored |= ((bits >> bit) & 1) << (7 - bit);
      rows.push_back(mirrored);
    }
  }
  return rows;
}

using testing::Gzip;

class PngExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cur = temp.MakeFolder("cur");
    temp.MakeFolder("xdg");
  }

  ProgramOutput Run(const std::vector<std::string>& args) {
    testing_support::ProgramLaunch launch =
        testing_support::ScratchLaunch(TINTROVE_PROGRAM, cur, temp.Path(), args);
    // Large pictures in a sanitizer build take their time.
    launch.timeoutMilliseconds = 120000;
    return RunWithoutTerminal(launch);
  }

  // The PNG at `png` against the picture the export draws of `art` in
  // `font`; the number of cells that differ, with the first said.
  testing_support::CellCheck Check(const std::string& png, const std::string& art,
                                   const BitmapFont& font, int dots, bool aspect) {
    std::string why;
    const auto image = DecodePng(ReadWholeFile(png), &why);
    if (!image) return {1, 1, png + ": " + why};
    const auto picture = DrawWholePicture(art.c_str(), RunSettings{});
    if (!picture) return {1, 1, art + ": no picture"};
    return CheckPictureCells(*image, *picture, font, dots, aspect);
  }

  std::string In(const std::string& name) const { return cur + "/" + name; }

  TempFolder temp;
  std::string cur;
};

TEST_F(PngExportTest, DotsFromTheSwitchOrTheRecordAndTheStretch) {
  temp.Write("cur/plain.ans", kArt);
  // TFlags: letter spacing 9 (bits 1-2 = 10), aspect stretch (bits 3-4 = 01).
  temp.Write("cur/nine.ans", WithSauce(kArt, 0x04 | 0x08));
  temp.Write("cur/eight.ans", WithSauce(kArt, 0x02));
  const struct {
    std::vector<std::string> args;
    std::string png;
    std::string art;
    int dots;
    bool aspect;
  } cases[] = {
      {{"plain.ans", "/EXPORT", "png"}, "plain.ans.png", "plain.ans", 8, false},
      {{"nine.ans", "/EXPORT", "png"}, "nine.ans.png", "nine.ans", 9, false},
      {{"eight.ans", "/EXPORT", "png"}, "eight.ans.png", "eight.ans", 8, false},
      {{"nine.ans", "/EXPORT", "png", "/DOTS", "8"}, "nine.ans.png", "nine.ans", 8, false},
      {{"plain.ans", "/EXPORT=png", "/DOTS=9", "/OUTPUT", "p.png"}, "p.png", "plain.ans", 9, false},
      {{"plain.ans", "/EXPORT", "png", "/ASPECT"}, "plain.ans.png", "plain.ans", 8, true},
      {{"nine.ans", "/EXPORT", "png", "/aspect"}, "nine.ans.png", "nine.ans", 9, true},
  };
  for (const auto& c : cases) {
    std::string line;
    for (const std::string& argument : c.args) line += argument + " ";
    SCOPED_TRACE(line);
    const ProgramOutput run = Run(c.args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "tintrove: 1 picture exported as png\n");
    const auto check = Check(In(c.png), In(c.art), VgaFont8x16(), c.dots, c.aspect);
    EXPECT_GT(check.cells, 0);
    EXPECT_EQ(check.differing, 0) << check.first;
    std::filesystem::remove(In(c.png));
  }
}

// A grid's own font and palette win over "/FONT", which replaces only the
// default: an XBin of 8-row glyphs in a palette with red and blue swapped
// is drawn in exactly those, and in the built-in 16-row font and the VGA
// colours when it has neither.
TEST_F(PngExportTest, AGridsOwnFontAndPaletteWinOverFont) {
  std::string palette;
  for (int index = 0; index < 16; ++index) {
    const RgbColour colour = kVgaPalette[index];
    // Red and blue swapped, as 6-bit components.
    palette += static_cast<char>(colour.blue >> 2);
    palette += static_cast<char>(colour.green >> 2);
    palette += static_cast<char>(colour.red >> 2);
  }
  std::string font;
  for (int glyph = 0; glyph < kFontGlyphs; ++glyph) {
    for (int row = 0; row < 8; ++row) font += static_cast<char>(row % 2 ? glyph : ~glyph);
  }
  const std::string cells(
      "A\x1c"
      "\xdb\x41"
      "z\x9f"
      "\x01\x07",
      8);
  const std::string header("XBIN\x1a\x02\x00\x02\x00\x08", 10);
  temp.Write("cur/own.xb", header + '\x0b' + palette + font + cells);
  temp.Write("cur/plain.xb", header + '\x00' + cells);
  const std::vector<std::uint8_t> mirrored = MirroredVgaRows();
  temp.Write("cur/other.f16", std::string(mirrored.begin(), mirrored.end()));

  ASSERT_EQ(Run({"own.xb", "/EXPORT", "png", "/FONT", "other.f16", "/OUTPUT", "own.png"}).exitCode,
            0);
  const auto own = DecodePng(ReadWholeFile(In("own.png")));
  ASSERT_TRUE(own);
  std::optional<GridArt> grid;
  ASSERT_TRUE(DrawWholePicture(In("own.xb").c_str(), RunSettings{}, nullptr, nullptr, &grid));
  ASSERT_TRUE(grid && grid->font && grid->palette);
  const BitmapFont ownFont = BitmapFontOf(*grid->font);
  const auto check = CheckPictureCells(*own, grid->picture, ownFont, 8, false, &*grid->palette);
  EXPECT_EQ(check.differing, 0) << check.first;
  // The swapped palette shows: blue (nibble 1) is drawn red.
  EXPECT_EQ(own->At(0, 1), 0xAA0000u);

  ASSERT_EQ(Run({"plain.xb", "/EXPORT", "png", "/OUTPUT", "plain.png"}).exitCode, 0);
  const auto plain = DecodePng(ReadWholeFile(In("plain.png")));
  ASSERT_TRUE(plain);
  std::optional<GridArt> plainGrid;
  ASSERT_TRUE(
      DrawWholePicture(In("plain.xb").c_str(), RunSettings{}, nullptr, nullptr, &plainGrid));
  const auto plainCheck = CheckPictureCells(*plain, plainGrid->picture, VgaFont8x16(), 8, false);
  EXPECT_EQ(plainCheck.differing, 0) << plainCheck.first;
}

TEST_F(PngExportTest, FontsFromPsf1Psf2GzippedAndRawFiles) {
  temp.Write("cur/a.ans", kArt);
  const std::vector<std::uint8_t> mirrored = MirroredVgaRows();
  const std::string glyphs(mirrored.begin(), mirrored.end());
  std::string psf2 = "\x72\xb5\x4a\x86";
  for (std::uint32_t field : {0u, 32u, 0u, 256u, 16u, 16u, 8u}) {
    for (int i = 0; i < 4; ++i) psf2.push_back(static_cast<char>(field >> (8 * i)));
  }
  psf2 += glyphs;
  const std::vector<std::uint8_t> halfRows = MirroredVgaRows(2);
  const struct {
    std::string file;
    std::string bytes;
    BitmapFont font;
  } cases[] = {
      {"font.psf", std::string("\x36\x04\x00\x10", 4) + glyphs, BitmapFont(16, mirrored)},
      {"font2.psf", psf2, BitmapFont(16, mirrored)},
      {"font2.psf.gz", Gzip(psf2), BitmapFont(16, mirrored)},
      {"font.f08", std::string(halfRows.begin(), halfRows.end()), BitmapFont(8, halfRows)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    temp.Write("cur/" + c.file, c.bytes);
    for (const int dots : {8, 9}) {
      const ProgramOutput run = Run({"a.ans", "/EXPORT", "png", "/FONT", c.file, "/DOTS",
                                     std::to_string(dots), "/ASPECT", "/OUTPUT", "out.png"});
      EXPECT_EQ(run.exitCode, 0) << run.err;
      const auto check = Check(In("out.png"), In("a.ans"), c.font, dots, true);
      EXPECT_EQ(check.differing, 0) << check.first;
      // The same picture in the built-in font would not pass.
      EXPECT_GT(Check(In("out.png"), In("a.ans"), VgaFont8x16(), dots, true).differing, 0);
    }
  }
}

// Every picture of the corpus, in its record's dots; a sample of them
// stretched at 9 dots as well.
TEST_F(PngExportTest, TheCorpusCellByCell) {
  const std::string corpus = std::string(TINTROVE_CORPUS_DIR);
  if (!std::filesystem::is_directory(corpus + "/real")) GTEST_SKIP() << "no corpus at " << corpus;
  std::vector<std::string> files;
  for (const char* part : {"/real", "/formats"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus + part)) {
      const std::string extension = entry.path().extension().string();
      if (entry.is_regular_file() && extension != ".md" && extension != ".zip") {
        files.push_back(entry.path().string());
      }
    }
  }
  std::sort(files.begin(), files.end());
  std::ostringstream differences;
  int checked = 0;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string& file = files[i];
    std::optional<SauceRecord> record;
    std::optional<GridArt> grid;
    const auto picture = DrawWholePicture(file.c_str(), RunSettings{}, &record, nullptr, &grid);
    if (!picture) continue;
    const int recordDots = record ? record->LetterSpacingDots() : 0;
    const bool sample = i % 8 == 0;
    const int dots = sample ? 9 : recordDots != 0 ? recordDots : 8;
    std::vector<std::string> args = {file, "/EXPORT", "png", "/OUTPUT", "out.png"};
    if (sample) args.insert(args.end(), {"/DOTS", "9", "/ASPECT"});
    const ProgramOutput run = Run(args);
    if (run.exitCode != 0) {
      differences << file << ": exit " << run.exitCode << " " << run.err << "\n";
      continue;
    }
    std::string why;
    const auto image = DecodePng(ReadWholeFile(In("out.png")), &why);
    if (!image) {
      differences << file << ": " << why << "\n";
      continue;
    }
    // A grid is drawn in its own cells, font and palette.
    const std::optional<BitmapFont> gridFont =
        grid && grid->font ? std::optional<BitmapFont>(BitmapFontOf(*grid->font)) : std::nullopt;
    const auto check = CheckPictureCells(*image, grid ? grid->picture : *picture,
                                         gridFont ? *gridFont : VgaFont8x16(), dots, sample,
                                         grid && grid->palette ? &*grid->palette : nullptr);
    ++checked;
    if (check.differing != 0) {
      differences << file << ": " << check.differing << " of " << check.cells << " cells differ; "
                  << check.first << "\n";
    }
  }
  // The 90 real pictures, the 10 PCBoard and Avatar streams and the 25
  // grids.
  EXPECT_GE(checked, 125);
  EXPECT_EQ(differences.str(), "");
}

// A PNG is no text for a terminal: standard output on one is refused
// before anything is drawn, and the terminal is left alone.
TEST_F(PngExportTest, NeverToATerminal) {
  temp.Write("cur/a.ans", kArt);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{In("a.ans"), "/EXPORT", "png", "/OUTPUT", "-"},
        std::vector<std::string>{"-", "/EXPORT", "png"}}) {
    testing_support::PtyRunOptions options;
    options.program = TINTROVE_PROGRAM;
    options.arguments = args;
    options.environment = {"XDG_CONFIG_HOME=" + (temp / "xdg"), "TERM=xterm"};
    options.timeoutMilliseconds = 60000;
    const testing_support::PtyRunResult result = testing_support::RunInPty(options);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output.find("PNG\r\n"), std::string::npos);
    EXPECT_NE(result.output.find("tintrove: a PNG is not written to a terminal"), std::string::npos)
        << result.output;
    EXPECT_TRUE(testing_support::SameModes(result.modesBefore, result.modesAfter));
  }
}

}  // namespace
}  // namespace tintrove
