// The colours at each depth, end to end. Art in the sixteen colours sends
// the same bytes at 16, 256 and 24-bit colour; art with 256-colour and RGB
// codes, shown in a pseudo-terminal whose environment says it takes
// direct colour, leaves on libvterm's screen in every cell the colour its
// SGR codes name, as this test reads them from the file itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "e2e/program_session.h"
#include "support/corpus_files.h"

namespace tintrove::e2e {
namespace {

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Whether the art names a colour beyond the sixteen: 38 or 48 followed by
// 5 or 2, in the ';' or the ':' form.
bool NamesExtendedColours(const std::string& art) {
  static const std::regex extended("\x1b\\[[0-9;:]*[34]8[;:][25][;:]");
  return std::regex_search(art, extended);
}

std::vector<std::string> CorpusStreams(bool extended) {
  std::vector<std::string> paths;
  for (const std::string& path : testing_support::CorpusFiles(
           std::string(TINTROVE_CORPUS_DIR) + "/real", {".ans", ".pcb", ".avt", ".asc"})) {
    if (NamesExtendedColours(ReadWhole(path)) == extended) paths.push_back(path);
  }
  return paths;
}

class ClassicAtEveryDepth : public ::testing::TestWithParam<std::string> {};

TEST_P(ClassicAtEveryDepth, SameBytes) {
  std::string atSixteen;
  for (const char* depth : {"16", "256", "24BIT"}) {
    SCOPED_TRACE(depth);
    ProgramSession session;
    const PtyRunResult run = session.Run({GetParam(), "/NP", "/DEPTH", depth});
    ASSERT_FALSE(run.timedOut);
    ASSERT_TRUE(run.exited);
    if (std::string(depth) == "16") {
      atSixteen = run.output;
    } else {
      EXPECT_TRUE(run.output == atSixteen) << "the bytes differ from those at 16 colours";
    }
  }
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ClassicAtEveryDepth);
// Corpus paths are long and not unique once cut to identifiers: numbered,
// the path shown with a failure.
INSTANTIATE_TEST_SUITE_P(RealArt, ClassicAtEveryDepth, ::testing::ValuesIn(CorpusStreams(false)),
                         [](const auto& info) { return "corpus_" + std::to_string(info.index); });

// A colour as the terminal should show it: one of the sixteen by its ANSI
// number, or RGB.
struct Shown {
  bool sixteen = true;
  std::uint32_t value = 0;
  bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& shown, std::ostream* out) {
  if (shown.sixteen) {
    *out << "colour " << shown.value;
  } else {
    char rgb[16];
    std::snprintf(rgb, sizeof rgb, "#%06X", shown.value);
    *out << rgb;
  }
}

// The xterm table of the 256-colour indexes past the first sixteen: the
// 6x6x6 cube, then the 24 greys.
std::uint32_t XtermRgb(int index) {
  static constexpr int kLevels[6] = {0, 95, 135, 175, 215, 255};
  int red;
  int green;
  int blue;
  if (index >= 232) {
    red = green = blue = 8 + 10 * (index - 232);
  } else {
    const int cube = index - 16;
    red = kLevels[cube / 36];
    green = kLevels[cube / 6 % 6];
    blue = kLevels[cube % 6];
  }
  return (static_cast<std::uint32_t>(red) << 16) | (static_cast<std::uint32_t>(green) << 8) |
         static_cast<std::uint32_t>(blue);
}

Shown Indexed(int index) {
  return index < 16 ? Shown{true, static_cast<std::uint32_t>(index)}
                    : Shown{false, XtermRgb(index)};
}

Shown ShownBy(const testing_support::TerminalColour& colour) {
  if (colour.index == -2) return {false, colour.rgb};
  if (colour.index < 0) return {true, 0xFFFFFFFF};  // the terminal's default
  return Indexed(colour.index);
}

// The colours every cell of an art file is drawn in, read from the file:
// each glyph takes the foreground and background the SGR codes before it
// left in force (a 1 brightens the first eight foregrounds), LF goes to the
// next row's start, a glyph in the last column wraps at once, ESC [ 2 J
// clears and goes home. Cells no glyph was written to are not named.
struct Expected {
  bool written = false;
  Shown foreground;
  Shown background;
};

class ArtColours {
 public:
  ArtColours(int columns, int rows)
      : columns(columns), rows(rows), cells(static_cast<std::size_t>(columns) * rows) {}

