// The UTF-8 ANSI export of a whole picture: every row ended by a reset and
// CR LF, an absolute colour sequence only where the colours change, the
// blank cells on black at a row's end left out, and every glyph as its
// UTF-8.
#include "export/utf8_ansi.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/whole_picture.h"
#include "screen/picture.h"
#include "support/temp_folder.h"
#include "text/cp437.h"

namespace tintrove {
namespace {

constexpr std::uint16_t kGreyOnBlack = 0x07;
constexpr std::uint16_t kYellowOnBlue = 0x1E;
constexpr std::uint16_t kBlackOnBlack = 0x00;
constexpr std::uint16_t kBlueOnBlack = 0x01;
constexpr std::uint16_t kGreyOnBlue = 0x17;
constexpr std::uint16_t kGreyOnDarkGrey = 0x87;

const std::string kEnd = "\x1b[0m\r\n";

// A row of cells, one per character of `text` (plain ASCII), all in
// `attribute`.
std::vector<Cell> Cells(const std::string& text, std::uint16_t attribute) {
  std::vector<Cell> cells;
  for (char c : text) cells.push_back(Cell{static_cast<char32_t>(c), attribute});
  return cells;
}

std::vector<Cell> Joined(std::vector<Cell> first, const std::vector<Cell>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

Picture PictureOf(int columns, const std::vector<std::vector<Cell>>& rows) {
  Picture picture(columns);
  for (const auto& row : rows) picture.AppendRow(row);
  return picture;
}

// The code points of UTF-8 text, decoded here on their own so that the
// exporter's encoding is checked against the standard, not against itself.
// Overlong forms, stray continuation bytes and a character cut short fail
// the test.
std::vector<char32_t> DecodeUtf8(const std::string& text) {
  std::vector<char32_t> decoded;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    EXPECT_NE(length, 0) << "a continuation byte at " << i;
    EXPECT_LE(i + length, text.size()) << "a character cut short at " << i;
    if (length == 0 || i + length > text.size()) return decoded;
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      EXPECT_EQ(next & 0xC0, 0x80) << "at " << i + k;
      c = (c << 6) | (next & 0x3F);
    }
    const char32_t shortest = length == 1 ? 0 : length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    EXPECT_GE(c, shortest) << "an overlong form at " << i;
    decoded.push_back(c);
    i += length;
  }
  return decoded;
}

TEST(Utf8Ansi, EveryRowEndsWithAResetBeforeCrLfTheLastOneToo) {
  const Picture picture = PictureOf(
      4, {Cells("AB", kGreyOnBlack), Cells("", kGreyOnBlack), Cells("CD", kYellowOnBlue)});
  EXPECT_EQ(Utf8AnsiText(picture),
            "\x1b[0;37;40mAB" + kEnd +  //
                kEnd +                  // an empty row: the reset alone before CR LF
                // The row's padding (blanks in grey on black) is trimmed.
                "\x1b[0;93;44mCD" + kEnd);
  EXPECT_EQ(Utf8AnsiText(Picture(80)), "");
}

TEST(Utf8Ansi, ColourSequenceOnlyWhereColoursChangeOrRowStarts) {
  // The console's own bits above the colours (0x0100 and up) are no colour
  // change: a terminal cannot show them.
  const std::vector<Cell> first =
      Joined(Joined(Cells("AB", kGreyOnBlack), Cells("C", kGreyOnBlack | 0x0100)),
             Joined(Cells("DE", kYellowOnBlue), Cells("F", kGreyOnBlack)));
  const Picture picture = PictureOf(6, {first, Cells("GH", kGreyOnBlack)});
  EXPECT_EQ(Utf8AnsiText(picture), "\x1b[0;37;40mABC\x1b[0;93;44mDE\x1b[0;37;40mF" + kEnd +
                                       // Same colours as the row above ended in: sent again,
                                       // since the reset came between.
                                       "\x1b[0;37;40mGH" + kEnd);
}

TEST(Utf8Ansi, EveryColourPairAsTwoColoursBrightRangesNotBold) {
  // ANSI's order of the eight: black, red, green, yellow, blue, magenta,
  // cyan, white; indexed here by the console's nibble (blue 1, green 2,
  // red 4).
  const int ansiOfConsole[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  std::vector<std::vector<Cell>> rows;
  for (int colours = 0; colours < 256; ++colours) {
    rows.push_back(Cells("X", static_cast<std::uint16_t>(colours)));
  }
  std::string expected;
  for (int colours = 0; colours < 256; ++colours) {
    const int foreground = colours & 0x0F;
    const int background = colours >> 4;
    const int fg = (foreground & 8 ? 90 : 30) + ansiOfConsole[foreground & 7];
    const int bg = (background & 8 ? 100 : 40) + ansiOfConsole[background & 7];
    expected += "\x1b[0;" + std::to_string(fg) + ";" + std::to_string(bg) + "mX" + kEnd;
  }
  const std::string text = Utf8AnsiText(PictureOf(1, rows));
  EXPECT_EQ(text, expected);
  // A few by name, the iCE backgrounds among them.
  const struct {
    std::uint16_t attribute;
    const char* sgr;
  } named[] = {
      {0x07, "\x1b[0;37;40m"},   // light grey on black
      {0x1E, "\x1b[0;93;44m"},   // yellow on blue
      {0x4C, "\x1b[0;91;41m"},   // bright red on red
      {0x80, "\x1b[0;30;100m"},  // black on dark grey
      {0x9F, "\x1b[0;97;104m"},  // white on bright blue
      {0xC1, "\x1b[0;34;101m"},  // blue on bright red
      {0xE6, "\x1b[0;33;103m"},  // brown on yellow
      {0xF8, "\x1b[0;90;107m"},  // dark grey on white
  };
  for (const auto& c : named) {
    SCOPED_TRACE(c.sgr + 1);
    EXPECT_EQ(Utf8AnsiText(PictureOf(1, {Cells("X", c.attribute)})),
              c.sgr + std::string("X") + kEnd);
  }
}

TEST(Utf8Ansi, TrailingBlanksOnBlackTrimmedWhateverForeground) {
  const char32_t nulGlyph = Cp437Glyph(0x00);
  const char32_t noBreakSpace = Cp437Glyph(0xFF);
  const struct {
    const char* what;
    std::vector<Cell> row;
    std::string expected;
  } cases[] = {
      {"spaces on black in any foreground",
       Joined(Cells("A", kGreyOnBlack), Joined(Cells(" ", kBlueOnBlack), Cells("  ", 0x0F))),
       "\x1b[0;37;40mA"},
      {"the glyphs of NUL and 0xFF on black",
       {Cell{U'A', kGreyOnBlack}, Cell{noBreakSpace, kGreyOnBlack}, Cell{nulGlyph, kBlueOnBlack},
        Cell{noBreakSpace, 0x0C}},
       "\x1b[0;37;40mA"},
      {"a blank on blue is kept", Joined(Cells("A", kGreyOnBlack), Cells(" ", kGreyOnBlue)),
       "\x1b[0;37;40mA\x1b[0;37;44m "},
      {"a blank on dark grey (an iCE background) is kept",
       Joined(Cells("A", kGreyOnBlack), Cells(" ", kGreyOnDarkGrey)),
       "\x1b[0;37;40mA\x1b[0;37;100m "},
      {"0xFF's glyph on blue is kept",
       {Cell{U'A', kGreyOnBlack}, Cell{noBreakSpace, kGreyOnBlue}},
       "\x1b[0;37;40mA\x1b[0;37;44m\u00A0"},
      {"blanks before a glyph are kept", Cells("A  B  ", kGreyOnBlack), "\x1b[0;37;40mA  B"},
      {"a glyph drawn black on black is no blank", Cells("A  #", kBlackOnBlack),
       "\x1b[0;30;40mA  #"},
      {"a row of nothing but blanks on black",
       {Cell{U' ', kGreyOnBlack}, Cell{nulGlyph, kBlueOnBlack}, Cell{noBreakSpace, kGreyOnBlack}},
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Utf8AnsiText(PictureOf(8, {c.row})), c.expected + kEnd);
  }
}

TEST(Utf8Ansi, EveryCodePage437GlyphIsItsUtf8) {
  // On blue, so that no blank is trimmed.
  std::vector<Cell> row;
  for (int byte = 0; byte < 256; ++byte) {
    row.push_back(Cell{Cp437Glyph(static_cast<std::uint8_t>(byte)), kGreyOnBlue});
  }
  const std::string text = Utf8AnsiText(PictureOf(256, {row}));
  const std::string sgr = "\x1b[0;37;44m";
  ASSERT_EQ(text.substr(0, sgr.size()), sgr);
  ASSERT_EQ(text.substr(text.size() - kEnd.size()), kEnd);
  const std::vector<char32_t> glyphs =
      DecodeUtf8(text.substr(sgr.size(), text.size() - sgr.size() - kEnd.size()));
  ASSERT_EQ(glyphs.size(), 256u);
  for (int byte = 0; byte < 256; ++byte) {
    EXPECT_EQ(glyphs[byte], kCp437Glyphs[byte]) << "byte " << byte;
  }
  // A few written out by hand: a smiley, the house, a shade, a box corner,
  // the no-break space.
  EXPECT_NE(text.find("\xE2\x98\xBA"), std::string::npos);  // U+263A, byte 0x01
  EXPECT_NE(text.find("\xE2\x8C\x82"), std::string::npos);  // U+2302, byte 0x7F
  EXPECT_NE(text.find("\xE2\x96\x91"), std::string::npos);  // U+2591, byte 0xB0
  EXPECT_NE(text.find("\xE2\x94\x8C"), std::string::npos);  // U+250C, byte 0xDA
  EXPECT_NE(text.find("\xC2\xA0"), std::string::npos);      // U+00A0, byte 0xFF
}

TEST(Utf8Ansi, AnyOtherGlyphACellHoldsIsWrittenAsItsUtf8) {
  // Echo text in UTF-8 may leave characters outside code page 437 in cells.
  const std::vector<Cell> row = {Cell{U'\u0416', kGreyOnBlack}, Cell{U'\u20AC', kGreyOnBlack},
                                 Cell{U'\U0001D400', kGreyOnBlack}};
  EXPECT_EQ(Utf8AnsiText(PictureOf(3, {row})),
            "\x1b[0;37;40m\xD0\x96\xE2\x82\xAC\xF0\x9D\x90\x80" + kEnd);
}

TEST(Utf8Ansi, ABigPictureComesInPiecesOfAbout64KiBThatJoinUp) {
  // 2,000 rows of 80 full blocks: three bytes each, about 500 KB.
  const std::vector<Cell> row(80, Cell{U'\u2588', kYellowOnBlue});
  Picture picture(80);
  for (int r = 0; r < 2000; ++r) picture.AppendRow(row);
  std::string rowText = "\x1b[0;93;44m";
  for (int c = 0; c < 80; ++c) rowText += "\xE2\x96\x88";
  rowText += kEnd;

  std::vector<std::string> pieces;
  WriteUtf8Ansi(picture, [&pieces](std::string_view piece) { pieces.emplace_back(piece); });
  ASSERT_GT(pieces.size(), 1u);
  std::string joined;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_LE(pieces[i].size(), kUtf8AnsiPieceBytes + 16);
    if (i + 1 < pieces.size()) {
      EXPECT_GE(pieces[i].size(), kUtf8AnsiPieceBytes - 16);
    }
    // A piece never ends inside a glyph: each one decodes on its own.
    DecodeUtf8(pieces[i]);
    joined += pieces[i];
  }
  std::string expected;
  for (int r = 0; r < 2000; ++r) expected += rowText;
  EXPECT_EQ(joined, expected);
}

// Drawn from art through the whole driver: the art's ANSI colours come back
// as the same ANSI colours (red and blue crossed twice), the bright ones in
// the bright range, and the rows of a canvas wider than the text trimmed.
TEST(Utf8Ansi, DrawnArtComesBackInItsOwnColours) {
  testing::TempFolder folder;
  const std::string path = folder.Write("art.ans",
                                        "\x1b[0;1;34;41mBlue\x1b[0;31;44m red\x1b[0m  \r\n"
                                        "\x1b[1;36mcyan\x1b[46m  \x1b[0m\r\n"
                                        "\r\n"
                                        "\xDA\xC4\xBF\x01\xFF\x00");
  const RunSettings settings;
  const auto picture = DrawWholePicture(path.c_str(), settings);
  ASSERT_TRUE(picture);
  EXPECT_EQ(Utf8AnsiText(*picture),
            "\x1b[0;94;41mBlue\x1b[0;31;44m red" + kEnd +    //
                "\x1b[0;96;40mcyan\x1b[0;96;46m  " + kEnd +  //
                kEnd +                                       //
                "\x1b[0;37;40m\u250C\u2500\u2510\u263A" + kEnd);
}

// Colours beyond the sixteen come out exact, 256-colour indexes too, as
// 38;2;r;g;b and 48;2;r;g;b; the other side of such a cell, and every
// cell of the sixteen, as before. A blank on an exact background is kept,
// though its nearest colour is black.
TEST(Utf8Ansi, ExactColoursComeOutAsRgb) {
  testing::TempFolder folder;
  const std::string path = folder.Write("art.ans",
                                        "\x1b[38;5;196mR\x1b[48;2;1;2;3mG\x1b[0mx"
                                        "\x1b[38;2;10;20;30;44m  \x1b[0m\r\n"
                                        "\x1b[48;2;1;2;3m \x1b[0m   \r\n");
  const RunSettings settings;
  const auto picture = DrawWholePicture(path.c_str(), settings);
  ASSERT_TRUE(picture);
  EXPECT_EQ(Utf8AnsiText(*picture),
            "\x1b[0;38;2;255;0;0;40mR\x1b[0;38;2;255;0;0;48;2;1;2;3mG\x1b[0;37;40mx"
            "\x1b[0;38;2;10;20;30;44m  " +
                kEnd + "\x1b[0;37;48;2;1;2;3m " + kEnd);
}

}  // namespace
}  // namespace tintrove
