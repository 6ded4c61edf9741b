// The walk over the inputs on the memory console: titles, screen clears,
// waits and their keys, the slideshow, echo mode and the code pages.
#include "app/show_inputs.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "app/entry.h"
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

class ShowInputsTest : public ::testing::Test {
 protected:
  void SetUp() override { console.emplace(80, 25); }

  int Walk(const std::string& argument) {
    argumentText = argument;
    settings.positionalArgs[0] = argumentText.c_str();
    settings.positionalCount = 1;
    Renderer renderer(settings);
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

TEST_F(ShowInputsTest, FolderShowsEveryFileInNameOrderWithNumberedTitles) {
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

TEST_F(ShowInputsTest, SkippedEntriesStillGetTheirWait) {
  temp.Write("pics/a.ans", "A");
  temp.MakeFolder("pics/sub");
  // ".", "..", a.ans and sub: four waits, one input.
  console->PushKeys({'1', '2', '3', '4'});
  EXPECT_EQ(Walk(temp / "pics/*"), 0);
  EXPECT_EQ(console->KeysRead(), 4);
  EXPECT_EQ(console->Title(), "File 1:  a.ans  (1 bytes)");
}

TEST_F(ShowInputsTest, NoPauseAndContinuousNeverWait) {
  temp.Write("pics/a.ans", "A");
  temp.Write("pics/b.ans", "B");
  for (int mode = 0; mode < 2; ++mode) {
    console.emplace(80, 25);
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

TEST_F(ShowInputsTest, SlideshowWaitsItsIntervalAndAnArrowCutsTwoShort) {
  temp.Write("pics/a.ans", "A");
  temp.Write("pics/b.ans", "B");
  temp.Write("pics/c.ans", "C");
  settings.slideshow = 1;
  EXPECT_EQ(Walk(temp / "pics"), 0);
  EXPECT_EQ(console->SleptMilliseconds(), 3 * kSlideshowIntervalMs);

  console.emplace(80, 25);
  console->PushKeys({kExt, kRight});
  EXPECT_EQ(Walk(temp / "pics"), 0);
  // The arrow ends the first interval; its second code, still pending, ends
  // the second at once; the third runs out.
  EXPECT_EQ(console->KeysRead(), 2);
  EXPECT_LT(console->SleptMilliseconds(), 2 * kSlideshowIntervalMs);
  EXPECT_GE(console->SleptMilliseconds(), kSlideshowIntervalMs);
  EXPECT_EQ(Row(1), "C");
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

TEST(RunInsideCatchAll, ReportsTheProgressMarkerAndGivesCodeFive) {
  MemoryConsole console(80, 25);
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
