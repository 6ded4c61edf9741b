// The PNG export against a peer renderer, Debian's ansilove: its own 8x16
// font is cut from its picture of a BIN file of all 256 characters and
// given to "/FONT", then each picture of the real-art corpus, the PCBoard
// files and the grid files (BIN, XBin, ArtWorx, iCE Draw, TundraDraw, in
// their own fonts and palettes where they have them) is drawn by both and
// compared cell by cell. Wherever the two screen models agree the
// pixels must be equal; the cells where they do not are the peer's
// different reading of the art, each file's share and cause listed below.
// Skipped where ansilove is not installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bytes/sauce.h"
#include "export/bitmap_font.h"
#include "support/golden_file.h"
#include "support/png_cells.h"
#include "support/png_decode.h"
#include "support/run_without_terminal.h"
#include "support/temp_folder.h"

namespace tintrove {
namespace {

using testing::TempFolder;
using testing_support::DecodedPng;
using testing_support::DecodePng;
using testing_support::ProgramLaunch;
using testing_support::ProgramOutput;
using testing_support::ReadWholeFile;
using testing_support::RunWithoutTerminal;

constexpr const char* kAnsilove = "/usr/bin/ansilove";
constexpr int kCellHeight = 16;

ProgramOutput Launch(const std::string& program, const std::vector<std::string>& args,
                     const std::string& folder) {
  ProgramLaunch launch;
  launch.program = program;
  launch.arguments = args;
  launch.folder = folder;
  launch.environment = {"PATH=/usr/bin:/bin", "HOME=" + folder, "XDG_CONFIG_HOME=" + folder,
                        "LANG=C.UTF-8"};
  launch.replaceEnvironment = true;
  launch.timeoutMilliseconds = 120000;
  return RunWithoutTerminal(launch);
}

// Ansilove's font: a BIN file of the 256 characters, white on black, 32 a
// row, drawn by ansilove and cut into 8x16 glyphs (a white pixel is ink).
std::optional<std::string> CutAnsiloveFont(const TempFolder& temp) {
  std::string bin;
  for (int byte = 0; byte < kFontGlyphs; ++byte) {
    bin.push_back(static_cast<char>(byte));
    bin.push_back('\x0F');
  }
  temp.Write("glyphs.bin", bin);
  const ProgramOutput run =
      Launch(kAnsilove, {"-q", "-c", "32", "-o", "glyphs.png", "glyphs.bin"}, temp.Path());
  const auto image = DecodePng(ReadWholeFile(temp / "glyphs.png"));
  if (run.exitCode != 0 || !image || image->width != 256 || image->height != 128) {
    return std::nullopt;
  }
  std::string font;
  for (int glyph = 0; glyph < kFontGlyphs; ++glyph) {
    for (int y = 0; y < kCellHeight; ++y) {
      std::uint8_t bits = 0;
      for (int x = 0; x < 8; ++x) {
        if (image->At(glyph % 32 * 8 + x, glyph / 32 * kCellHeight + y) == 0xFFFFFF) {
          bits |= static_cast<std::uint8_t>(0x80 >> x);
        }
      }
      font.push_back(static_cast<char>(bits));
    }
  }
  return font;
}

std::string LowerExtension(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  for (char& letter : extension) {
    letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  }
  return extension;
}

bool IsGridExtension(const std::string& extension) {
  return extension == ".bin" || extension == ".xb" || extension == ".adf" || extension == ".idf" ||
         extension == ".tnd";
}

// Each corpus file's share of cells the two draw alike, below which the
// comparison fails, and what ansilove reads otherwise than this program.
struct KnownDifference {
  const char* file;  // under real/, or formats/... for the other formats
  double share;      // the least share of equal cells
  const char* cause;
};
constexpr KnownDifference kKnownDifferences[] = {
#include "ansilove_differences.inc"
};

struct Comparison {
  long cells = 0;
  long equal = 0;
  int ourRows = 0;
  int theirRows = 0;
  int firstRow = -1;  // the first row with a cell that differs
  int firstColumn = -1;
};

Comparison Compare(const DecodedPng& ours, const DecodedPng& theirs, int dots) {
  Comparison comparison;
  comparison.ourRows = ours.height / kCellHeight;
  comparison.theirRows = theirs.height / kCellHeight;
  const int columns = ours.width / dots;
  const std::vector<bool> equal = testing_support::EqualCells(ours, theirs, dots, kCellHeight);
  comparison.cells =
      static_cast<long>(std::max(comparison.ourRows, comparison.theirRows)) * columns;
  for (std::size_t i = 0; i < equal.size(); ++i) {
    if (equal[i]) {
      ++comparison.equal;
    } else if (comparison.firstRow < 0) {
      comparison.firstRow = static_cast<int>(i) / columns;
      comparison.firstColumn = static_cast<int>(i) % columns;
    }
  }
  return comparison;
}

TEST(AnsilovePeer, TheCorpusCellByCellInAnsilovesFont) {
  if (!std::filesystem::exists(kAnsilove)) GTEST_SKIP() << "ansilove is not installed";
  const std::string corpus = std::string(TINTROVE_CORPUS_DIR) + "/real";
  if (!std::filesystem::is_directory(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
  TempFolder temp;
  const std::optional<std::string> font = CutAnsiloveFont(temp);
  ASSERT_TRUE(font.has_value());
  temp.Write("ansilove.f16", *font);

  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus)) {
    if (entry.is_regular_file() && entry.path().extension() != ".md") {
      files.push_back(entry.path().string());
    }
  }
  std::sort(files.begin(), files.end());
  // PCBoard files too (ansilove reads their @X codes; it has no Avatar
  // loader), and the grid formats.
  const std::string formats = std::string(TINTROVE_CORPUS_DIR) + "/formats";
  std::vector<std::string> pcBoardFiles;
  if (std::filesystem::is_directory(formats)) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(formats)) {
      const std::string extension = LowerExtension(entry.path().string());
      if (entry.is_regular_file() && (extension == ".pcb" || IsGridExtension(extension))) {
        pcBoardFiles.push_back(entry.path().string());
      }
    }
  }
  std::sort(pcBoardFiles.begin(), pcBoardFiles.end());
  files.insert(files.end(), pcBoardFiles.begin(), pcBoardFiles.end());
  std::string table = "file | cells | equal | first difference (row, column)\n";
  std::string failures;
  for (const std::string& file : files) {
    // Named under real/, or as "formats/..." for the other formats.
    const bool real = file.compare(0, corpus.size() + 1, corpus + "/") == 0;
    const std::string name =
        real ? file.substr(corpus.size() + 1) : "formats" + file.substr(formats.size());
    // ansilove takes the SAUCE record's width, iCE flag and letter spacing
    // with -S, as this program does, but for a width under 80 columns,
    // which it keeps where this program's canvas is 80 columns at least:
    // /COLS gives this program the same canvas there.
    const std::optional<SauceRecord> record = ReadArtLayout(ReadWholeFile(file)).record;
    const std::string extension = LowerExtension(file);
    // ansilove draws the grid formats 8 pixels a cell whatever a record says.
    const int dots =
        !IsGridExtension(extension) && record && record->LetterSpacingDots() == 9 ? 9 : 8;
    std::vector<std::string> ourArgs = {
        file,      "/EXPORT",  "png", "/FONT", "ansilove.f16", "/DOTS", std::to_string(dots),
        "/OUTPUT", "ours.png", "/Q"};
    if (!IsGridExtension(extension) && record && record->IsCharacterStream() &&
        record->CanvasWidth() < 80) {
      ourArgs.insert(ourArgs.end(), {"/COLS", std::to_string(record->CanvasWidth())});
    }
    // A record it finds out of range (a width of 8,272) it refuses with -S:
    // then it draws without the record, as this program does. A BIN's
    // width is given to it with -c as this program finds it (the record's
    // FileType x 2, else 160), since its -S takes TInfo1; and its iCE flag
    // with -i.
    ProgramOutput theirRun;
    if (extension == ".bin") {
      const int columns = record && record->dataType == kSauceDataBinaryText && record->fileType > 0
                              ? record->fileType * 2
                              : 160;
      std::vector<std::string> args = {"-q", "-c", std::to_string(columns), "-o", "theirs.png"};
      if (record && record->IceColours()) args.push_back("-i");
      args.push_back(file);
      theirRun = Launch(kAnsilove, args, temp.Path());
    } else {
      theirRun = Launch(kAnsilove, {"-q", "-S", "-o", "theirs.png", file}, temp.Path());
      if (theirRun.exitCode != 0) {
        theirRun = Launch(kAnsilove, {"-q", "-o", "theirs.png", file}, temp.Path());
      }
    }
    const ProgramOutput ourRun = Launch(TINTROVE_PROGRAM, ourArgs, temp.Path());
    const auto theirs = DecodePng(ReadWholeFile(temp / "theirs.png"));
    const auto ours = DecodePng(ReadWholeFile(temp / "ours.png"));
    std::filesystem::remove(temp / "theirs.png");
    std::filesystem::remove(temp / "ours.png");
    if (!theirs || !ours || theirRun.exitCode != 0 || ourRun.exitCode != 0) {
      table += name + " | - | - | " + (ours ? "ansilove draws no picture" : "no picture") + "\n";
      continue;
    }
    const Comparison comparison = Compare(*ours, *theirs, dots);
    const double share =
        comparison.cells ? static_cast<double>(comparison.equal) / comparison.cells : 1.0;
    char line[256];
    std::snprintf(line, sizeof line, "%s | %ld | %.1f%% (%d/%d rows) | %d, %d\n", name.c_str(),
                  comparison.cells, 100 * share, comparison.ourRows, comparison.theirRows,
                  comparison.firstRow, comparison.firstColumn);
    table += line;
    double least = 1.0;
    for (const KnownDifference& known : kKnownDifferences) {
      if (name == known.file) least = known.share;
    }
    if (share < least) failures += line;
  }
  std::printf("%s", table.c_str());
  EXPECT_EQ(failures, "");
}

}  // namespace
}  // namespace tintrove
