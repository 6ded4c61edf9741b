// The walk over the inputs on the memory console: titles, screen clears,
// waits and their keys, the slideshow, echo mode and the code pages.
#include "app/show_inputs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/entry.h"
#include "bytes/sauce.h"
#include "console/console.h"
#include "console/memory_console.h"
#include "support/temp_folder.h"
#include "text/progress_marker.h"

namespace tintrove {
namespace {

using testing::TempFolder;

constexpr int kEsc = keycode::kEscape;
constexpr int kExt = keycode::kExtendedPrefix;
constexpr int kRight = 77;

std::string Trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The fields of a SAUCE record to build into a test file.
struct SauceFields {
  std::string title = "Title";
  std::string author = "Author";
  std::string group = "Group";
  std::uint16_t width = 80;
  std::uint8_t flags = 0;
  std::vector<std::string> comments;
};

// `text` cut or padded with `pad` to exactly `bytes`.
std::string Padded(const std::string& text, std::size_t bytes, char pad) {
  std::string field = text.substr(0, bytes);
  field.resize(bytes, pad);
  return field;
}

std::string LittleEndian(std::uint32_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

// The trailer as drawing programs write it: the comment block (when there
// are comments), then the 128-byte record of an ANSi file.
std::string SauceTrailer(const SauceFields& f) {
  std::string trailer;
  if (!f.comments.empty()) {
    trailer += "COMNT";
    for (const std::string& line : f.comments) trailer += Padded(line, 64, ' ');
  }
  trailer += "SAUCE00";
  trailer += Padded(f.title, 35, ' ');
  trailer += Padded(f.author, 20, ' ');
  trailer += Padded(f.group, 20, ' ');
  trailer += "20261213";
  trailer += LittleEndian(1234, 4);
  trailer += '\x01';  // character
  trailer += '\x01';  // ANSi
  trailer += LittleEndian(f.width, 2);
  trailer += LittleEndian(25, 2);
  trailer += LittleEndian(0, 4);
  trailer += static_cast<char>(f.comments.size());
  trailer += static_cast<char>(f.flags);
  trailer += Padded("IBM VGA", 22, '\0');
  return trailer;
}

// A picture as art is saved: the end-of-file mark, then the trailer.
std::string WithSauce(const std::string& picture, const SauceFields& fields = {}) {
  return picture + "\x1A" + SauceTrailer(fields);
}

class ShowInputsTest : public ::testing::Test {
 protected:
  void SetUp() override { console.emplace(80, 25, MemoryConsole::Installed); }

  int Walk(const std::string& argument) {
    argumentText = argument;
    settings.positionalArgs = {argumentText.c_str()};
    Renderer renderer(CurrentConsole(), settings);
    return ShowInputs(settings, renderer);
  }

  std::string Row(int row) const { return Trimmed(console->RowText(row)); }

  TempFolder temp;
  RunSettings settings;
  std::optional<MemoryConsole> console;
  std::string argumentText;
};

TEST_F(ShowInputsTest, TitleNamesTheFileWithItsGroupedSize) {
  temp.Write("logo.ans", std::string(1234, 'x'));
  settings.pauseAfter = 0;
  EXPECT_EQ(Walk(temp / "logo.ans"), 0);
  EXPECT_EQ(console->Title(), "File 1:  logo.ans  (1,234 bytes)");
}

TEST_F(ShowInputsTest, FolderShowsFilesByNameWithNumberedTitles) {
  temp.Write("pics/b.ans", "B");
  temp.Write("pics/A.ANS", "A");
  temp.Write("pics/notes.txt", "T");
  console->PushKeys({'x', 'y'});
  EXPECT_EQ(Walk(temp / "pics"), 0);
  EXPECT_EQ(console->KeysRead(), 2);
  EXPECT_EQ(console->Title(), "File 2:  b.ans  (1 bytes)");
  // Each file is drawn on a cleared screen.
  EXPECT_EQ(Row(1), "B");
  EXPECT_EQ(Row(2), "");
}

TEST_F(ShowInputsTest, EscapeAtAWaitEndsTheWalk) {
  temp.Write("pics/a.ans", "A");
  temp.Write("pics/b.ans", "B");
  temp.Write("pics/c.ans", "C");
  console->PushKeys({'x', kEsc, 'z'});
  EXPECT_EQ(Walk(temp / "pics"), 0);
  EXPECT_EQ(console->KeysRead(), 2);
  EXPECT_EQ(Row(1), "B");
}

// ".", "..", a folder and a FIFO among a pattern's matches are passed over
// without a wait, a slideshow's interval or a "/CRLF" line: only the
// pictures get them. (Windows has no FIFOs in folders: there the folder
// and the dot entries are what is skipped.)
TEST_F(ShowInputsTest, SkippedEntriesGetNoWaitAndNoLine) {
  temp.Write("pics/a.ans", "A");
  temp.Write("pics/b.ans", "B");
  temp.MakeFolder("pics/sub");
#if !defined(_WIN32)
  ASSERT_EQ(mkfifo((temp / "pics/f.ans").c_str(), 0644), 0);
#endif
  console->PushKeys({'1', '2', '3', '4'});
  EXPECT_EQ(Walk(temp / "pics/*"), 0);
  EXPECT_EQ(console->KeysRead(), 2);
  EXPECT_EQ(console->Title(), "File 2:  b.ans  (1 bytes)");

  console.emplace(80, 25, MemoryConsole::Installed);
  settings.slideshow = 1;
  settings.slideSeconds = 7;
  settings.crlfAfter = 1;
  settings.noClear = 1;
  EXPECT_EQ(Walk(temp / "pics/*"), 0);
  EXPECT_EQ(console->SleptMilliseconds(), 2 * 7000);
  EXPECT_EQ(Row(1), "A");
  EXPECT_EQ(Row(2), "B");
  EXPECT_EQ(console->CursorRow(), 3);
}

TEST_F(ShowInputsTest, NoPauseAndContinuousNeverWait) {
  temp.Write("pics/a.ans", "A");
  temp.Write("pics/b.ans", "B");
  for (int mode = 0; mode < 2; ++mode) {
    console.emplace(80, 25, MemoryConsole::Installed);
    console->PushKeys({kEsc});
    settings = RunSettings{};
    (mode == 0 ? settings.pauseAfter : settings.continuous) = mode == 0 ? 0 : 1;
    settings.slideshow = 1;  // "/NP" with "/slide" shows all without a wait
    EXPECT_EQ(Walk(temp / "pics"), 0);
    EXPECT_EQ(console->KeysRead(), 0);
    EXPECT_EQ(console->SleptMilliseconds(), 0);
    EXPECT_EQ(Row(1), "B");
  }
}

TEST_F(ShowInputsTest, SlideshowWaitsIntervalAndReadsWholeKey) {
  temp.Write("pics/a.ans", "A");
  temp.Write("pics/b.ans", "B");
  temp.Write("pics/c.ans", "C");
  settings.slideshow = 1;
  EXPECT_EQ(Walk(temp / "pics"), 0);
  EXPECT_EQ(console->SleptMilliseconds(), 3 * kSlideshowIntervalMs);

  // Right, and Home (224 71, whose second code is 'G'): each ends the
  // first interval only, its second code read with it; the other two run
  // out.
  for (const int second : {kRight, 71}) {
    console.emplace(80, 25, MemoryConsole::Installed);
    console->PushKeys({kExt, second});
    EXPECT_EQ(Walk(temp / "pics"), 0);
    EXPECT_EQ(console->KeysRead(), 2);
    EXPECT_GE(console->SleptMilliseconds(), 2 * kSlideshowIntervalMs);
    EXPECT_LT(console->SleptMilliseconds(), 3 * kSlideshowIntervalMs);
    EXPECT_EQ(Row(1), "C");
  }
}

TEST_F(ShowInputsTest, POrBackspaceGoesBackWithPicturesNumber) {
  temp.Write("pics/a.ans", "A");
  temp.Write("pics/b.ans", "B");
  temp.Write("pics/c.ans", "C");
  struct Case {
    std::initializer_list<int> keys;
    const char* row;
    const char* title;
  };
  const Case cases[] = {
      {{' ', 'p', kEsc}, "A", "File 1:  a.ans  (1 bytes)"},
      {{' ', ' ', keycode::kBackspace, 'p', ' ', kEsc}, "B", "File 2:  b.ans  (1 bytes)"},
      // Back and on again: the walk goes on after the last picture shown.
      {{' ', 'p', ' ', ' ', kEsc}, "C", "File 3:  c.ans  (1 bytes)"},
      // Nothing before the first: the pause stays.
      {{'p', 'p', kEsc}, "A", "File 1:  a.ans  (1 bytes)"},
  };
  for (const Case& c : cases) {
    console.emplace(80, 25, MemoryConsole::Installed);
    console->PushKeys(c.keys);
    EXPECT_EQ(Walk(temp / "pics"), 0);
    EXPECT_EQ(console->KeysRead(), static_cast<int>(c.keys.size()));
    EXPECT_EQ(Row(1), c.row);
    EXPECT_EQ(console->Title(), c.title);
  }
}

TEST_F(ShowInputsTest, QEndsTheWalkAsEscapeDoes) {
  temp.Write("pics/a.ans", "A");
  temp.Write("pics/b.ans", "B");
  console->PushKeys({'q'});
  EXPECT_EQ(Walk(temp / "pics"), 0);
  EXPECT_EQ(Row(1), "A");
  EXPECT_EQ(console->KeysRead(), 1);
}

TEST_F(ShowInputsTest, EscapeEndsTheSlideshow) {
  temp.Write("pics/a.ans", "A");
  temp.Write("pics/b.ans", "B");
  settings.slideshow = 1;
  console->PushKeys({kEsc});
  EXPECT_EQ(Walk(temp / "pics"), 0);
  EXPECT_EQ(Row(1), "A");
  EXPECT_LT(console->SleptMilliseconds(), kSlideshowIntervalMs);
}

TEST_F(ShowInputsTest, EmptyFileEndsTheWalkWithCodeThree) {
  temp.Write("pics/a.ans", "A");
  temp.Write("pics/b.ans", "");
  temp.Write("pics/c.ans", "C");
  settings.pauseAfter = 0;
  EXPECT_EQ(Walk(temp / "pics"), 3);
  EXPECT_EQ(console->Title(), "File 1:  a.ans  (1 bytes)");
  // Without a pause nothing ends the line of the file before the message.
  EXPECT_EQ(Row(1), "AError: File " + temp.Path() + "/pics/b.ans is empty");
  EXPECT_EQ(Row(2), "");
}

// A pack's folder: every art file by extension, PCBoard and Avatar drawn
// with their codes, a grid drawn from the screen's top row whatever the
// cursor (here over the PCBoard file's "A", the screen not cleared), the
// cursor left under it for what comes next.
TEST_F(ShowInputsTest, FolderWalksEveryArtFileGridsIncluded) {
  temp.Write("pack/a.PCB", "@X1FA");
  temp.Write("pack/b.xb", std::string("XBIN\x1a\x02\x00\x01\x00\x10\x00G\x1eH\x9e", 15));
  temp.Write("pack/c.avt", "\x19Z\x03");
  temp.Write("pack/FILE_ID.DIZ", "D");
  temp.Write("pack/notes.txt", "T");
  settings.pauseAfter = 0;
  settings.noClear = 1;
  EXPECT_EQ(Walk(temp / "pack"), 0);
  EXPECT_EQ(Row(1), "GH");
  EXPECT_EQ(console->CellAt(1, 1).attribute, 0x1E);
  // Blink mode: the blink bit is no bright background.
  EXPECT_EQ(console->CellAt(2, 1).attribute, 0x1E);
  EXPECT_EQ(Row(2), "ZZZD");
  EXPECT_EQ(console->Title(), "File 4:  FILE_ID.DIZ  (1 bytes)");
}

// A BIN wider and taller than the 80x25 screen: its top rows from the
// top, cropped at the screen's edge with nothing wrapped, the last row left
// for the pause.
TEST_F(ShowInputsTest, GridShowsFromItsTopRowCroppedNeverWrapped) {
  std::string bin;
  for (int row = 0; row < 40; ++row) {
    for (int column = 0; column < 100; ++column) {
      bin += static_cast<char>(column < 80 ? 'a' + row % 26 : 'X');
      bin += '\x1e';
    }
  }
  temp.Write("wide.bin", bin);
  settings.canvasColumns = 100;  // the BIN's width
  settings.pauseAfter = 0;
  EXPECT_EQ(Walk(temp / "wide.bin"), 0);
  for (int row = 1; row <= 24; ++row) {
    EXPECT_EQ(Row(row), std::string(80, static_cast<char>('a' + (row - 1) % 26))) << row;
  }
  EXPECT_EQ(Row(25), "");
  EXPECT_EQ(console->CellAt(80, 24).attribute, 0x1E);
}

TEST_F(ShowInputsTest, FolderWithoutArtMatchesNothing) {
  temp.Write("empty/notes.txt", "T");
  EXPECT_EQ(Walk(temp / "empty"), 2);
  EXPECT_EQ(Row(1), "Error: No files matching " + temp.Path() + "/empty/*");
}

TEST_F(ShowInputsTest, NoClearDrawsBelowWhatIsThere) {
  temp.Write("a.ans", "A");
  settings.pauseAfter = 0;
  settings.noClear = 1;
  Walk(temp / "a.ans");
  Walk(temp / "a.ans");
  EXPECT_EQ(Row(1), "AA");
}

TEST_F(ShowInputsTest, FileBytesAreCodePage437AndEchoTextIsUtf8) {
  temp.Write("a.ans", "\x01\xC3\xA9|");
  settings.pauseAfter = 0;
  settings.noClear = 1;
  Walk(temp / "a.ans");
  EXPECT_EQ(Row(1), "☺├⌐|");

  settings.echoMode = 1;
  settings.continuous = 1;
  Walk("\xC3\xA9$ESC[1mX");
  EXPECT_EQ(Row(1), "☺├⌐|éX");
  EXPECT_EQ(console->CellAt(6, 1).attribute, 0x0F);
  EXPECT_EQ(console->Title(), "File 1:    (0 bytes)");
}

TEST_F(ShowInputsTest, TitleAddsTheRecordsCredits) {
  SauceFields fields;
  fields.title = "After Forever";
  fields.author = "Lord Jazz";
  fields.group = "";
  const std::string file = WithSauce("x", fields);
  temp.Write("logo.ans", file);
  settings.pauseAfter = 0;
  EXPECT_EQ(Walk(temp / "logo.ans"), 0);
  EXPECT_EQ(console->Title(), "File 1:  logo.ans  (" + std::to_string(file.size()) +
                                  " bytes)  After Forever by Lord Jazz");
}

// The picture ends at the first 0x1A: neither the notes after it, nor the
// comments, nor the record are drawn, whatever of them the file has.
TEST_F(ShowInputsTest, NothingAfterTheEndOfFileMarkIsDrawn) {
  using namespace std::string_literals;
  SauceFields commented;
  commented.comments = {"COMMENT ONE", "COMMENT TWO"};
  const struct {
    const char* what;
    std::string file;
    std::vector<std::string> rows;
  } cases[] = {
      {"a record and comments", WithSauce("Hi\r\nthere", commented), {"Hi", "there"}},
      {"a record alone", WithSauce("Hi\r\nthere"), {"Hi", "there"}},
      {"a record with no mark before it", "Hi\r\nthere" + SauceTrailer({}), {"Hi", "there"}},
      {"notes after the mark and no record", "Hi\x1A\r\nNOTES"s, {"Hi"}},
      {"a second mark in the notes", WithSauce("Hi\x1Anotes\x1Amore"), {"Hi"}},
      {"a NUL in the picture", WithSauce("H\0i"s), {"H i"}},
      {"a mark as the first byte", WithSauce(""), {""}},
  };
  settings.pauseAfter = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    console.emplace(80, 25, MemoryConsole::Installed);
    temp.Write("art.ans", c.file);
    EXPECT_EQ(Walk(temp / "art.ans"), 0);
    for (int row = 1; row <= 25; ++row) {
      const std::size_t index = static_cast<std::size_t>(row - 1);
      EXPECT_EQ(Row(row), index < c.rows.size() ? c.rows[index] : "") << "row " << row;
    }
  }
}

// SGR 5 then a background colour: with iCE colours the background is
// bright (the attribute's 0x80), asked for by the switch or by the record.
TEST_F(ShowInputsTest, IceColoursFromSwitchOrRecordReachRenderer) {
  const std::string picture = "\x1b[5;44mX\x1b[0;5mY";
  SauceFields ice;
  ice.flags = kSauceFlagNonBlink;
  const struct {
    const char* what;
    std::string file;
    std::int32_t iceSwitch;
    int xAttribute;
    int yAttribute;
  } cases[] = {
      {"neither", picture, 0, 0x17, 0x07},
      {"a record without the flag", WithSauce(picture), 0, 0x17, 0x07},
      {"the record's flag", WithSauce(picture, ice), 0, 0x97, 0x87},
      {"the switch", picture, 1, 0x97, 0x87},
  };
  settings.pauseAfter = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    console.emplace(80, 25, MemoryConsole::Installed);
    settings.iceColours = c.iceSwitch;
    temp.Write("art.ans", c.file);
    EXPECT_EQ(Walk(temp / "art.ans"), 0);
    EXPECT_EQ(console->CellAt(1, 1).glyph, U'X');
    EXPECT_EQ(console->CellAt(1, 1).attribute & 0xFF, c.xAttribute);
    EXPECT_EQ(console->CellAt(2, 1).attribute & 0xFF, c.yAttribute);
  }
}

// The canvas a file is drawn on decides where its rows wrap: 80 columns,
// the record's width when wider and the window has room, the window when
// narrower, or what /COLS asks for.
TEST_F(ShowInputsTest, EachFileIsDrawnOnItsCanvas) {
  const std::string run(150, 'x');
  const struct {
    const char* what;
    int window;
    std::int32_t columnsAskedFor;
    std::optional<std::uint16_t> sauceWidth;
    int canvas;
  } cases[] = {
      {"no record in a wide window", 160, -1, std::nullopt, 80},
      {"a record of 132 that fits", 160, -1, 132, 132},
      {"a record of 132 that does not fit", 100, -1, 132, 80},
      {"a record of 40", 160, -1, 40, 80},
      {"a narrow window", 60, -1, 132, 60},
      {"/COLS 0", 140, 0, std::nullopt, 140},
      {"/COLS 100 over a record of 132", 160, 100, 132, 100},
      {"/COLS wider than the window", 120, 500, std::nullopt, 120},
  };
  settings.pauseAfter = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    console.emplace(c.window, 25, MemoryConsole::Installed);
    settings.canvasColumns = c.columnsAskedFor;
    SauceFields fields;
    if (c.sauceWidth) fields.width = *c.sauceWidth;
    temp.Write("art.ans", c.sauceWidth ? WithSauce(run, fields) : run);
    EXPECT_EQ(Walk(temp / "art.ans"), 0);
    EXPECT_EQ(console->Columns(), c.canvas);
    // The run in pieces as wide as the canvas, one a row.
    const auto width = static_cast<std::size_t>(c.canvas);
    for (int row = 1; row <= 4; ++row) {
      const std::size_t start = std::min(run.size(), (row - 1) * width);
      EXPECT_EQ(Row(row), run.substr(start, width)) << "row " << row;
    }
  }
}

