// The whole picture of a file, drawn without a terminal on a screen of the
// canvas width and 25 rows: every row kept, the canvas chosen as for a
// window wide enough, and on the real corpus as many rows as the art has.
#include "app/whole_picture.h"

#include <gtest/gtest.h>
#if !defined(_WIN32)
#include <unistd.h>
#endif

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "support/picture_text.h"
#include "support/standard_error.h"
#include "support/temp_folder.h"
#include "text/digits.h"

namespace tintrove {
namespace {

using testing::TempFolder;

std::string RowText(const Picture& picture, int row) {
  return testing::PictureRowText(picture, row);
}

std::string Lines(int count) {
  std::string art;
  for (int line = 1; line <= count; ++line) art += "line " + std::to_string(line) + "\r\n";
  return art;
}

TEST(WholePicture, KeepsEveryRowOfATallPicture) {
  TempFolder folder;
  folder.Write("tall.ans", "\x1b[2J" + Lines(30));
  const RunSettings settings;
  const auto picture = DrawWholePicture((folder / "tall.ans").c_str(), settings);
  ASSERT_TRUE(picture);
  ASSERT_EQ(picture->Rows(), 30);
  EXPECT_EQ(picture->Columns(), 80);
  EXPECT_EQ(RowText(*picture, 0).substr(0, 7), "line 1 ");
  EXPECT_EQ(RowText(*picture, 29).substr(0, 7), "line 30");
}

TEST(WholePicture, AnAnimationIsItsLastScreen) {
  TempFolder folder;
  folder.Write("anim.ans", Lines(40) + "\x1b[2J\x1b[Hframe two\r\n\x1b[2J\x1b[Hlast");
  const RunSettings settings;
  const auto picture = DrawWholePicture((folder / "anim.ans").c_str(), settings);
  ASSERT_TRUE(picture);
  ASSERT_EQ(picture->Rows(), 1);
  EXPECT_EQ(RowText(*picture, 0).substr(0, 5), "last ");
}

TEST(WholePicture, CanvasIsEightyRecordsWidthOrColsIfNoWindow) {
  struct Case {
    const char* what;
    int cols;        // /COLS, -1 when not given
    int sauceWidth;  // 0: no record
    int canvas;
  } cases[] = {
      {"plain", -1, 0, 80},
      {"a record of 160", -1, 160, 160},
      {"a record of 40", -1, 40, 80},
      {"/COLS 100", 100, 160, 100},
      {"/COLS 0 has no window: the classic screen", 0, 0, 80},
      {"wider than the model keeps", 5000, 0, 2048},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunSettings settings;
    settings.canvasColumns = c.cols;
    std::optional<SauceRecord> record;
    if (c.sauceWidth) {
      record.emplace();
      record->dataType = 1;  // character art
      record->fileType = 1;  // ANSI
      record->width = static_cast<std::uint16_t>(c.sauceWidth);
    }
    EXPECT_EQ(WholePictureCanvas(settings, record), c.canvas);
  }
}

#if !defined(_WIN32)
using testing::StandardErrorOf;

TEST(WholePicture, AtBoundOldestRowsGoWithOneStandardErrorLine) {
  TempFolder folder;
  constexpr int kLines = kPictureRowLimit + 500;
  const std::string path = folder.Write("endless.ans", Lines(kLines));
  RunSettings settings;
  std::optional<Picture> picture;
  const std::string said =
      StandardErrorOf([&] { picture = DrawWholePicture(path.c_str(), settings); });
  ASSERT_TRUE(picture);
  EXPECT_TRUE(picture->WasCut());
  EXPECT_LE(picture->Rows(), kPictureRowLimit);
  EXPECT_GT(picture->Rows(), kPictureRowLimit - 25);
  const std::string last = "line " + std::to_string(kLines);
  EXPECT_EQ(RowText(*picture, picture->Rows() - 1).substr(0, last.size()), last);
  EXPECT_EQ(said, "tintrove: " + path + ": the picture is too long to keep whole; only its last " +
                      GroupDigits(picture->Rows(), 2, ',', 3, 0) + " rows are kept\n");

  settings.verbose = 0;  // /Q
  EXPECT_EQ(StandardErrorOf([&] { DrawWholePicture(path.c_str(), settings); }), "");
}
#endif

TEST(WholePicture, NothingForAMissingOrEmptyFile) {
  TempFolder folder;
  folder.Write("empty.ans", "");
  const RunSettings settings;
  EXPECT_FALSE(DrawWholePicture((folder / "empty.ans").c_str(), settings));
  EXPECT_FALSE(DrawWholePicture((folder / "missing.ans").c_str(), settings));
}

}  // namespace
}  // namespace tintrove