  void Read(const std::string& art) {
    for (std::size_t at = 0; at < art.size() && art[at] != '\x1a';) {
      const char c = art[at];
      if (c == '\x1b' && at + 1 < art.size() && art[at + 1] == '[') {
        std::size_t end = at + 2;
        while (end < art.size() && (art[end] < 0x40 || art[end] > 0x7E)) ++end;
        Sequence(art.substr(at + 2, end - at - 2), end < art.size() ? art[end] : '\0');
        at = end + 1;
        continue;
      }
      if (c == '\r') {
        column = 0;
      } else if (c == '\n') {
        column = 0;
        ++row;
      } else {
        Glyph();
      }
      ++at;
    }
  }

  const Expected& At(int column, int row) const {
    return cells[static_cast<std::size_t>(row) * columns + column];
  }
  int LowestRow() const { return row; }

 private:
  void Glyph() {
    if (row < rows) {
      Expected& cell = cells[static_cast<std::size_t>(row) * columns + column];
      cell.written = true;
      cell.foreground = bold && foreground.sixteen && foreground.value < 8
                            ? Shown{true, foreground.value + 8}
                            : foreground;
      cell.background = background;
    }
    if (++column == columns) {
      column = 0;
      ++row;
    }
  }

  void Sequence(const std::string& parameters, char final) {
    if (final == 'J' && parameters == "2") {
      std::fill(cells.begin(), cells.end(), Expected{});
      column = row = 0;
    }
    if (final != 'm') return;
    std::vector<int> codes;
    std::size_t start = 0;
    for (;;) {
      const std::size_t end = std::min(parameters.find_first_of(";:", start), parameters.size());
      codes.push_back(end > start ? std::stoi(parameters.substr(start, end - start)) : 0);
      if (end == parameters.size()) break;
      start = end + 1;
    }
    for (std::size_t i = 0; i < codes.size(); ++i) {
      const int code = codes[i];
      if (code == 0) {
        foreground = {true, 7};
        background = {true, 0};
        bold = false;
      } else if (code == 1) {
        bold = true;
      } else if (code == 22) {
        bold = false;
      } else if (code >= 30 && code <= 37) {
        foreground = {true, static_cast<std::uint32_t>(code - 30)};
      } else if (code >= 90 && code <= 97) {
        foreground = {true, static_cast<std::uint32_t>(code - 90 + 8)};
      } else if (code >= 40 && code <= 47) {
        background = {true, static_cast<std::uint32_t>(code - 40)};
      } else if (code >= 100 && code <= 107) {
        background = {true, static_cast<std::uint32_t>(code - 100 + 8)};
      } else if ((code == 38 || code == 48) && i + 2 < codes.size() && codes[i + 1] == 5) {
        (code == 38 ? foreground : background) = Indexed(codes[i + 2]);
        i += 2;
      } else if ((code == 38 || code == 48) && i + 4 < codes.size() && codes[i + 1] == 2) {
        (code == 38 ? foreground : background) =
            Shown{false, (static_cast<std::uint32_t>(codes[i + 2]) << 16) |
                             (static_cast<std::uint32_t>(codes[i + 3]) << 8) |
                             static_cast<std::uint32_t>(codes[i + 4])};
        i += 4;
      }
    }
  }

