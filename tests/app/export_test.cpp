// "/EXPORT" run as a separate process with no terminal: where each export
// goes ("/OUTPUT"), the requests refused before anything is written, the
// failures the run goes on after, and what reaches standard output and
// standard error.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/whole_picture.h"
#include "export/utf8_ansi.h"
#include "support/run_without_terminal.h"
#include "support/temp_folder.h"

namespace tintrove {
namespace {

using testing::TempFolder;
using testing_support::ProgramLaunch;
using testing_support::ProgramOutput;
using testing_support::RunWithoutTerminal;

constexpr const char* kArt = "\x1b[1;33;44mA\x1b[0m\r\n\x1b[31mB\xdb";
constexpr const char* kOtherArt = "\x1b[32mother";

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class ExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cur = temp.MakeFolder("cur");
    temp.MakeFolder("xdg");
    temp.Write("cur/a.ans", kArt);
    temp.Write("cur/b.ans", kOtherArt);
    temp.Write("cur/sub/a.ans", kOtherArt);
    temp.Write("cur/empty.ans", "");
    temp.MakeFolder("cur/existing");
  }

  ProgramOutput Run(const std::vector<std::string>& args, const std::string& input = "",
                    bool withoutPrivileges = false) {
    ProgramLaunch launch = testing_support::ScratchLaunch(
        withoutPrivileges ? ProgramNobodyCanRun() : TINTROVE_PROGRAM, cur, temp.Path(), args);
    launch.withoutPrivileges = withoutPrivileges;
    if (!input.empty()) launch.standardInputFile = temp.Write("input.ans", input);
    return RunWithoutTerminal(launch);
  }