TEST_F(ShowInputsTest, EchoUsesWholeWindowAfterANarrowCanvas) {
  console.emplace(120, 25, MemoryConsole::Installed);
  temp.Write("a.ans", "A");
  settings.pauseAfter = 0;
  Walk(temp / "a.ans");
  ASSERT_EQ(console->Columns(), 80);

  settings.echoMode = 1;
  settings.continuous = 1;
  Walk(std::string(100, 'e'));
  EXPECT_EQ(console->Columns(), 120);
  EXPECT_EQ(Row(1), "A" + std::string(100, 'e'));
  EXPECT_EQ(Row(2), "");
}

// "/INFO" prints every matched file's type and why, then its record or
// that there is none; it draws nothing and waits for nothing.
TEST_F(ShowInputsTest, InfoDescribesEveryFileInTheFolder) {
  SauceFields fields;
  fields.title = "Caf\x82";
  fields.comments = {"first \x01 note"};
  const std::string withRecord = WithSauce("PICTURE A", fields);
  temp.Write("pics/a.ans", withRecord);
  temp.Write("pics/b.ans", "PICTURE B");
  settings.infoMode = 1;
  SetOutputCodePage(OutputCodePage::Utf8);  // as the program starts
  console->PushKeys({kEsc, kEsc});
  EXPECT_EQ(Walk(temp / "pics"), 0);
  EXPECT_EQ(console->KeysRead(), 0);
  const std::vector<std::string> expected = {
      "File 1:  a.ans  (" + std::to_string(withRecord.size()) + " bytes)",
      "Type: ANSI (its SAUCE data and file type)",
      "Title: Café",
      "Author: Author",
      "Group: Group",
      "Date: 20261213",
      "Type: Character, ANSi",
      "Width: 80",
      "Lines: 25",
      "Flags: 0x00 (iCE colours: no, letter spacing: legacy, aspect: legacy)",
      "Font: IBM VGA",
      "File size: 1234",
      "Comment: first ☺ note",
      "",
      "File 2:  b.ans  (9 bytes)",
      "Type: ANSI (its .ans extension)",
      "No SAUCE record",
      "",
      "",
  };
  for (std::size_t row = 0; row < expected.size(); ++row) {
    EXPECT_EQ(Row(static_cast<int>(row) + 1), expected[row]) << "row " << row + 1;
  }
}

