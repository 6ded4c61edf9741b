// Real PCBoard and Avatar files from the corpus beside the repository, and
// its files in the grid formats. The corpus is not ours to copy, so each
// stream's whole picture is kept as a digest of its cells. The digests were
// recorded after a person looked at every picture (printed on a mismatch,
// to be judged again) and judged it the art: colour codes carried out,
// none shown as text. The grid formats are recognised and refused, never
// drawn as junk.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "app/whole_picture.h"
#include "support/picture_text.h"

namespace tintrove {
namespace {

std::string FormatsFolder() { return std::string(TINTROVE_CORPUS_DIR) + "/formats/"; }

std::uint64_t Fnv1a64(const std::string& bytes) {
  std::uint64_t hash = 0xCBF29CE484222325ull;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001B3ull;
  }
  return hash;
}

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
    std::optional<ArtType> notDrawable;
    const auto picture = DrawWholePicture(path.c_str(), settings, nullptr, nullptr, &notDrawable);
    ASSERT_TRUE(picture) << stream.file;
    EXPECT_FALSE(notDrawable) << stream.file;
    EXPECT_EQ(picture->Columns(), stream.columns) << stream.file;
    EXPECT_EQ(picture->Rows(), stream.rows) << stream.file;
    EXPECT_EQ(Hex(Fnv1a64(Contents(*picture))), Hex(stream.digest)) << stream.file << " is now:\n"
                                                                    << ForAPerson(*picture);
  }
}

TEST(FormatsCorpus, GridFormatsAreRecognisedAndNotDrawn) {
  if (!std::filesystem::is_directory(FormatsFolder())) {
    GTEST_SKIP() << "no corpus at " << FormatsFolder();
  }
  const struct {
    const char* file;
    ArtType type;
  } grids[] = {
      {"ansilove__ansilove/bs-alove.xb", ArtType::XBin},
      {"ansilove__ansilove/bs-alove.bin", ArtType::Bin},
      {"ansilove__ansilove/bs-alove.adf", ArtType::ArtWorx},
      {"ansilove__ansilove/bs-alove.tnd", ArtType::TundraDraw},
      {"bricas__image-textmode/MD-XMAS.IDF", ArtType::IceDraw},
      {"bricas__image-textmode/HU-ERMAG.BIN", ArtType::Bin},
      {"SynchronetBBS__sbbs/starwars.bin", ArtType::Bin},
      {"mkrueger__icy_tools/welcome.xb", ArtType::XBin},
      {"bricas__image-textmode/test1.tnd", ArtType::TundraDraw},
  };
  const RunSettings settings;
  for (const auto& grid : grids) {
    const std::string path = FormatsFolder() + grid.file;
    std::optional<ArtType> notDrawable;
    EXPECT_FALSE(DrawWholePicture(path.c_str(), settings, nullptr, nullptr, &notDrawable))
        << grid.file;
    EXPECT_EQ(notDrawable, grid.type) << grid.file;
  }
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
  settings.artType = "xb";
  std::optional<ArtType> notDrawable;
  EXPECT_FALSE(DrawWholePicture(path.c_str(), settings, nullptr, nullptr, &notDrawable));
  EXPECT_EQ(notDrawable, ArtType::XBin);
}

}  // namespace
}  // namespace tintrove
