// What the driver makes of a file's SAUCE record: the canvas it is drawn
// on, the credits in the title and the description "/INFO" prints.
#include "app/art_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tintrove {
namespace {

SauceRecord Ansi(std::uint16_t width) {
  SauceRecord record;
  record.dataType = kSauceDataCharacter;
  record.fileType = kSauceFileAnsi;
  record.width = width;
  return record;
}

struct CanvasCase {
  const char* what;
  std::int32_t columnsAskedFor;  // /COLS or Cols; -1 when not given
  std::optional<SauceRecord> record;
  int window;
  int canvas;
};

TEST(ChooseCanvasWidth, EightyUnlessFileOrUserSaysOtherwise) {
  SauceRecord rip = Ansi(640);
  rip.fileType = kSauceFileRip;  // its width is in pixels
  const CanvasCase cases[] = {
      {"no record, classic window", -1, std::nullopt, 80, 80},
      {"no record, wide window", -1, std::nullopt, 200, 80},
      {"no record, narrow window", -1, std::nullopt, 60, 60},
      {"SAUCE 40 does not narrow the canvas", -1, Ansi(40), 132, 80},
      {"SAUCE 40 in a narrow window", -1, Ansi(40), 60, 60},
      {"SAUCE 80", -1, Ansi(80), 132, 80},
      {"SAUCE 0 means 80", -1, Ansi(0), 132, 80},
      {"SAUCE 132 in a wider window", -1, Ansi(132), 200, 132},
      {"SAUCE 132 in a window just as wide", -1, Ansi(132), 132, 132},
      {"SAUCE 132 in a window one column short", -1, Ansi(132), 131, 80},
      {"SAUCE 132 in a narrow window", -1, Ansi(132), 60, 60},
      {"SAUCE 8272 is junk", -1, Ansi(8272), 9000, 80},
      {"a RIP width is no column count", -1, rip, 1000, 80},
      {"/COLS 0 is the whole window", 0, std::nullopt, 132, 132},
      {"/COLS 0 over a SAUCE width", 0, Ansi(100), 132, 132},
      {"/COLS N", 100, std::nullopt, 132, 100},
      {"/COLS N narrower than 80", 40, Ansi(132), 200, 40},
      {"/COLS N over a SAUCE width", 100, Ansi(132), 200, 100},
      {"/COLS N as wide as the window", 132, std::nullopt, 132, 132},
      {"/COLS N wider than the window", 200, std::nullopt, 132, 132},
  };
  for (const CanvasCase& c : cases) {
    RunSettings settings;
    settings.canvasColumns = c.columnsAskedFor;
    EXPECT_EQ(ChooseCanvasWidth(settings, c.record, c.window), c.canvas) << c.what;
  }
}

TEST(WantsIceColours, FromTheSwitchOrTheRecordsNonBlinkFlag) {
  SauceRecord ice = Ansi(80);
  ice.flags = kSauceFlagNonBlink | 0x04;  // with a letter-spacing bit beside it
  SauceRecord blink = Ansi(80);
  blink.flags = 0x04;
  SauceRecord binaryText = ice;
  binaryText.dataType = kSauceDataBinaryText;
  const struct {
    const char* what;
    std::int32_t iceSwitch;
    std::optional<SauceRecord> record;
    bool wanted;
  } cases[] = {
      {"neither", 0, std::nullopt, false},
      {"the switch", 1, std::nullopt, true},
      {"the flag", 0, ice, true},
      {"a record without the flag", 0, blink, false},
      {"the switch over a record without the flag", 1, blink, true},
      {"the flag of a binary-text record (BIN)", 0, binaryText, true},
  };
  for (const auto& c : cases) {
    RunSettings settings;
    settings.iceColours = c.iceSwitch;
    EXPECT_EQ(WantsIceColours(settings, c.record), c.wanted) << c.what;
  }
}

SauceRecord Credited(std::string title, std::string author, std::string group) {
  SauceRecord record = Ansi(80);
  record.title = std::move(title);
  record.author = std::move(author);
  record.group = std::move(group);
  return record;
}

TEST(CreditsOf, TitleByAuthorOfGroupWithBlankPartsLeftOut) {
  const struct {
    const char* what;
    std::optional<SauceRecord> record;
    std::string credits;
  } cases[] = {
      {"no record", std::nullopt, ""},
      {"all parts", Credited("After Forever", "Lord Jazz", "ACiD"),
       "After Forever by Lord Jazz of ACiD"},
      {"blank title", Credited("", "Lord Jazz", "ACiD"), "by Lord Jazz of ACiD"},
      {"title of spaces", Credited("   ", "Lord Jazz", "ACiD"), "by Lord Jazz of ACiD"},
      {"blank author", Credited("After Forever", "", "ACiD"), "After Forever of ACiD"},
      {"blank group", Credited("After Forever", "Lord Jazz", ""), "After Forever by Lord Jazz"},
      {"group alone", Credited("", "", "ACiD"), "of ACiD"},
      {"all blank", Credited("", "  ", ""), ""},
      {"control bytes dropped", Credited("Aft\x1b[2Jer\a", "Lo\rrd\x7f", "\x01\x02"),
       "Aft[2Jer by Lord"},
      {"code page 437 translated", Credited("Caf\x82 \xB0\xB1\xB2\xDB", "\x8E", "\xE1"),
       "Café ░▒▓█ by Ä of ß"},
  };
  for (const auto& c : cases) EXPECT_EQ(CreditsOf(c.record), c.credits) << c.what;
}

TEST(DescribeSauce, EveryFieldOnItsOwnLineThenTheComments) {
  SauceRecord record = Credited("Sixteen \x01 colours", "Artist", "Group \x8F");
  record.date = "19961001";
  record.declaredFileSize = 5120;
  record.width = 132;
  record.lines = 50;
  record.flags = 0x11;
  record.fontName = "IBM VGA50";
  record.declaredComments = 2;
  record.comments = {"First line \x10", "  second"};
  EXPECT_EQ(DescribeSauce(record),
            "Title: Sixteen ☺ colours\n"
            "Author: Artist\n"
            "Group: Group Å\n"
            "Date: 19961001\n"
            "Type: Character, ANSi\n"
            "Width: 132\n"
            "Lines: 50\n"
            "Flags: 0x11 (iCE colours: yes, letter spacing: legacy, aspect: square)\n"
            "Font: IBM VGA50\n"
            "File size: 5120\n"
            "Comment: First line ►\n"
            "Comment:   second\n");
}

TEST(DescribeSauce, TypesAndFlagsAsNamed) {
  const struct {
    std::uint8_t dataType;
    std::uint8_t fileType;
    std::uint8_t flags;
    const char* typeLine;
    const char* flagsLine;
  } cases[] = {
      {kSauceDataCharacter, kSauceFileAscii, 0x00, "Type: Character, ASCII\n",
       "Flags: 0x00 (iCE colours: no, letter spacing: legacy, aspect: legacy)\n"},
      {kSauceDataCharacter, kSauceFileAnsiMation, 0x01, "Type: Character, ANSiMation\n",
       "Flags: 0x01 (iCE colours: yes, letter spacing: legacy, aspect: legacy)\n"},
      // Bits 1-2 the letter spacing, bits 3-4 the aspect ratio.
      {kSauceDataCharacter, kSauceFileAnsi, 0x0A, "Type: Character, ANSi\n",
       "Flags: 0x0A (iCE colours: no, letter spacing: 8 dots, aspect: stretch)\n"},
      {kSauceDataCharacter, kSauceFileAnsi, 0x15, "Type: Character, ANSi\n",
       "Flags: 0x15 (iCE colours: yes, letter spacing: 9 dots, aspect: square)\n"},
      {kSauceDataCharacter, kSauceFileAscii, 0x1E, "Type: Character, ASCII\n",
       "Flags: 0x1E (iCE colours: no, letter spacing: invalid, aspect: invalid)\n"},
      // The flags mean iCE colours for ASCII, ANSi, ANSiMation and binary
      // text only.
      {kSauceDataCharacter, kSauceFileTundraDraw, 0x0B, "Type: Character, TundraDraw\n",
       "Flags: 0x0B (iCE colours: no)\n"},
      {kSauceDataCharacter, 200, 0x00, "Type: Character, Unknown\n",
       "Flags: 0x00 (iCE colours: no)\n"},
      {kSauceDataBinaryText, 10, 0x01, "Type: Binary text\n",
       "Flags: 0x01 (iCE colours: yes, letter spacing: legacy, aspect: legacy)\n"},
      {0, 0, 0xFF, "Type: None\n", "Flags: 0xFF (iCE colours: no)\n"},
      {99, 1, 0x00, "Type: Unknown\n", "Flags: 0x00 (iCE colours: no)\n"},
  };
  for (const auto& c : cases) {
    SauceRecord record;
    record.dataType = c.dataType;
    record.fileType = c.fileType;
    record.flags = c.flags;
    const std::string text = DescribeSauce(record);
    SCOPED_TRACE(text);
    EXPECT_NE(text.find(c.typeLine), std::string::npos);
    EXPECT_NE(text.find(c.flagsLine), std::string::npos);
    EXPECT_EQ(text.find("Comment"), std::string::npos);
  }
}

TEST(DescribeSauce, NoRecord) { EXPECT_EQ(DescribeSauce(std::nullopt), "No SAUCE record\n"); }

}  // namespace
}  // namespace tintrove