namespace tintrove {
namespace {

struct InventoryEntry {
  std::string file;  // under corpus/
  int width = 0;
  int rows = 0;  // rows(immediate)
};

// The corpus inventory's layout estimate of every picture: the rows it
// takes when the cursor wraps as soon as the last column is written.
std::vector<InventoryEntry> ReadInventory(const std::string& path) {
  std::ifstream in(path);
  std::vector<InventoryEntry> entries;
  const std::regex layout(R"(layout @(\d+) cols: rows\(deferred\) \d+, rows\(immediate\) (\d+))");
  std::string line;
  bool expectName = false;
  while (std::getline(in, line)) {
    if (line.rfind("=====", 0) == 0) {
      expectName = true;
      continue;
    }
    if (expectName) {
      entries.push_back({line});
      expectName = false;
      continue;
    }
    std::smatch match;
    if (!entries.empty() && std::regex_search(line, match, layout)) {
      entries.back().width = std::stoi(match[1]);
      entries.back().rows = std::stoi(match[2]);
    }
  }
  return entries;
}

// Where the picture on a 25-row screen differs from the inventory's
// estimate, which draws on an endless canvas and never clears it.
struct KnownDifference {
  const char* file;
  int rows;  // of the whole picture
  const char* why;
};
constexpr KnownDifference kKnownDifferences[] = {
    // An animation of 16 frames: its picture is the last frame, which
    // reaches row 20; earlier frames reached row 23.
    {"bricas__image-textmode/JD-CH01.ANS", 20, "an animation: the last frame after its clear"},
    // A BBS screen: the logo's last line ends on row 25 with CR LF, so its
    // first row scrolls off; the menu is then placed by row numbers on the
    // screen, below the row that went.
    {"mkrueger__icy_tools/issue_158.ans", 26, "cursor positioning after a scroll"},
};

TEST(WholePictureCorpus, HasAsManyRowsAsTheArt) {
  const std::string corpus = std::string(TINTROVE_CORPUS_DIR);
  const std::string inventory = corpus + "/INVENTORY.txt";
  if (!std::filesystem::is_regular_file(inventory)) GTEST_SKIP() << "no corpus at " << corpus;
  const RunSettings settings;
  std::ostringstream differences;
  int compared = 0;
  for (const InventoryEntry& entry : ReadInventory(inventory)) {
    const std::string path = corpus + "/real/" + entry.file;
    if (entry.width == 0 || !std::filesystem::is_regular_file(path)) continue;
    const auto picture = DrawWholePicture(path.c_str(), settings);
    ++compared;
    const int rows = picture ? picture->Rows() : -1;
    int expected = entry.rows;
    for (const KnownDifference& known : kKnownDifferences) {
      if (entry.file == known.file) expected = known.rows;
    }
    if (rows != expected) {
      differences << entry.file << ": " << rows << " rows, the inventory says " << entry.rows
                  << "\n";
    }
  }
  EXPECT_GT(compared, 0);
  EXPECT_EQ(differences.str(), "");
}

}  // namespace
}  // namespace tintrove