// As in the messages, a control character in a file's name is shown as its
// glyph in the "/INFO" header: a CR or a BS must not move the cursor back
// over "File 1:", nor a BEL ring.
TEST_F(ShowInputsTest, InfoShowsControlCharactersOfANameAsGlyphs) {
  temp.Write("pics/a\rb\a\bc.ans", "X");
  settings.infoMode = 1;
  SetOutputCodePage(OutputCodePage::Utf8);
  EXPECT_EQ(Walk(temp / "pics"), 0);
  EXPECT_EQ(Row(1), "File 1:  a♪b•◘c.ans  (1 bytes)");
  EXPECT_EQ(Row(2), "Type: ANSI (its .ans extension)");
  EXPECT_EQ(Row(3), "No SAUCE record");
  EXPECT_EQ(console->BellCount(), 0);
}

// "/BAUD": the title says the rate while an input plays ("/TRACE" keeps the
// title its own); '+' steps it and the next input plays at the new rate;
// Space draws the rest at once; 'q' ends the walk.
TEST_F(ShowInputsTest, BaudPlaysEachInputWithTheRateInTheTitle) {
  temp.Write("pics/a.ans", std::string(3000, 'a'));
  temp.Write("pics/b.ans", "bb");
  settings.baud = 9600;
  settings.pauseAfter = 0;
  // Typed before the walk: read at the first frame of a.ans, which would
  // take over 3 s at 9,600 bits a second and is drawn at once instead.
  console->PushPendingKeys({'+', ' '});
  EXPECT_EQ(Walk(temp / "pics"), 0);
  EXPECT_EQ(console->KeysRead(), 2);
  EXPECT_EQ(console->Title(), "File 2:  b.ans  (2 bytes)  14400 bps");
  EXPECT_EQ(Row(1), "bb");

  settings.baud = 0;
  EXPECT_EQ(Walk(temp / "pics/b.ans"), 0);
  EXPECT_EQ(console->Title(), "File 1:  b.ans  (2 bytes)");
}