  // A copy of the program that an unprivileged user can reach and run.
  std::string ProgramNobodyCanRun() {
    const std::string copy = temp / "tintrove";
    std::filesystem::copy_file(TINTROVE_PROGRAM, copy,
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::permissions(copy, std::filesystem::perms::all &
                                           ~std::filesystem::perms::group_write &
                                           ~std::filesystem::perms::others_write);
    return copy;
  }

  // The UTF-8 export of `art` as the exporter makes it.
  std::string ExportOf(const std::string& art) {
    const std::string path = temp.Write("reference.ans", art);
    const auto picture = DrawWholePicture(path.c_str(), RunSettings{});
    return picture ? Utf8AnsiText(*picture) : std::string("(no picture)");
  }

  std::string In(const std::string& name) const { return cur + "/" + name; }

  TempFolder temp;
  std::string cur;
};

TEST_F(ExportTest, EachExportGoesWhereOutputSays) {
  const std::string art = ExportOf(kArt);
  const std::string other = ExportOf(kOtherArt);
  const struct {
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> files;  // name under cur, contents
    std::string out;
  } cases[] = {
      {{"a.ans", "/EXPORT", "utf8"}, {{"a.ans.utf8", art}}, ""},
      {{"/EXPORT=utf8", "a.ans", "/OUTPUT", "-"}, {}, art},
      {{"a.ans", "b.ans", "/EXPORT", "utf8", "/OUTPUT", "-"}, {}, art + other},
      {{"a.ans", "/EXPORT", "utf8", "/OUTPUT", "picture.txt"}, {{"picture.txt", art}}, ""},
      {{"a.ans", "/EXPORT", "utf8", "/OUTPUT", "existing"}, {{"existing/a.ans.utf8", art}}, ""},
      {{"a.ans", "/EXPORT", "utf8", "/OUTPUT", "new/"}, {{"new/a.ans.utf8", art}}, ""},
      {{"a.ans", "b.ans", "/EXPORT", "utf8", "/OUTPUT", "made"},
       {{"made/a.ans.utf8", art}, {"made/b.ans.utf8", other}},
       ""},
      // A pattern is no single file, even when it matches one.
      {{"a.an?", "/EXPORT", "utf8", "/OUTPUT", "pattern"}, {{"pattern/a.ans.utf8", art}}, ""},
      // Two exports of one name in one folder: the later is numbered.
      {{"a.ans", "sub/a.ans", "/EXPORT", "utf8", "/OUTPUT", "both/"},
       {{"both/a.ans.utf8", art}, {"both/a.ans-2.utf8", other}},
       ""},
      {{"a.ans", "a.ans", "/EXPORT", "utf8"}, {{"a.ans.utf8", art}, {"a.ans-2.utf8", art}}, ""},
  };
  for (const auto& c : cases) {
    std::string line;
    for (const std::string& argument : c.args) line += argument + " ";
    SCOPED_TRACE(line);
    const ProgramOutput run = Run(c.args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, c.out);
    for (const auto& [name, contents] : c.files) {
      EXPECT_EQ(Contents(In(name)), contents) << name;
      std::filesystem::remove(In(name));
    }
  }
}

TEST_F(ExportTest, StandardInputGoesToStandardOutputOrItsOwnName) {
  const std::string art = ExportOf(kArt);
  const ProgramOutput piped = Run({"-", "/EXPORT", "utf8"}, kArt);
  EXPECT_EQ(piped.exitCode, 0) << piped.err;
  EXPECT_EQ(piped.out, art);

  const ProgramOutput filed = Run({"-", "/EXPORT", "utf8", "/OUTPUT", "out/"}, kArt);
  EXPECT_EQ(filed.exitCode, 0) << filed.err;
  EXPECT_EQ(Contents(In("out/stdin.utf8")), art);
}

TEST_F(ExportTest, RequestsThatCannotBeCarriedOutWriteNothing) {
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"a.ans", "b.ans", "/EXPORT", "html", "/OUTPUT", "-"},
       "tintrove: /OUTPUT - takes one picture as html; 2 were found\n"},
      {{"a.ans", "/EXPORT", "utf8", "/OUTPUT", "a.ans"},
       "tintrove: a.ans is an input; its export would overwrite it\n"},
      {{"a.ans", "b.ans", "/EXPORT", "png", "/OUTPUT", "-"},
       "tintrove: /OUTPUT - takes one picture as png; 2 were found\n"},
      {{"a.ans", "/EXPORT", "png", "/FONT", "b.ans"}, "Error: b.ans is not a font\n"},
      {{"a.ans", "/EXPORT", "png", "/FONT", "existing"}, "tintrove: /FONT cannot read existing\n"},
      {{"a.ans", "/EXPORT", "png", "/FONT", "empty.ans"}, "Error: empty.ans is not a font\n"},
      {{"a.ans", "/EXPORT", "png", "/FONT", "nofont.psf"},
       "tintrove: /FONT cannot read nofont.psf\n"},
      {{"a.ans", "/EXPORT", "png", "/DOTS", "10"}, "tintrove: /DOTS takes 8 or 9, not \"10\"\n"},
      {{"a.ans", "/EXPORT", "png", "/DOTS"}, "tintrove: /DOTS takes 8 or 9; none was given\n"},
      {{"a.ans", "/EXPORT", "png", "/FONT="},
       "tintrove: /FONT takes a font file (PSF or 256 raw 8-pixel glyphs), not \"\"\n"},
      {{"$ESC[1m hi", "/echo", "/EXPORT", "utf8"},
       "tintrove: /EXPORT exports pictures, not echo text (/ECHO)\n"},
      {{"a.ans", "/EXPORT", "gif"}, "tintrove: /EXPORT takes utf8, html or png, not \"gif\"\n"},
      {{"a.ans", "/EXPORT", "html", "/EMBEDFONT", "nofont.ttf"},
       "tintrove: /EMBEDFONT cannot read nofont.ttf\n"},
      {{"a.ans", "/EXPORT", "html", "/EMBEDFONT", "b.ans"},
       "tintrove: /EMBEDFONT takes a TTF or WOFF font; b.ans is neither\n"},
      {{"a.ans", "/EXPORT", "utf8", "/Q", "/OUTPUT"},
       "tintrove: /OUTPUT takes a file, a folder, or - for standard output; none was given\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err);
    const ProgramOutput run = Run(c.args);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(Contents(In("a.ans")), kArt);
    EXPECT_FALSE(std::filesystem::exists(In("a.ans.utf8")));
    EXPECT_FALSE(std::filesystem::exists(In("a.ans.html")));
    EXPECT_FALSE(std::filesystem::exists(In("a.ans.png")));
  }
}

