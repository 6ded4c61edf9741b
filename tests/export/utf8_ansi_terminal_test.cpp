// The UTF-8 ANSI export of every picture of the real corpus, shown on a
// real terminal emulator (libvterm): as wide as the canvas with room for
// every row, 132 columns wide, and 80x25 where the terminal scrolls. Each
// time the screen holds the whole picture (or its bottom rows) cell for
// cell: the glyph, the foreground and the background.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/whole_picture.h"
#include "export/utf8_ansi.h"
#include "screen/attribute.h"
#include "screen/palette.h"
#include "support/virtual_terminal.h"

namespace tintrove {
namespace {

using testing_support::TerminalCell;
using testing_support::VirtualTerminal;

constexpr int kWideTerminalColumns = 132;
constexpr int kClassicColumns = 80;
constexpr int kClassicRows = 25;
// libvterm's index for the terminal's default colour.
constexpr int kDefaultColour = -1;

// The palette index the terminal reports for a console colour: ANSI's order
// (red 1, blue 4, where the console has blue 1, red 4), bright ones 8 up.
int TerminalIndex(Colour colour) {
  constexpr int kAnsiOfConsole[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return (colour.IsBright() ? 8 : 0) + kAnsiOfConsole[colour.Nibble() & 7];
}

// A cell's exact colours, or none.
ColourPair ExactOf(const Picture& picture, const Cell& cell) {
  return cell.pair != 0 ? picture.ColourPairs().At(cell.pair) : ColourPair{};
}

bool IsBlankOnBlack(const Picture& picture, const Cell& cell) {
  const bool blank = cell.glyph == U' ' || cell.glyph == U'\u00A0';
  return blank && Attribute::FromWord(cell.attribute).Background() == colours::kBlack &&
         ExactOf(picture, cell).background.IsConsole();
}

// How many cells of the row the export writes: the row less its blanks on
// black at the end. The terminal shows nothing in the cells past it.
int ShownColumns(const Picture& picture, int row) {
  int columns = picture.Columns();
  while (columns > 0 && IsBlankOnBlack(picture, picture.At(columns - 1, row))) --columns;
  return columns;
}

// The colour the terminal holds for one side of a cell: an exact colour
// as RGB (the export names every one so), else the console colour's index.
testing_support::TerminalColour TerminalColourOf(Colour exact, Colour console) {
  if (exact.IsConsole()) return {TerminalIndex(console)};
  const RgbColour rgb = RgbOf(exact);
  return {-2, (static_cast<std::uint32_t>(rgb.red) << 16) |
                  (static_cast<std::uint32_t>(rgb.green) << 8) |
                  static_cast<std::uint32_t>(rgb.blue)};
}

// A cell the terminal was never given: blank, on the terminal's default
// background or black.
bool ShowsNothing(const TerminalCell& cell) {
  return cell.glyph == U' ' &&
         (cell.background.index == kDefaultColour || cell.background.index == 0);
}

std::string Hex(char32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

// The first cell where the terminal's rows differ from the picture's rows
// from `firstRow` on (terminal row 0 showing picture row `firstRow`, and
// rows past the picture's end showing nothing), or nothing when all agree.
std::optional<std::string> FirstDifference(const VirtualTerminal& terminal, const Picture& picture,
                                           int firstRow) {
  for (int row = 0; row < terminal.Rows(); ++row) {
    const int pictureRow = firstRow + row;
    const int shown = pictureRow < picture.Rows() ? ShownColumns(picture, pictureRow) : 0;
    for (int column = 0; column < terminal.Columns(); ++column) {
      const TerminalCell got = terminal.CellAt(column, row);
      const std::string where =
          "picture row " + std::to_string(pictureRow) + " column " + std::to_string(column) + ": ";
      if (column >= shown) {
        if (!ShowsNothing(got)) {
          return where + "expected nothing, got " + Hex(got.glyph) + " on " +
                 std::to_string(got.background.index);
        }
        continue;
      }
      const Cell& cell = picture.At(column, pictureRow);
      const Attribute attribute = Attribute::FromWord(cell.attribute);
      const ColourPair exact = ExactOf(picture, cell);
      const auto foreground = TerminalColourOf(exact.foreground, attribute.Foreground());
      const auto background = TerminalColourOf(exact.background, attribute.Background());
      if (got.glyph != cell.glyph || got.foreground != foreground || got.background != background) {
        return where + "expected " + Hex(cell.glyph) + " " + std::to_string(foreground.index) +
               "/" + std::to_string(background.index) + ", got " + Hex(got.glyph) + " " +
               std::to_string(got.foreground.index) + "/" + std::to_string(got.background.index) +
               " (RGB " + std::to_string(foreground.rgb) + "/" + std::to_string(background.rgb) +
               " against " + std::to_string(got.foreground.rgb) + "/" +
               std::to_string(got.background.rgb) + ")";
      }
    }
  }
  return std::nullopt;
}

std::vector<std::filesystem::path> CorpusFiles() {
  std::vector<std::filesystem::path> files;
  const std::filesystem::path root = std::filesystem::path(TINTROVE_CORPUS_DIR) / "real";
  std::error_code error;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root, error)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

TEST(Utf8AnsiOnATerminal, EveryCorpusPictureShowsCellForCell) {
  const std::vector<std::filesystem::path> files = CorpusFiles();
  if (files.empty()) GTEST_SKIP() << "no corpus at " TINTROVE_CORPUS_DIR "/real";
  RunSettings settings;
  settings.verbose = 0;  // no line about a picture cut at the bound
  int compared = 0;
  int wide = 0;
  int classic = 0;
  std::vector<std::string> failures;
  const auto check = [&failures](const std::string& what, const std::optional<std::string>& error) {
    if (error) failures.push_back(what + ": " + *error);
  };
  for (const auto& path : files) {
    const auto picture = DrawWholePicture(path.string().c_str(), settings);
    if (!picture || picture->Rows() == 0) continue;
    ++compared;
    const std::string name = path.filename().string();
    const std::string bytes = Utf8AnsiText(*picture);
    const int rows = picture->Rows();

    // As wide as the canvas with a row to spare for the last CR LF: the
    // last column written wraps nothing, and nothing scrolls.
    VirtualTerminal canvas(picture->Columns(), rows + 1);
    canvas.Feed(bytes);
    check(name + " at the canvas width", FirstDifference(canvas, *picture, 0));
    EXPECT_EQ(canvas.ScrolledOff(), 0) << name;
    EXPECT_EQ(canvas.CursorRow(), rows) << name;
    EXPECT_EQ(canvas.CursorColumn(), 0) << name;

    // Wider than the canvas: the trimmed rows leave the rest untouched.
    if (picture->Columns() <= kWideTerminalColumns) {
      ++wide;
      VirtualTerminal terminal(kWideTerminalColumns, rows + 1);
      terminal.Feed(bytes);
      check(name + " at 132 columns", FirstDifference(terminal, *picture, 0));
    }

    // The classic screen, scrolling: the final CR LF leaves the last row
    // empty, so the rows above it hold the picture's last 24 rows (or the
    // whole picture from the top, when it is shorter).
    if (picture->Columns() <= kClassicColumns) {
      ++classic;
      VirtualTerminal terminal(kClassicColumns, kClassicRows);
      terminal.Feed(bytes);
      const int firstRow = std::max(0, rows - (kClassicRows - 1));
      check(name + " at 80x25", FirstDifference(terminal, *picture, firstRow));
      EXPECT_EQ(terminal.ScrolledOff(), firstRow) << name;
    }
  }
  std::printf(
      "compared %d corpus pictures: %d at their canvas width, %d at 132 columns, %d at "
      "80x25\n",
      compared, compared, wide, classic);
  EXPECT_GT(compared, 0);
  for (const std::string& failure : failures) ADD_FAILURE() << failure;
}

}  // namespace
}  // namespace tintrove