TEST_F(ShowInputsTest, SpaceDrawsThePlayingInputQEndsTheWalk) {
  std::string picture;
  for (int row = 0; row < 20; ++row) picture += "\x1b[1;3" + std::to_string(row % 8) + "mrow\r\n";
  temp.Write("pics/a.ans", picture);
  temp.Write("pics/b.ans", "b");
  settings.baud = 300;
  console->PushPendingKeys({' '});
  console->PushKeys({'x'});  // at the pause
  EXPECT_EQ(Walk(temp / "pics/a.ans"), 0);
  EXPECT_EQ(Row(20), "row");
  EXPECT_EQ(console->CellAt(1, 20).attribute, 0x0E);  // row 20: bright yellow

  // 'q' as the first frame is due: nothing drawn, no pause, no b.ans.
  settings.pauseAfter = 1;
  console->PushPendingKeys({'q', 'x'});
  const int keysBefore = console->KeysRead();
  EXPECT_EQ(Walk(temp / "pics"), 0);
  EXPECT_EQ(console->KeysRead(), keysBefore + 1);
  EXPECT_EQ(Row(1), "");
  EXPECT_EQ(console->Title(),
            "File 1:  a.ans  (" + std::to_string(picture.size()) + " bytes)  300 bps");

  settings.traceTitle = 1;
  settings.pauseAfter = 0;
  console->PushPendingKeys({' '});
  EXPECT_EQ(Walk(temp / "pics/a.ans"), 0);
  EXPECT_EQ(console->Title().find("bps"), std::string::npos) << console->Title();
}

