// Which kind of art a file holds, told in a fixed order: signature, ArtWorx
// by extension and version byte, SAUCE types, extension, else ANSI.
#include "bytes/art_type.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tintrove {
namespace {

std::optional<SauceRecord> Record(std::uint8_t dataType, std::uint8_t fileType) {
  SauceRecord record;
  record.dataType = dataType;
  record.fileType = fileType;
  return record;
}

struct TypeCase {
  const char* name;
  std::string head;
  std::optional<SauceRecord> record;
  ArtType type;
  ArtTypeReason reason;
};

TEST(RecognizeArtType, TakesTheFirstCheckThatTells) {
  const std::string xbin(
      "XBIN\x1a"
      "P",
      6);
  const std::string iceDraw(
      "\x04"
      "1.4\0\0",
      6);
  const std::string tundra("\x18TUNDRA24\x01", 10);
  const std::string artWorx("\x01\0\0", 3);
  const TypeCase cases[] = {
      // Signatures beat the extension and the record.
      {"pic.ans", xbin, Record(1, 1), ArtType::XBin, ArtTypeReason::Signature},
      {"MD-XMAS.IDF", iceDraw, Record(1, 1), ArtType::IceDraw, ArtTypeReason::Signature},
      {"x.bin", tundra, std::nullopt, ArtType::TundraDraw, ArtTypeReason::Signature},
      // A signature cut short is none.
      {"a.ans", "XBIN", std::nullopt, ArtType::Ansi, ArtTypeReason::Extension},
      {"a.ans", "\x18TUNDRA2", std::nullopt, ArtType::Ansi, ArtTypeReason::Extension},
      // ArtWorx: the extension and the version byte, before the record
      // (real ArtWorx files carry binary-text or character records).
      {"bs-alove.ADF", artWorx, Record(5, 80), ArtType::ArtWorx,
       ArtTypeReason::ExtensionAndVersion},
      {"x.adf", "\x02", Record(1, 4), ArtType::PcBoard, ArtTypeReason::Sauce},
      {"x.adf", "\x02", std::nullopt, ArtType::Ansi, ArtTypeReason::Default},
      {"x.ans", artWorx, std::nullopt, ArtType::Ansi, ArtTypeReason::Extension},
      // The record's types.
      {"x.ans", "A", Record(5, 80), ArtType::Bin, ArtTypeReason::Sauce},
      {"x.ans", "A", Record(6, 0), ArtType::XBin, ArtTypeReason::Sauce},
      {"x.ans", "A", Record(1, 4), ArtType::PcBoard, ArtTypeReason::Sauce},
      {"x.ans", "A", Record(1, 5), ArtType::Avatar, ArtTypeReason::Sauce},
      {"x.ans", "A", Record(1, 8), ArtType::TundraDraw, ArtTypeReason::Sauce},
      {"x.pcb", "A", Record(1, 1), ArtType::Ansi, ArtTypeReason::Sauce},
      // Records of other kinds say nothing: the extension tells.
      {"x.pcb", "A", Record(1, 3), ArtType::PcBoard, ArtTypeReason::Extension},
      {"x.avt", "A", Record(2, 0), ArtType::Avatar, ArtTypeReason::Extension},
      // Extensions, case ignored, the last component's only.
      {"DM-ENIG.PCB", "@X0F", std::nullopt, ArtType::PcBoard, ArtTypeReason::Extension},
      {"GRMAIN.AVT", "\x16", std::nullopt, ArtType::Avatar, ArtTypeReason::Extension},
      {"dir/dy-reviv.bin", "\xdb", std::nullopt, ArtType::Bin, ArtTypeReason::Extension},
      {"dir.pcb/art", "A", std::nullopt, ArtType::Ansi, ArtTypeReason::Default},
      {"FILE_ID.DIZ", "A", std::nullopt, ArtType::Ansi, ArtTypeReason::Default},
      {"x.ans", "A", std::nullopt, ArtType::Ansi, ArtTypeReason::Extension},
      // The header types need their header: without it, text.
      {"x.xb", "A", std::nullopt, ArtType::Ansi, ArtTypeReason::Default},
      {"x.idf", "A", std::nullopt, ArtType::Ansi, ArtTypeReason::Default},
      {"x.tnd", "", std::nullopt, ArtType::Ansi, ArtTypeReason::Default},
      {"", "", std::nullopt, ArtType::Ansi, ArtTypeReason::Default},
  };
  for (const TypeCase& c : cases) {
    const ArtTypeChoice choice = RecognizeArtType(c.head, c.record, c.name);
    EXPECT_EQ(choice.type, c.type) << c.name << " " << ArtTypeName(choice.type);
    EXPECT_EQ(choice.reason, c.reason) << c.name;
  }
}

TEST(ArtTypeNamed, TakesTheEightNamesInAnyCase) {
  const char* const names[] = {"ans", "pcb", "avt", "bin", "xb", "adf", "idf", "tnd"};
  for (const char* name : names) {
    const auto type = ArtTypeNamed(name);
    ASSERT_TRUE(type) << name;
    EXPECT_STREQ(ArtTypeName(*type), name);
  }
  EXPECT_EQ(ArtTypeNamed("PCB"), ArtType::PcBoard);
  EXPECT_EQ(ArtTypeNamed("Xb"), ArtType::XBin);
  for (const char* other : {"", "ansi", "asc", "pc", "xbin", "avt0"}) {
    EXPECT_FALSE(ArtTypeNamed(other)) << other;
  }
}

TEST(DescribeArtType, NamesTheTypeAndWhy) {
  EXPECT_EQ(DescribeArtType({ArtType::PcBoard, ArtTypeReason::Extension}),
            "Type: PCBoard (its .pcb extension)");
  EXPECT_EQ(DescribeArtType({ArtType::XBin, ArtTypeReason::Signature}),
            "Type: XBin (its signature)");
  EXPECT_EQ(DescribeArtType({ArtType::Avatar, ArtTypeReason::Chosen}),
            "Type: Avatar/0 (chosen by /TYPE)");
  EXPECT_EQ(DescribeArtType({ArtType::Ansi, ArtTypeReason::Default}),
            "Type: ANSI (no other type recognised)");
}

}  // namespace
}  // namespace tintrove
