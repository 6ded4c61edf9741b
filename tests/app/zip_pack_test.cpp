// Zip packs read in place: members listed and read within a bound, and
// every kind of damage said rather than drawn.
#include "app/zip_pack.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/zip_fixtures.h"
#include "support/temp_folder.h"

namespace tintrove {
namespace {

using testing::MakeZip;
using testing::TempFolder;
using testing::ZipEntry;

std::vector<std::string> NamesOf(const ZipPack& pack) {
  std::vector<std::string> names;
  for (const ZipMember& member : pack.Members()) names.push_back(member.name);
  return names;
}

TEST(ZipPack, ListsFileMembersAndReadsEachWhole) {
  const TempFolder temp;
  const std::string path = temp / "pack.zip";
  const std::string big(100000, 'x');
  MakeZip(path, {{"b.ans", "B"}, {"sub/", ""}, {"sub/A.ANS", big}, {"../../x.ans", "X"}});
  ZipPack pack;
  std::string why;
  ASSERT_TRUE(pack.Open(path.c_str(), why)) << why;
  // Folder entries hold nothing; a name with ".." is only a name.
  EXPECT_EQ(NamesOf(pack), (std::vector<std::string>{"b.ans", "sub/A.ANS", "../../x.ans"}));
  std::string bytes;
  EXPECT_EQ(pack.Read(pack.Members()[1], bytes, why), ZipRead::Read);
  EXPECT_EQ(bytes, big);
  EXPECT_EQ(pack.Read(pack.Members()[2], bytes, why), ZipRead::Read);
  EXPECT_EQ(bytes, "X");
  // Nothing was written beside the archive.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.Path()),
                          std::filesystem::directory_iterator()),
            1);
}

// A member that inflates past the bound is refused, whatever its header
// claims: deflated zeros are the zip bomb's way.
TEST(ZipPack, MemberPastTheBoundIsRefused) {
  const TempFolder temp;
  const std::string path = temp / "bomb.zip";
  MakeZip(path, {{"bomb.ans", std::string(300000, '\0')}, {"ok.ans", std::string(1000, 'o')}});
  ZipPack pack;
  std::string why;
  ASSERT_TRUE(pack.Open(path.c_str(), why)) << why;
  std::string bytes;
  EXPECT_EQ(pack.Read(pack.Members()[0], bytes, why, 200000), ZipRead::TooLarge);
  EXPECT_TRUE(bytes.empty());
  EXPECT_EQ(pack.Read(pack.Members()[1], bytes, why, 1000), ZipRead::Read);
  EXPECT_EQ(bytes.size(), 1000u);
}

TEST(ZipPack, EncryptedMemberIsSaidAndTheOthersRead) {
  const TempFolder temp;
  const std::string path = temp / "locked.zip";
  MakeZip(path, {{"open.ans", "OPEN"}, {"locked.ans", "LOCKED", true}});
  ZipPack pack;
  std::string why;
  ASSERT_TRUE(pack.Open(path.c_str(), why)) << why;
  ASSERT_EQ(pack.Members().size(), 2u);
  EXPECT_TRUE(pack.Members()[1].encrypted);
  std::string bytes;
  EXPECT_EQ(pack.Read(pack.Members()[1], bytes, why), ZipRead::Encrypted);
  EXPECT_EQ(pack.Read(pack.Members()[0], bytes, why), ZipRead::Read);
  EXPECT_EQ(bytes, "OPEN");
}

// A member whose bytes were changed fails its check when read.
TEST(ZipPack, DamagedMemberIsSaid) {
  const TempFolder temp;
  const std::string path = temp / "damaged.zip";
  MakeZip(path, {{"art.ans", "ABCDEFGHIJKLMNOP", false, true}});
  std::string archive;
  {
    std::ifstream in(path, std::ios::binary);
    archive.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const std::size_t at = archive.find("ABCDEFGH");
  ASSERT_NE(at, std::string::npos);
  archive[at] = 'Z';
  std::ofstream(path, std::ios::binary | std::ios::trunc) << archive;
  ZipPack pack;
  std::string why;
  ASSERT_TRUE(pack.Open(path.c_str(), why)) << why;
  std::string bytes;
  EXPECT_EQ(pack.Read(pack.Members()[0], bytes, why), ZipRead::Damaged);
  EXPECT_FALSE(why.empty());
  EXPECT_TRUE(bytes.empty());
}

// What cannot be opened as an archive gives a reason, never a walk.
TEST(ZipPack, TruncatedMissingOrNoArchiveIsNotOpened) {
  const TempFolder temp;
  const std::string whole = temp / "whole.zip";
  MakeZip(whole, {{"a.ans", std::string(5000, 'a')}, {"b.ans", "B"}});
  std::string archive;
  {
    std::ifstream in(whole, std::ios::binary);
    archive.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const std::string cut = temp.Write("cut.zip", archive.substr(0, archive.size() - 30));
  const std::string text = temp.Write("text.zip", "not an archive at all");
  temp.MakeFolder("folder.zip");
  for (const std::string& path : {cut, text, temp / "missing.zip", temp / "folder.zip"}) {
    SCOPED_TRACE(path);
    ZipPack pack;
    std::string why;
    EXPECT_FALSE(pack.Open(path.c_str(), why));
    EXPECT_FALSE(why.empty());
    EXPECT_TRUE(pack.Members().empty());
  }
}

TEST(ZipPack, NamesAndSignatures) {
  EXPECT_TRUE(LooksLikeZip(std::string("PK\x03\x04rest", 8)));
  EXPECT_TRUE(LooksLikeZip(std::string("PK\x05\x06", 4)));
  EXPECT_FALSE(LooksLikeZip("PK"));
  EXPECT_FALSE(LooksLikeZip(std::string("\x1b[0mPK\x03\x04", 8)));
  EXPECT_TRUE(HasZipExtension("pack.ZIP"));
  EXPECT_TRUE(HasZipExtension("a/b/pack.zip"));
  EXPECT_FALSE(HasZipExtension("zip"));
  EXPECT_FALSE(HasZipExtension("pack.zip.ans"));
  const std::pair<const char*, const char*> flat[] = {
      {"sub/ART.ANS", "sub_ART.ANS"}, {"../../x", ".._.._x"},         {"/abs/x.ans", "_abs_x.ans"},
      {"a\\b.ans", "a_b.ans"},        {"e\x1b[2Jx.ans", "e[2Jx.ans"},
  };
  for (const auto& [name, expected] : flat) EXPECT_EQ(FlatMemberName(name), expected) << name;
}

TEST(ZipPack, CorpusPackOpensWithEveryMember) {
  const std::string path =
      std::string(TINTROVE_CORPUS_DIR) + "/formats/mkrueger__icy_tools/blocktronics-420.zip";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "no corpus at " << path;
  ZipPack pack;
  std::string why;
  ASSERT_TRUE(pack.Open(path.c_str(), why)) << why;
  EXPECT_EQ(pack.Members().size(), 42u);
  std::string bytes;
  for (const ZipMember& member : pack.Members()) {
    EXPECT_EQ(pack.Read(member, bytes, why), ZipRead::Read) << member.name << ": " << why;
    EXPECT_EQ(bytes.size(), member.size) << member.name;
  }
}

}  // namespace
}  // namespace tintrove