TEST_F(ExportTest, FailuresAreReportedAndTheRestIsExported) {
  // The first export's name is taken by a folder: it cannot be written.
  std::filesystem::create_directories(In("out/a.ans.utf8"));
  const ProgramOutput run =
      Run({"a.ans", "missing.ans", "empty.ans", "b.ans", "/EXPORT", "utf8", "/OUTPUT", "out/"});
  EXPECT_EQ(run.exitCode, 4);  // the first failure: the export of a.ans
  EXPECT_EQ(Contents(In("out/b.ans.utf8")), ExportOf(kOtherArt));
  // The walk's own messages stay on standard output when the export does
  // not go there; the export's own lines are on standard error.
  EXPECT_EQ(run.out, "Error: No files matching " + cur + "/missing.ans\nError: File " + cur +
                         "/empty.ans is empty\n");
  EXPECT_NE(run.err.find("tintrove: cannot write out/a.ans.utf8: Is a directory\n"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("tintrove: 1 picture exported as utf8, 3 failed\n"), std::string::npos)
      << run.err;

  // Onto standard output, every message goes to standard error.
  const ProgramOutput piped = Run({"missing.ans", "b.ans", "/EXPORT", "utf8", "/OUTPUT", "-"});
  EXPECT_EQ(piped.exitCode, 2);
  EXPECT_EQ(piped.out, ExportOf(kOtherArt));
  EXPECT_NE(piped.err.find("Error: No files matching " + cur + "/missing.ans\n"), std::string::npos)
      << piped.err;

  // Quiet: no messages, the exit code still tells.
  const ProgramOutput quiet = Run({"missing.ans", "/EXPORT", "utf8", "/Q"});
  EXPECT_EQ(quiet.exitCode, 2);
  EXPECT_EQ(quiet.out + quiet.err, "");
}

TEST_F(ExportTest, IntoAPipeOnlyTheSummaryIsSaid) {
  // No progress line where no person watches: a log keeps one line.
  const ProgramOutput run = Run({"a.ans", "b.ans", "/EXPORT", "html", "/OUTPUT", "web"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "tintrove: 2 pictures exported as html\n");
  EXPECT_NE(Contents(In("web/a.ans.html")).find("<pre"), std::string::npos);
}

TEST_F(ExportTest, UnreadableInputIsReportedAndTheRestExported) {
  // Everyone may write into the scratch folders, nobody may read locked.ans.
  for (const std::string& folder : {temp.Path(), cur}) {
    std::filesystem::permissions(folder, std::filesystem::perms::all);
  }
  temp.Write("cur/locked.ans", kArt);
  std::filesystem::permissions(In("locked.ans"), std::filesystem::perms::none);
  const ProgramOutput run = Run({"locked.ans", "b.ans", "/EXPORT", "utf8", "/OUTPUT", "-"}, "",
                                /*withoutPrivileges=*/true);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.out, ExportOf(kOtherArt));
  EXPECT_NE(run.err.find("Error: Cannot read " + cur + "/locked.ans: Permission denied\n"),
            std::string::npos)
      << run.err;
}

TEST_F(ExportTest, AnEarlierExportIsReplaced) {
  temp.Write("cur/a.ans.utf8", std::string(5000, 'x'));
  const ProgramOutput run = Run({"a.ans", "/EXPORT", "utf8"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Contents(In("a.ans.utf8")), ExportOf(kArt));
}

}  // namespace
}  // namespace tintrove
