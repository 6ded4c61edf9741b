#include "bytes/art_type.h"

#include <cstdint>

#include "text/ascii_case.h"

namespace tintrove {
namespace {

struct TypeNames {
  ArtType type;
  const char* name;
  const char* title;
};

constexpr TypeNames kTypeNames[] = {
    {ArtType::Ansi, "ans", "ANSI"},        {ArtType::PcBoard, "pcb", "PCBoard"},
    {ArtType::Avatar, "avt", "Avatar/0"},  {ArtType::Bin, "bin", "BIN"},
    {ArtType::XBin, "xb", "XBin"},         {ArtType::ArtWorx, "adf", "ArtWorx"},
    {ArtType::IceDraw, "idf", "iCE Draw"}, {ArtType::TundraDraw, "tnd", "TundraDraw"},
};

const TypeNames& NamesOf(ArtType type) {
  for (const TypeNames& names : kTypeNames) {
    if (names.type == type) return names;
  }
  return kTypeNames[0];
}

bool SameLetters(std::string_view left, std::string_view right) {
  if (left.size() != right.size()) return false;
  for (std::size_t index = 0; index < left.size(); ++index) {
    if (AsciiLower(left[index]) != AsciiLower(right[index])) return false;
  }
  return true;
}

// The extension of the last component of a name, without its dot; empty
// when there is none.
std::string_view ExtensionOf(std::string_view name) {
  const std::size_t slash = name.find_last_of("/\\");
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {};
  return name.substr(dot + 1);
}

struct Signature {
  std::string_view bytes;
  ArtType type;
};

constexpr Signature kSignatures[] = {
    {std::string_view("XBIN\x1a", 5), ArtType::XBin},
    {std::string_view("\x04"
                      "1.4",
                      4),
     ArtType::IceDraw},
    {std::string_view("\x18TUNDRA24", 9), ArtType::TundraDraw},
};

std::optional<ArtType> TypeBySignature(std::string_view head) {
  for (const Signature& signature : kSignatures) {
    if (head.substr(0, signature.bytes.size()) == signature.bytes) return signature.type;
  }
  return std::nullopt;
}

// ArtWorx files begin with their version, 1 in every file known.
constexpr char kArtWorxVersion = 1;

constexpr std::uint8_t kSauceDataXBin = 6;

std::optional<ArtType> TypeBySauce(const std::optional<SauceRecord>& record) {
  if (!record) return std::nullopt;
  if (record->dataType == kSauceDataBinaryText) return ArtType::Bin;
  if (record->dataType == kSauceDataXBin) return ArtType::XBin;
  if (record->dataType != kSauceDataCharacter) return std::nullopt;
  switch (record->fileType) {
    case kSauceFileAscii:
    case kSauceFileAnsi:
    case kSauceFileAnsiMation:
      return ArtType::Ansi;
    case kSauceFilePcBoard:
      return ArtType::PcBoard;
    case kSauceFileAvatar:
      return ArtType::Avatar;
    case kSauceFileTundraDraw:
      return ArtType::TundraDraw;
    default:
      return std::nullopt;
  }
}

std::optional<ArtType> TypeByExtension(std::string_view extension) {
  for (const TypeNames& names : kTypeNames) {
    if (SameLetters(extension, names.name)) return names.type;
  }
  return std::nullopt;
}

}  // namespace

ArtTypeChoice RecognizeArtType(std::string_view head, const std::optional<SauceRecord>& record,
                               std::string_view name) {
  if (const auto type = TypeBySignature(head)) return {*type, ArtTypeReason::Signature};
  const std::string_view extension = ExtensionOf(name);
  if (SameLetters(extension, "adf") && !head.empty() && head[0] == kArtWorxVersion) {
    return {ArtType::ArtWorx, ArtTypeReason::ExtensionAndVersion};
  }
  if (const auto type = TypeBySauce(record)) return {*type, ArtTypeReason::Sauce};
  // An ".adf" without its version byte is not ArtWorx; nor is an ".xb",
  // ".idf" or ".tnd" without its signature: their headers are what make
  // them readable, so such files are read as the text they may be.
  if (const auto type = TypeByExtension(extension)) {
    const bool needsHeader = *type == ArtType::ArtWorx || *type == ArtType::XBin ||
                             *type == ArtType::IceDraw || *type == ArtType::TundraDraw;
    if (!needsHeader) return {*type, ArtTypeReason::Extension};
  }
  return {ArtType::Ansi, ArtTypeReason::Default};
}

const char* ArtTypeName(ArtType type) { return NamesOf(type).name; }

const char* ArtTypeTitle(ArtType type) { return NamesOf(type).title; }

std::optional<ArtType> ArtTypeNamed(std::string_view name) {
  for (const TypeNames& names : kTypeNames) {
    if (SameLetters(name, names.name)) return names.type;
  }
  return std::nullopt;
}

bool IsStreamType(ArtType type) {
  return type == ArtType::Ansi || type == ArtType::PcBoard || type == ArtType::Avatar;
}

std::string DescribeArtType(const ArtTypeChoice& choice) {
  std::string line = std::string("Type: ") + ArtTypeTitle(choice.type) + " (";
  switch (choice.reason) {
    case ArtTypeReason::Chosen:
      line += "chosen by /TYPE";
      break;
    case ArtTypeReason::Signature:
      line += "its signature";
      break;
    case ArtTypeReason::ExtensionAndVersion:
      line += "its .adf extension and version byte";
      break;
    case ArtTypeReason::Sauce:
      line += "its SAUCE data and file type";
      break;
    case ArtTypeReason::Extension:
      line += std::string("its .") + ArtTypeName(choice.type) + " extension";
      break;
    case ArtTypeReason::Default:
      line += "no other type recognised";
      break;
  }
  return line + ")";
}

}  // namespace tintrove