// A record that marks an animation gets a hint in "/INFO".
TEST_F(ShowInputsTest, InfoHintsAtBaudForAnAnimation) {
  std::string file = WithSauce("frames");
  file[file.size() - 128 + 95] = static_cast<char>(kSauceFileAnsiMation);
  temp.Write("anim.ans", file);
  temp.Write("still.ans", WithSauce("still"));
  settings.infoMode = 1;
  SetOutputCodePage(OutputCodePage::Utf8);
  EXPECT_EQ(Walk(temp / "anim.ans"), 0);
  EXPECT_EQ(Row(2), "Type: ANSI (its SAUCE data and file type)");
  EXPECT_EQ(Row(3), "animation: try /BAUD 9600");
  EXPECT_EQ(Row(4), "Title: Title");
  console.emplace(80, 25, MemoryConsole::Installed);
  SetOutputCodePage(OutputCodePage::Utf8);
  EXPECT_EQ(Walk(temp / "still.ans"), 0);
  EXPECT_EQ(Row(3), "Title: Title");
}

// "/INFO" says how many pairs of colours beyond the sixteen a picture
// holds, and when some were past the bound and show the nearest of the
// sixteen; a picture of the sixteen alone gets no such line.
TEST_F(ShowInputsTest, InfoCountsTheColoursBeyondTheSixteen) {
  temp.Write("pics/a.ans", "\x1b[38;5;200mab\x1b[48;2;1;2;3mc\x1b[38;5;200;48;2;1;2;3md\x1b[0m");
  std::string many;
  for (int i = 0; i < 65540; ++i) {
    many += "\x1b[38;2;" + std::to_string(i >> 8) + ";" + std::to_string(i & 0xFF) + ";9mx";
  }
  temp.Write("pics/b.ans", many);
  temp.Write("pics/c.ans", "\x1b[1;33;44mplain\x1b[38;5;3mstill the sixteen");
  settings.infoMode = 1;
  SetOutputCodePage(OutputCodePage::Utf8);
  EXPECT_EQ(Walk(temp / "pics"), 0);
  EXPECT_EQ(Row(2), "Type: ANSI (its .ans extension)");
  EXPECT_EQ(Row(3), "Colours beyond the sixteen: 2 pairs");
  EXPECT_EQ(Row(4), "No SAUCE record");
  EXPECT_EQ(Row(8), "Colours beyond the sixteen: 65,535 pairs");
  EXPECT_EQ(Row(9), "More than 65,535 pairs: the cells past them show the nearest of the sixteen");
  EXPECT_EQ(Row(10), "No SAUCE record");
  EXPECT_EQ(Row(14), "No SAUCE record");
}

TEST(MakeEchoText, ReplacesTheThreeMacrosInOrder) {
  struct EchoCase {
    const char* argument;
    const char* text;
  };
  const EchoCase cases[] = {
      {"$ESC[1m", "\x1b[1m"},
      {"a\\r\\nb", "a\r\nb"},
      {"$esc $Esc", "$esc $Esc"},
      {"$$ESCESC",
       "$\x1b"
       "ESC"},
      {"\\\\n", "\\\n"},
      {"", ""},
  };
  for (const EchoCase& c : cases) {
    char* text = MakeEchoText(c.argument);
    EXPECT_STREQ(text, c.text) << c.argument;
    std::free(text);
  }
}

TEST(RunInsideCatchAll, ReportsProgressMarkerAndGivesCodeFive) {
  MemoryConsole console(80, 25, MemoryConsole::Installed);
  const int code = RunInsideCatchAll([]() -> int {
    SetProgressMarker(816);
    throw std::runtime_error("render failed");
  });
  EXPECT_EQ(code, 5);
  EXPECT_EQ(Trimmed(console.RowText(1)), "tintrove: Caught exception after line 816");
  EXPECT_EQ(RunInsideCatchAll([] { return 2; }), 2);
}

}  // namespace
}  // namespace tintrove
