#include "config/ini.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "support/temp_folder.h"

namespace tintrove {
namespace {

using namespace std::string_literals;
using testing::TempFolder;

const std::string kSyntaxFile =
    std::string(TINTROVE_SOURCE_DIR) + "/tests/config/fixtures/syntax.ini";

std::string OrNull(const char* text) { return text == nullptr ? "(null)" : text; }

// The key-line syntax, the value cuts and the section rules, one row per
// key of the fixture.
TEST(ReadIniValueTest, FileSyntax) {
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  };
  const Case cases[] = {
      {"Config", "ANSI", "yes"},
      {"config", "ansi", "yes"},  // section and key ignore case
      {"Config", "Width", "80"},
      {"Config", "Pace", "80"},
      {"Config", "Fix", ""},
      {"Config", "Quoted", "\"no\""},
      {"Config", "Empty", ""},
      {"Config", "Indented", "yes"},   // leading blanks before the key go
      {"Config", "Tabbed", "(null)"},  // a leading tab does not
      {"Config", "Spaced", "yes"},     // blanks around the '=' do not count
      {"Config", "Lead", "yes"},
      {"Config", "Inner", "a b"},
      {"Config", "TabbedValue", "x y"},
      {"Config", "Twice", "first"},        // the first key line wins
      {"Config", "Commented", "(null)"},   // a line that begins with ';'
      {"Config", "AfterIndented", "yes"},  // an indented header is no header
      {"Config", "Before", "(null)"},      // keys before any header never match
      {"Config", "Colour", "(null)"},      // the next section ends the search
      {"Config", "Late", "(null)"},        // a later section of the same name is never reached
      {"Next", "Colour", "2"},
      {"Next", "ANSI", "(null)"},
      {"Other", "AfterIndented", "(null)"},
      {"Missing", "ANSI", "(null)"},
      {"Config", "NoSuchKey", "(null)"},
      {"Config", "ANS", "(null)"},
      {"Config", "ANSIX", "(null)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key);
    EXPECT_EQ(OrNull(ReadIniValue(kSyntaxFile.c_str(), c.section, c.key)), c.expected);
  }
}

TEST(ReadIniValueTest, UnusableArgumentsAndFiles) {
  TempFolder folder;
  const std::string missing = folder / "missing.ini";
  EXPECT_EQ(ReadIniValue(nullptr, "Config", "ANSI"), nullptr);
  EXPECT_EQ(ReadIniValue("", "Config", "ANSI"), nullptr);
  EXPECT_EQ(ReadIniValue(kSyntaxFile.c_str(), nullptr, "ANSI"), nullptr);
  EXPECT_EQ(ReadIniValue(kSyntaxFile.c_str(), "", "ANSI"), nullptr);
  EXPECT_EQ(ReadIniValue(kSyntaxFile.c_str(), "Config", nullptr), nullptr);
  EXPECT_EQ(ReadIniValue(kSyntaxFile.c_str(), "Config", ""), nullptr);
  EXPECT_EQ(ReadIniValue(missing.c_str(), "Config", "ANSI"), nullptr);
}

// A folder in the file's place opens but cannot be read: the scan must end
// (the ctest timeout bounds a hang) and the key counts as missing.
TEST(ReadIniValueTest, FolderInPlaceOfTheFileIsMissing) {
  TempFolder folder;
  const std::string ini = folder / "tintrove.ini";
  ASSERT_TRUE(std::filesystem::create_directory(ini));
  EXPECT_EQ(ReadIniValue(ini.c_str(), "Config", "ANSI"), nullptr);
  std::int32_t out = 7;
  EXPECT_EQ(ReadIniBool(ini.c_str(), "Config", "ANSI", &out), 0);
  EXPECT_EQ(out, 0);
}

// Without read permission the file is missing at once; root reads anyway.
TEST(ReadIniValueTest, UnreadableFileIsMissingAtOnce) {
  TempFolder folder;
  const std::string ini = folder.Write("tintrove.ini", "[Config]\nANSI=yes\n");
  ASSERT_EQ(chmod(ini.c_str(), 0), 0);
  const bool readable = access(ini.c_str(), R_OK) == 0;
  EXPECT_EQ(OrNull(ReadIniValue(ini.c_str(), "Config", "ANSI")), readable ? "yes" : "(null)");
}

// Files whose bytes matter: line ends, a last line without one, and lines
// longer than one read.
TEST(ReadIniValueTest, LineEndsAndLongLines) {
  struct Case {
    std::string content;
    const char* key;
    std::string expected;
  };
  const std::string longValue(300, 'v');
  const Case cases[] = {
      {"[ config ]\r\nANSI=yes\r\nWidth=80\r\n", "Width", "80"},
      {"[\tConfig\t]\r\nANSI=yes  \r\n", "ANSI", "yes"},
      {"[Config]\r\nWidth=80 ;c \r\n", "Width", "80"},
      {"[Config]\nLast=tail", "Last", "tail"},
      {"[Config]\r\nLast=tail\r", "Last", "tail"},
      {"\n\n[Config]\n\n\nANSI=1\n", "ANSI", "1"},
      {"[Config]\nLong=" + longValue + "\n", "Long", longValue.substr(0, 250)},
      // The rest of an over-long line is examined as a line of its own.
      {"[Config]\n" + std::string(255, 'x') + "Hidden=1\n", "Hidden", "1"},
      {"[]\nANSI=1\n", "ANSI", "(null)"},
      {"[C]\n[Config]\nANSI=1\n", "ANSI", "1"},
      // A NUL ends what is seen of its line, not the file.
      {"[Config]\nANSI=1\0\nWidth=9\n"s, "Width", "9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    TempFolder folder;
    const std::string ini = folder.Write("t.ini", c.content);
    EXPECT_EQ(OrNull(ReadIniValue(ini.c_str(), "Config", c.key)), c.expected);
  }
}

TEST(ReadIniBoolTest, YesNoAndOtherWords) {
  struct Case {
    const char* key;
    int result;
    std::int32_t out;
  };
  const Case cases[] = {
      {"ANSI", 1, 1}, {"Upper", 1, 1},   {"True", 1, 1},   {"One", 1, 1},    {"Lead", 1, 1},
      {"On", 1, 1},   {"Off", 1, 0},     {"Spaced", 1, 1}, {"Quoted", 1, 0}, {"Semi", 1, 0},
      {"Zero", 1, 0}, {"False", 1, 0},   {"Maybe", -1, 0}, {"Width", -1, 0}, {"Empty", 0, 0},
      {"Fix", 0, 0},  {"Missing", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    std::int32_t out = 7;
    EXPECT_EQ(ReadIniBool(kSyntaxFile.c_str(), "Config", c.key, &out), c.result);
    EXPECT_EQ(out, c.out);
  }
  std::int32_t out = 7;
  EXPECT_EQ(ReadIniBool(nullptr, "Config", "ANSI", &out), 0);
  EXPECT_EQ(out, 0);
  EXPECT_EQ(ReadIniBool(kSyntaxFile.c_str(), "Config", "ANSI", nullptr), 1);
}

TEST(ReadIniStringTest, CopiesTheValueOrEmpties) {
  struct Case {
    const char* key;
    std::int16_t result;
    const char* expected;
  };
  const Case cases[] = {
      {"Quoted", 1, "\"no\""}, {"Width", 1, "80"}, {"Empty", 1, ""},
      {"Lead", 1, "yes"},      {"Missing", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    char destination[257];
    std::memset(destination, '#', sizeof destination);
    EXPECT_EQ(ReadIniString(destination, kSyntaxFile.c_str(), "Config", c.key), c.result);
    EXPECT_STREQ(destination, c.expected);
  }
  EXPECT_EQ(ReadIniString(nullptr, kSyntaxFile.c_str(), "Config", "ANSI"), 0);
}

// The line a value stands on, counted through CR LF ends and over-long
// lines read in pieces.
TEST(FindIniEntryInTest, ValueAndItsLine) {
  const std::string text = "; top\r\n[Config]\r\n" + std::string(300, 'x') + "\nWidth = 80 \r\n";
  const std::optional<IniEntry> width = FindIniEntryIn(text, "Config", "Width");
  ASSERT_TRUE(width.has_value());
  EXPECT_EQ(width->value, "80");
  EXPECT_EQ(width->line, 4);
  EXPECT_FALSE(FindIniEntryIn(text, "Config", "Pause").has_value());
}

TEST(ReadIniValueTest, NextCallOverwritesTheSharedValue) {
  const char* first = ReadIniValue(kSyntaxFile.c_str(), "Config", "ANSI");
  ASSERT_NE(first, nullptr);
  const char* second = ReadIniValue(kSyntaxFile.c_str(), "Config", "Width");
  EXPECT_EQ(first, second);
  EXPECT_STREQ(first, "80");
}

}  // namespace
}  // namespace tintrove
