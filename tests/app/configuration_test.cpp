/*
 * Tests ReadConfiguration, which applies the [Config] section of an ini file to a RunSettings, and
 * ConfigurationFilePath, which chooses where that file is looked for. Configure writes a temporary
 * file, reads it into default settings and then runs ScanCommandLine over the same settings, so
 * the tests show which source wins for each key. Problem lines for values that are not understood
 * are collected through an optional vector and compared word for word. EnvironmentGuard sets and
 * later restores HOME and XDG_CONFIG_HOME around the path lookups.
 */
#include "app/configuration.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/argv_builder.h"
#include "app/command_line.h"
#include "support/temp_folder.h"

namespace tintrove {
namespace {

using testing::ArgvBuilder;
using testing::ReplaceAll;
using testing::TempFolder;

// The settings after a configuration file with the given body and then the
// given switches.
RunSettings Configure(const std::string& iniBody, std::vector<std::string> switches = {}) {
  const TempFolder temp;
  // The section header is added here, so each case body only lists keys.
  const std::string path = temp.Write("tintrove.ini", "[Config]\n" + iniBody);
  RunSettings settings;
  // The file is read before the switches are scanned; that order lets a switch override or add to
  // what the file set.
  ReadConfiguration(settings, path.c_str());
  // Putting "art.ans" first gives every scan an input besides the switches under test.
  switches.insert(switches.begin(), "art.ans");
  ArgvBuilder args(std::move(switches));
  // The outcome is ignored. A refused switch value such as "/COLS x" still leaves the file's value
  // in place (132).
  ScanCommandLine(args.argc(), args.argv(), settings);
  return settings;
}

// One case: the ini body, the switches scanned after it, and a predicate over the final settings.
struct KeyCase {
  const char* ini;
  std::vector<std::string> switches;
  std::function<bool(const RunSettings&)> holds;
};

TEST(ReadConfiguration, EachKeyFromTheFile) {
  // Yes/no keys also accept on/off/true in any case, and spaces around '=' are allowed. An unknown
  // word such as "maybe" leaves the default (ANSI stays 1).
  const KeyCase cases[] = {
      {"ANSI=no\n", {}, [](const RunSettings& s) { return s.processAnsi == 0; }},
      {"ANSI=maybe\n", {}, [](const RunSettings& s) { return s.processAnsi == 1; }},
      {"ANSI = off\n", {}, [](const RunSettings& s) { return s.processAnsi == 0; }},
      {"Pause = no\n", {}, [](const RunSettings& s) { return s.pauseAfter == 0; }},
      {"Pause=on\n", {}, [](const RunSettings& s) { return s.pauseAfter == 1; }},
      {"Pause=OFF\n", {}, [](const RunSettings& s) { return s.pauseAfter == 0; }},
      {"ANSI=TRUE\n", {}, [](const RunSettings& s) { return s.processAnsi == 1; }},
      {"Colour=no\n", {}, [](const RunSettings& s) { return s.colour == 0; }},
      {"Pause=no\n", {}, [](const RunSettings& s) { return s.pauseAfter == 0; }},
      {"Slideshow=yes\n", {}, [](const RunSettings& s) { return s.slideshow == 1; }},
      {"Delay=9\n", {}, [](const RunSettings& s) { return s.slideSeconds == 9; }},
      {"Delay=9\n", {"/DELAY", "2"}, [](const RunSettings& s) { return s.slideSeconds == 2; }},
      {"Delay=-1\n", {}, [](const RunSettings& s) { return s.slideSeconds == 4; }},
      {"Baud=2400\n", {}, [](const RunSettings& s) { return s.baud == 2400; }},
      {"Baud=2400\n", {"/BAUD", "300"}, [](const RunSettings& s) { return s.baud == 300; }},
      {"Baud=0\n", {}, [](const RunSettings& s) { return s.baud == 0; }},
      {"Baud=49\n", {}, [](const RunSettings& s) { return s.baud == 0; }},
      {"Baud=fast\n", {}, [](const RunSettings& s) { return s.baud == 0; }},
      {"Step=1\n", {}, [](const RunSettings& s) { return s.stepMode == 1; }},
      {"Trace=true\n", {}, [](const RunSettings& s) { return s.traceTitle == 1; }},
      {"Fix=1\n", {}, [](const RunSettings& s) { return s.fixMode == 1; }},
      {"Fix=2\n", {}, [](const RunSettings& s) { return s.fixMode == 2; }},
      {"Fix=3\n", {}, [](const RunSettings& s) { return s.fixMode == 0; }},
      {"Fix=0\n", {}, [](const RunSettings& s) { return s.fixMode == 0; }},
      {"Fix=-1\n", {}, [](const RunSettings& s) { return s.fixMode == 0; }},
      {"Fix=two\n", {}, [](const RunSettings& s) { return s.fixMode == 0; }},
      {"Speed=1\n", {}, [](const RunSettings& s) { return s.pace == Pace::Tardy; }},
      {"Speed=2\n", {}, [](const RunSettings& s) { return s.pace == Pace::Slow; }},
      {"Speed=3\n", {}, [](const RunSettings& s) { return s.pace == Pace::VerySlow; }},
      {"Speed=4\n", {}, [](const RunSettings& s) { return s.pace == Pace::Full; }},
      {"Speed=-2\n", {}, [](const RunSettings& s) { return s.pace == Pace::Full; }},
      {"Width=120\n", {}, [](const RunSettings& s) { return s.wrapWidth == 120; }},
      {"Width=0\n", {}, [](const RunSettings& s) { return s.wrapWidth == 0; }},
      {"Width=-7\n", {}, [](const RunSettings& s) { return s.wrapWidth == 0; }},
      {"Width=wide\n", {}, [](const RunSettings& s) { return s.wrapWidth == 0; }},
      {"Width= 42px\n", {}, [](const RunSettings& s) { return s.wrapWidth == 0; }},
      {"Width=99999999999\n", {}, [](const RunSettings& s) { return s.wrapWidth == 0; }},
      {"Width=\n", {}, [](const RunSettings& s) { return s.wrapWidth == 0; }},
      {"Colour=\n", {}, [](const RunSettings& s) { return s.colour == 1; }},
      {"Cols=132\n", {}, [](const RunSettings& s) { return s.canvasColumns == 132; }},
      {"Cols=0\n", {}, [](const RunSettings& s) { return s.canvasColumns == 0; }},
      {"Cols=-3\n", {}, [](const RunSettings& s) { return s.canvasColumns == -1; }},
      {"Cols=2048\n", {}, [](const RunSettings& s) { return s.canvasColumns == 2048; }},
      {"Cols=2049\n", {}, [](const RunSettings& s) { return s.canvasColumns == -1; }},
      {"Cols=abc\n", {}, [](const RunSettings& s) { return s.canvasColumns == -1; }},
      {"Cols=\n", {}, [](const RunSettings& s) { return s.canvasColumns == -1; }},
      {"ICE=yes\n", {}, [](const RunSettings& s) { return s.iceColours == 1; }},
      {"ICE=true\n", {}, [](const RunSettings& s) { return s.iceColours == 1; }},
      {"ICE=no\n", {}, [](const RunSettings& s) { return s.iceColours == 0; }},
      {"Depth=256\n", {}, [](const RunSettings& s) { return s.colourDepth == 256; }},
      {"Depth=24bit\n", {}, [](const RunSettings& s) { return s.colourDepth == 24; }},
      {"Depth=\"16\"\n", {}, [](const RunSettings& s) { return s.colourDepth == 16; }},
      {"Depth=AUTO\n", {}, [](const RunSettings& s) { return s.colourDepth == 0; }},
      {"Depth=24\n", {}, [](const RunSettings& s) { return s.colourDepth == 0; }},
      {"Depth=256\n", {"/DEPTH", "auto"}, [](const RunSettings& s) { return s.colourDepth == 0; }},
      {"Depth=16\n", {"/DEPTH=24BIT"}, [](const RunSettings& s) { return s.colourDepth == 24; }},
      {"Vga=yes\n", {}, [](const RunSettings& s) { return s.vgaColours == 1; }},
      {"Vga=no\n", {"/VGA"}, [](const RunSettings& s) { return s.vgaColours == 1; }},
      {"Vga=maybe\n", {}, [](const RunSettings& s) { return s.vgaColours == 0; }},
  };
  for (const KeyCase& c : cases) EXPECT_TRUE(c.holds(Configure(c.ini, c.switches))) << c.ini;
}

TEST(ReadConfiguration, PrecedenceBetweenFileAndSwitches) {
  // Each case sets a key in the file and a switch that pulls the other way; the predicate names
  // which one holds.
  const KeyCase cases[] = {
      // Switches can only clear these three; a file can set them either way.
      {"Colour=no\n", {}, [](const RunSettings& s) { return s.colour == 0; }},
      {"Colour=yes\n", {"/mono"}, [](const RunSettings& s) { return s.colour == 0; }},
      {"ANSI=yes\n", {"/noansi"}, [](const RunSettings& s) { return s.processAnsi == 0; }},
      {"Pause=yes\n", {"/NP"}, [](const RunSettings& s) { return s.pauseAfter == 0; }},
      // Switches can only set these.
      {"Slideshow=no\n", {"/slide"}, [](const RunSettings& s) { return s.slideshow == 1; }},
      {"Step=no\n", {"/step"}, [](const RunSettings& s) { return s.stepMode == 1; }},
      {"Trace=no\n", {"/trace"}, [](const RunSettings& s) { return s.traceTitle == 1; }},
      // The later writer wins for the width.
      {"Width=120\n", {"/80"}, [](const RunSettings& s) { return s.wrapWidth == 80; }},
      {"Width=120\n", {"/width", "0"}, [](const RunSettings& s) { return s.wrapWidth == 0; }},
      // And for the canvas; the file's value stands when the switch has none.
      {"Cols=132\n", {"/COLS", "0"}, [](const RunSettings& s) { return s.canvasColumns == 0; }},
      {"Cols=0\n", {"/COLS", "90"}, [](const RunSettings& s) { return s.canvasColumns == 90; }},
      {"Cols=132\n", {"/COLS", "x"}, [](const RunSettings& s) { return s.canvasColumns == 132; }},
      // The ICE key and "/ICE" can only turn iCE colours on.
      {"ICE=no\n", {"/ICE"}, [](const RunSettings& s) { return s.iceColours == 1; }},
      {"ICE=yes\n", {"/NP"}, [](const RunSettings& s) { return s.iceColours == 1; }},
      // Requests add up: 1 beats 2, tardy beats slow beats very slow.
      {"Fix=1\n", {"/fix2"}, [](const RunSettings& s) { return s.fixMode == 1; }},
      {"Fix=2\n", {"/fix"}, [](const RunSettings& s) { return s.fixMode == 1; }},
      {"Speed=3\n", {"/tardy"}, [](const RunSettings& s) { return s.pace == Pace::Tardy; }},
      {"Speed=2\n", {"/tardy"}, [](const RunSettings& s) { return s.pace == Pace::Tardy; }},
      {"Speed=1\n", {"/slow"}, [](const RunSettings& s) { return s.pace == Pace::Tardy; }},
      {"Speed=1\n", {"/veryslow"}, [](const RunSettings& s) { return s.pace == Pace::Tardy; }},
  };
  for (const KeyCase& c : cases) {
    EXPECT_TRUE(c.holds(Configure(c.ini, c.switches)))
        << c.ini << (c.switches.empty() ? "" : c.switches[0]);
  }
}

// A value not understood is said once, naming the file, the line and the
// key, and leaves the default; an understood or empty value says nothing.
TEST(ReadConfiguration, ValuesNotUnderstoodAreSaid) {
  const TempFolder temp;
  const std::string path =
      temp.Write("tintrove.ini",
                 "[Config]\nANSI=yes\nPause = maybe\r\nColour=\nWidth=abc\nCols=5000\nSpeed=9\n"
                 "Trace=\x1b[5mx\a\nBaud=49\n");
  RunSettings settings;
  std::vector<std::string> problems;
  ReadConfiguration(settings, path.c_str(), &problems);
  const std::string at = "tintrove: " + path + ", line ";
  // The problems come in the order 3, 7, 9, 8, 5, 6, not file order, so the order is set by how
  // the reader checks keys. ANSI=yes and the empty Colour produce no line.
  const std::vector<std::string> expected = {
      at + "3: Pause = \"maybe\" is not understood (yes or no); the default is used",
      at + "7: Speed = \"9\" is not understood (0, 1, 2 or 3); the default is used",
      at + "9: Baud = \"49\" is not understood (bits a second from 50 to 10000000, 0 for none); "
           "the default is used",
      at + "8: Trace = \"[5mx\" is not understood (yes or no); the default is used",
      at + "5: Width = \"abc\" is not understood (a number of characters, 0 for none); the "
           "default is used",
      at + "6: Cols = \"5000\" is not understood (a number of columns from 0 to 2048); the "
           "default is used",
  };
  EXPECT_EQ(problems, expected);
  const RunSettings defaults;
  // A value not understood leaves the field at its default.
  EXPECT_EQ(settings.pauseAfter, defaults.pauseAfter);
  EXPECT_EQ(settings.wrapWidth, defaults.wrapWidth);
  EXPECT_EQ(settings.canvasColumns, defaults.canvasColumns);
}

TEST(ReadConfiguration, MissingFileOrSectionKeepsTheDefaults) {
  const TempFolder temp;
  const std::string other = temp.Write("other.ini", "[Other]\nColour=no\nWidth=5\n");
  // A missing file, a file with only an [Other] section, and a folder passed as the path all leave
  // the defaults. Keys outside [Config] are ignored.
  for (const std::string& path : {temp / "missing.ini", other, temp.Path()}) {
    RunSettings settings;
    ReadConfiguration(settings, path.c_str());
    EXPECT_EQ(settings.colour, 1) << path;
    EXPECT_EQ(settings.wrapWidth, 0) << path;
  }
}

TEST(ReadConfiguration, ExampleFileStatesTheDefaults) {
  // The example file from the source tree must set every checked key to its default value.
  const std::string path = std::string(TINTROVE_SOURCE_DIR) + "/examples/tintrove.ini";
  ASSERT_TRUE(std::filesystem::exists(path));
  RunSettings settings;
  ReadConfiguration(settings, path.c_str());
  const RunSettings defaults;
  EXPECT_EQ(settings.processAnsi, defaults.processAnsi);
  EXPECT_EQ(settings.colour, defaults.colour);
  EXPECT_EQ(settings.fixMode, defaults.fixMode);
  EXPECT_EQ(settings.pauseAfter, defaults.pauseAfter);
  EXPECT_EQ(settings.pace, defaults.pace);
  EXPECT_EQ(settings.slideshow, defaults.slideshow);
  EXPECT_EQ(settings.slideSeconds, defaults.slideSeconds);
  EXPECT_EQ(settings.stepMode, defaults.stepMode);
  EXPECT_EQ(settings.traceTitle, defaults.traceTitle);
  EXPECT_EQ(settings.wrapWidth, defaults.wrapWidth);
  EXPECT_EQ(settings.canvasColumns, defaults.canvasColumns);
  EXPECT_EQ(settings.iceColours, defaults.iceColours);
  // And it is read at all: the same file with one value changed.
  const TempFolder temp;
  std::ifstream in(path);
  std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // This relies on the example containing the exact text "Pause=yes"; if that spelling changes,
  // the check at the end fails.
  const std::string changed = temp.Write("tintrove.ini", ReplaceAll(body, "Pause=yes", "Pause=no"));
  // settings already holds the example's values, so only the changed key can move.
  ReadConfiguration(settings, changed.c_str());
  EXPECT_EQ(settings.pauseAfter, 0);
}

// Sets an environment variable for the length of a scope.
class EnvironmentGuard {
 public:
  // The old value is copied into a std::string before setenv or unsetenv run, because those calls
  // may invalidate the pointer getenv returned. A null value means the variable is unset for the
  // scope.
  EnvironmentGuard(const char* name, const char* value) : name(name) {
    if (const char* old = std::getenv(name)) previous = old;
    if (value == nullptr) {
      unsetenv(name);
    } else {
      setenv(name, value, 1);
    }
  }
  // Puts back the saved value, or unsets the variable if it had none before.
  ~EnvironmentGuard() {
    if (previous) {
      setenv(name, previous->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  // Copying is deleted so that the restore in the destructor happens exactly once.
  EnvironmentGuard(const EnvironmentGuard&) = delete;
  EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;

 private:
  // Stored as a pointer, not copied; the callers pass string literals that outlive the guard.
  const char* name;
  std::optional<std::string> previous;
};

// A tintrove.ini beside the program wins if one exists there. Otherwise the path is
// XDG_CONFIG_HOME/tintrove/tintrove.ini, falling back to HOME/.config/tintrove/tintrove.ini. These
// fallback paths are returned even though no such file exists.
TEST(ConfigurationFilePath, BesideProgramThenUserConfiguration) {
  const TempFolder temp;
  const std::string program = temp.MakeFolder("bin");
  const std::string withFile = temp.MakeFolder("bin2");
  temp.Write("bin2/tintrove.ini", "[Config]\n");
  // HOME points into the temporary folder so the fallback path can be predicted. The inner guards
  // are destroyed, and so restored, before this one.
  const EnvironmentGuard home("HOME", temp.Path().c_str());
  {
    const EnvironmentGuard config("XDG_CONFIG_HOME", (temp / "xdg").c_str());
    EXPECT_EQ(ConfigurationFilePath(withFile), withFile + "/tintrove.ini");
    EXPECT_EQ(ConfigurationFilePath(program), temp / "xdg/tintrove/tintrove.ini");
  }
  {
    // With XDG_CONFIG_HOME unset, the lookup falls back to HOME's ".config" folder.
    const EnvironmentGuard config("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(ConfigurationFilePath(program), temp / ".config/tintrove/tintrove.ini");
  }
  {
    // A relative XDG_CONFIG_HOME is not valid and is passed over.
    const EnvironmentGuard config("XDG_CONFIG_HOME", "relative");
    EXPECT_EQ(ConfigurationFilePath(program), temp / ".config/tintrove/tintrove.ini");
  }
}

}  // namespace
}  // namespace tintrove
