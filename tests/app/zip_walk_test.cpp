// Art packs walked like a folder by the whole program: the right members
// in order, hostile archives said and passed over, nothing written beside
// the pack, exports named from the pack and the member's path.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/zip_fixtures.h"
#include "app/zip_pack.h"
#include "support/run_without_terminal.h"
#include "support/temp_folder.h"

namespace tintrove {
namespace {

using testing::MakeZip;
using testing::TempFolder;
using testing::ZipEntry;
using testing_support::ProgramOutput;
using testing_support::RunWithoutTerminal;
using testing_support::ScratchLaunch;

class ZipWalkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cur = temp.MakeFolder("cur");
    temp.MakeFolder("xdg");
  }

  ProgramOutput Run(const std::vector<std::string>& args) {
    return RunWithoutTerminal(ScratchLaunch(TINTROVE_PROGRAM, cur, temp.Path(), args));
  }

  std::vector<std::string> FilesIn(const std::string& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  TempFolder temp;
  std::string cur;
};

// Art members in the order of their whole paths (sub-folders count, case
// ignored); other members passed over; hostile names shown safely and
// never used as paths; nothing is written beside the pack.
TEST_F(ZipWalkTest, ArtMembersInOrderAndHostileOnesSaid) {
  MakeZip(cur + "/pack.zip", {{"b.ans", "BEE"},
                              {"notes.txt", "TXT"},
                              {"Sub/a.ANS", "SUBA"},
                              {"A.nfo", "NFO"},
                              {"../../x.ans", "ESCAPE"},
                              {"bomb.ans", std::string(kZipMemberBound + 1, ' ')},
                              {"locked.ans", "LOCKED", true},
                              {"tab\x1b[2J.ans", "CTRL"}});
  const ProgramOutput run = Run({"pack.zip", "/NP"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.out, "ESCAPENFOBEESUBACTRL");
  const std::string at = "Error: Cannot read " + cur + "/pack.zip: ";
  EXPECT_EQ(run.err,
            at + "bomb.ans: it inflates past 64 MiB\n" + at + "locked.ans: it is encrypted\n");
  EXPECT_EQ(FilesIn(cur), std::vector<std::string>{"pack.zip"});

  // Each member is titled by the pack and its whole path, made safe.
  const ProgramOutput info = Run({"pack.zip", "/INFO"});
  EXPECT_NE(info.out.find("File 1:  pack.zip: ../../x.ans  (6 bytes)"), std::string::npos);
  EXPECT_NE(info.out.find("File 4:  pack.zip: Sub/a.ANS  (4 bytes)"), std::string::npos);
  // A name not marked UTF-8 is code page 437, as DOS wrote it: its ESC is
  // the glyph that byte shows.
  EXPECT_NE(info.out.find("File 5:  pack.zip: tab\u2190[2J.ans  (4 bytes)"), std::string::npos);
  EXPECT_EQ(info.out.find('\x1b'), std::string::npos);

  // Exports are named from the pack and the member's path, '/' as '_',
  // in "/OUTPUT" (a pack counts as a folder there, never as one file).
  const ProgramOutput exported = Run({"pack.zip", "/EXPORT", "utf8", "/OUTPUT", "out"});
  EXPECT_EQ(exported.exitCode, 2);
  EXPECT_EQ(FilesIn(cur + "/out"),
            (std::vector<std::string>{"pack.zip..._.._x.ans.utf8", "pack.zip.A.nfo.utf8",
                                      "pack.zip.Sub_a.ANS.utf8", "pack.zip.b.ans.utf8",
                                      "pack.zip.tab\u2190[2J.ans.utf8"}));
  EXPECT_NE(exported.err.find(at + "locked.ans: it is encrypted"), std::string::npos);
}

// An archive that cannot be read is said, and the walk goes on to the
// next input.
TEST_F(ZipWalkTest, DamagedArchiveIsSaidAndTheWalkGoesOn) {
  MakeZip(cur + "/whole.zip", {{"a.ans", std::string(5000, 'a')}, {"b.ans", "B"}});
  std::string archive;
  {
    std::ifstream in(cur + "/whole.zip", std::ios::binary);
    archive.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  temp.Write("cur/cut.zip", archive.substr(0, archive.size() / 2));
  temp.Write("cur/after.ans", "AFTER");
  temp.Write("cur/empty.zip", std::string("PK\x05\x06", 4) + std::string(18, '\0'));
  const ProgramOutput run = Run({"cut.zip", "empty.zip", "after.ans", "/NP"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.out, "Error: No files matching " + cur + "/empty.zip/*\nAFTER");
  EXPECT_EQ(run.err.rfind("Error: Cannot read " + cur + "/cut.zip: ", 0), 0u) << run.err;
}

}  // namespace
}  // namespace tintrove
