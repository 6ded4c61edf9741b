#pragma once
// Which kind of art a file holds. Art packs mix pictures in several
// formats; a few have a signature at their start, ArtWorx has a version
// byte behind its extension, the rest are told by their SAUCE record or,
// failing that, by their extension. Everything else is ANSI.
//
// The checks run in a fixed order, each only on bytes the caller already
// holds (the file's first bytes, its record and its name):
//   1. a signature: XBin's "XBIN" 0x1A, iCE Draw's 0x04 "1.4", TundraDraw's
//      0x18 "TUNDRA24";
//   2. the ".adf" extension with ArtWorx's version byte 1 in front (real
//      ArtWorx files carry the SAUCE types of other formats, so the record
//      is not asked first);
//   3. the SAUCE DataType and FileType;
//   4. the extension;
//   5. ANSI.
#include <optional>
#include <string>
#include <string_view>

#include "bytes/sauce.h"

namespace tintrove {

enum class ArtType { Ansi, PcBoard, Avatar, Bin, XBin, ArtWorx, IceDraw, TundraDraw };

// The bytes of a file's start that recognition looks at: the longest
// signature.
inline constexpr std::size_t kArtTypeHeadBytes = 9;

// What decided the type.
enum class ArtTypeReason { Chosen, Signature, ExtensionAndVersion, Sauce, Extension, Default };

struct ArtTypeChoice {
  ArtType type = ArtType::Ansi;
  ArtTypeReason reason = ArtTypeReason::Default;
};

// Recognises a file named `name` (a path or a bare name; only the part
// after its last '.' in the last component counts) whose first bytes are
// `head` (fewer for a short file) and whose record is `record`.
ArtTypeChoice RecognizeArtType(std::string_view head, const std::optional<SauceRecord>& record,
                               std::string_view name);

// The short name of a type as "/TYPE" takes it: ans pcb avt bin xb adf idf tnd.
const char* ArtTypeName(ArtType type);
// The name a person reads: "ANSI", "PCBoard", "Avatar/0", "BIN", "XBin",
// "ArtWorx", "iCE Draw", "TundraDraw".
const char* ArtTypeTitle(ArtType type);
// The type a "/TYPE" value names, ignoring case; nothing for any other word.
std::optional<ArtType> ArtTypeNamed(std::string_view name);

// Whether the type is a stream of characters and codes, drawn as it is
// read (ANSI, PCBoard, Avatar), rather than a grid of cells with a header.
bool IsStreamType(ArtType type);

// "/INFO"'s line: "Type: PCBoard (its .pcb extension)".
std::string DescribeArtType(const ArtTypeChoice& choice);

}  // namespace tintrove