  int columns;
  int rows;
  std::vector<Expected> cells;
  int column = 0;
  int row = 0;
  Shown foreground{true, 7};
  Shown background{true, 0};
  bool bold = false;
};

class ExtendedArt24Bit : public ::testing::TestWithParam<std::string> {};

TEST_P(ExtendedArt24Bit, EachCellAsItsCodesSay) {
  constexpr int kColumns = 80;
  constexpr int kRows = 50;
  ProgramSession session;
  PtyRunOptions options = session.Options({GetParam(), "/NP"});
  // The terminal says it takes direct colour; no switch asks for it.
  options.environment.push_back("COLORTERM=truecolor");
  options.columns = kColumns;
  options.rows = kRows;
  const PtyRunResult run = testing_support::RunInPty(options);
  ASSERT_FALSE(run.timedOut);
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(CheckRun(run, options).problem, "");

  ArtColours expected(kColumns, kRows);
  expected.Read(ReadWhole(GetParam()));
  ASSERT_LT(expected.LowestRow(), kRows) << "the picture must fit the window";
  int compared = 0;
  int extended = 0;
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const Expected& cell = expected.At(column, row);
      if (!cell.written) continue;
      SCOPED_TRACE("column " + std::to_string(column) + ", row " + std::to_string(row));
      const testing_support::TerminalCell shown = run.screen->CellAt(column, row);
      EXPECT_EQ(ShownBy(shown.foreground), cell.foreground);
      EXPECT_EQ(ShownBy(shown.background), cell.background);
      ++compared;
      if (!cell.foreground.sixteen || !cell.background.sixteen) ++extended;
    }
  }
  // The picture was found where it was looked for, and it has cells in
  // colours beyond the sixteen.
  EXPECT_GT(extended, 0);
  EXPECT_GT(compared, 0);
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ExtendedArt24Bit);
INSTANTIATE_TEST_SUITE_P(RealArt, ExtendedArt24Bit, ::testing::ValuesIn(CorpusStreams(true)),
                         [](const auto& info) { return "corpus_" + std::to_string(info.index); });

// An XBin with a palette of its own, every foreground over every
// background, shown at direct colour with /VGA: each cell shows exactly
// the file's colours, as RGB. Entry 0 is the VGA's black itself, the rest
// are colours the VGA palette does not have.
TEST(GridPaletteAtDirectColour, EveryCellShowsThePalettesRgb) {
  constexpr int kSide = 16;
  std::uint8_t sixBits[16][3];
  for (int entry = 0; entry < 16; ++entry) {
    sixBits[entry][0] = static_cast<std::uint8_t>(entry == 0 ? 0 : (entry * 4 + 1) & 0x3F);
    sixBits[entry][1] = static_cast<std::uint8_t>(entry == 0 ? 0 : 63 - entry * 3);
    sixBits[entry][2] = static_cast<std::uint8_t>(entry == 0 ? 0 : (entry * 7 + 5) & 0x3F);
  }
  std::string file = "XBIN\x1a";
  file += static_cast<char>(kSide);
  file += '\0';
  file += static_cast<char>(kSide);
  file += '\0';
  file += static_cast<char>(16);    // font height
  file += static_cast<char>(0x09);  // a palette; the eighth bit of an attribute is no blink
  for (const auto& entry : sixBits) {
    for (std::uint8_t component : entry) file += static_cast<char>(component);
  }
  for (int row = 0; row < kSide; ++row) {
    for (int column = 0; column < kSide; ++column) {
      file += 'x';
      file += static_cast<char>(row * 16 + column);  // background row, foreground column
    }
  }
  ProgramSession session;
  const std::string path = session.Temp().Write("palette.xb", file);
  PtyRunOptions options = session.Options({path, "/NP", "/DEPTH", "24BIT", "/VGA"});
  const PtyRunResult run = testing_support::RunInPty(options);
  ASSERT_FALSE(run.timedOut);
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(CheckRun(run, options).problem, "");
  // The file's six bits a component, stretched to eight as the VGA's DAC
  // did: the top bits repeated below.
  const auto rgb = [&sixBits](int entry) {
    std::uint32_t value = 0;
    for (std::uint8_t component : sixBits[entry]) {
      value = (value << 8) | static_cast<std::uint32_t>((component << 2) | (component >> 4));
    }
    return Shown{false, value};
  };
  for (int row = 0; row < kSide; ++row) {
    for (int column = 0; column < kSide; ++column) {
      SCOPED_TRACE("column " + std::to_string(column) + ", row " + std::to_string(row));
      const testing_support::TerminalCell cell = run.screen->CellAt(column, row);
      EXPECT_EQ(cell.glyph, U'x');
      EXPECT_EQ(ShownBy(cell.foreground), rgb(column));
      EXPECT_EQ(ShownBy(cell.background), rgb(row));
    }
  }
}

}  // namespace
}  // namespace tintrove::e2e
