// Reads the SAUCE trailer from a file's last bytes; see sauce.h for the layout
// and why every field is treated as untrusted.
#include "bytes/sauce.h"

#include <utility>

namespace tintrove {
namespace {

constexpr std::string_view kRecordId = "SAUCE00";
constexpr std::string_view kCommentId = "COMNT";
constexpr char kEndOfFile = '\x1A';

// Offsets of the fields inside the 128-byte record.
constexpr std::size_t kTitleAt = 7, kTitleBytes = 35;
constexpr std::size_t kAuthorAt = 42, kAuthorBytes = 20;
constexpr std::size_t kGroupAt = 62, kGroupBytes = 20;
constexpr std::size_t kDateAt = 82, kDateBytes = 8;
constexpr std::size_t kFileSizeAt = 90;
constexpr std::size_t kDataTypeAt = 94;
constexpr std::size_t kFileTypeAt = 95;
constexpr std::size_t kTInfo1At = 96;
constexpr std::size_t kTInfo2At = 98;
constexpr std::size_t kCommentsAt = 104;
constexpr std::size_t kFlagsAt = 105;
constexpr std::size_t kFontAt = 106, kFontBytes = 22;
static_assert(kFontAt + kFontBytes == kSauceRecordBytes);

// Drops the padding that tools put after text: spaces and NULs.
std::string TrimmedText(std::string_view field) {
  const std::size_t last = field.find_last_not_of(std::string_view(" \0", 2));
  return std::string(last == std::string_view::npos ? std::string_view()
                                                    : field.substr(0, last + 1));
}

// The font name is a NUL-terminated string; bytes after the first NUL are
// leftovers from whatever the buffer held before.
std::string FontText(std::string_view field) {
  const std::size_t nul = field.find('\0');
  return TrimmedText(field.substr(0, nul));
}

std::uint8_t Byte(std::string_view record, std::size_t at) {
  return static_cast<std::uint8_t>(record[at]);
}

std::uint16_t Little16(std::string_view record, std::size_t at) {
  return static_cast<std::uint16_t>(Byte(record, at) | (Byte(record, at + 1) << 8));
}

std::uint32_t Little32(std::string_view record, std::size_t at) {
  return static_cast<std::uint32_t>(Little16(record, at)) |
         (static_cast<std::uint32_t>(Little16(record, at + 2)) << 16);
}

SauceRecord DecodeRecord(std::string_view record) {
  SauceRecord decoded;
  decoded.title = TrimmedText(record.substr(kTitleAt, kTitleBytes));
  decoded.author = TrimmedText(record.substr(kAuthorAt, kAuthorBytes));
  decoded.group = TrimmedText(record.substr(kGroupAt, kGroupBytes));
  decoded.date = TrimmedText(record.substr(kDateAt, kDateBytes));
  decoded.declaredFileSize = Little32(record, kFileSizeAt);
  decoded.dataType = Byte(record, kDataTypeAt);
  decoded.fileType = Byte(record, kFileTypeAt);
  decoded.width = Little16(record, kTInfo1At);
  decoded.lines = Little16(record, kTInfo2At);
  decoded.declaredComments = Byte(record, kCommentsAt);
  decoded.flags = Byte(record, kFlagsAt);
  decoded.fontName = FontText(record.substr(kFontAt, kFontBytes));
  return decoded;
}

}  // namespace

bool SauceRecord::IsCharacterStream() const {
  if (dataType != kSauceDataCharacter) return false;
  switch (fileType) {
    case kSauceFileAscii:
    case kSauceFileAnsi:
    case kSauceFileAnsiMation:
    case kSauceFilePcBoard:
    case kSauceFileAvatar:
    case kSauceFileTundraDraw:
      return true;
    default:
      return false;
  }
}

bool SauceRecord::FlagsDefined() const {
  // Only ASCII, ANSi and ANSiMation define TFlags, and binary text (BIN);
  // in any other record the byte means nothing, whatever its bits.
  if (dataType == kSauceDataBinaryText) return true;
  return dataType == kSauceDataCharacter &&
         (fileType == kSauceFileAscii || fileType == kSauceFileAnsi ||
          fileType == kSauceFileAnsiMation);
}

bool SauceRecord::IceColours() const { return FlagsDefined() && (flags & kSauceFlagNonBlink) != 0; }

std::uint8_t SauceRecord::LetterSpacing() const {
  if (!FlagsDefined()) return 0;
  return static_cast<std::uint8_t>((flags >> kSauceLetterSpacingShift) & kSauceTwoBits);
}

int SauceRecord::LetterSpacingDots() const {
  switch (LetterSpacing()) {
    case kSauceLetterSpacing8:
      return 8;
    case kSauceLetterSpacing9:
      return 9;
    default:
      return 0;
  }
}

std::uint8_t SauceRecord::AspectRatio() const {
  if (!FlagsDefined()) return 0;
  return static_cast<std::uint8_t>((flags >> kSauceAspectRatioShift) & kSauceTwoBits);
}

std::uint16_t SauceRecord::CanvasWidth() const { return width == 0 ? kSauceDefaultWidth : width; }

std::optional<std::uint16_t> SauceRecord::CanvasWidthHint() const {
  if (!IsCharacterStream()) return std::nullopt;
  const std::uint16_t columns = CanvasWidth();
  if (columns > kSauceMaxPlausibleWidth) return std::nullopt;
  return columns;
}

SauceTrailer ReadSauceTrailer(std::size_t fileSize, std::string_view tail) {
  // Only the file's own bytes count: a tail longer than the file is cut to it.
  if (tail.size() > fileSize) tail.remove_prefix(tail.size() - fileSize);
  const std::size_t tailStart = fileSize - tail.size();

  SauceTrailer trailer;
  trailer.trailerStart = fileSize;
  if (tail.size() < kSauceRecordBytes) return trailer;
  const std::size_t recordInTail = tail.size() - kSauceRecordBytes;
  const std::string_view recordBytes = tail.substr(recordInTail);
  if (recordBytes.substr(0, kRecordId.size()) != kRecordId) return trailer;

  SauceRecord record = DecodeRecord(recordBytes);
  std::size_t startInTail = recordInTail;
  // The comment block must begin exactly where the count puts it, inside the
  // bytes we hold; otherwise the count is wrong and there are no comments.
  const std::size_t blockBytes =
      kSauceCommentIdBytes + std::size_t{record.declaredComments} * kSauceCommentLineBytes;
  if (record.declaredComments > 0 && blockBytes <= recordInTail &&
      tail.substr(recordInTail - blockBytes, kCommentId.size()) == kCommentId) {
    startInTail = recordInTail - blockBytes;
    record.comments.reserve(record.declaredComments);
    for (std::size_t line = 0; line < record.declaredComments; ++line) {
      const std::size_t at = startInTail + kSauceCommentIdBytes + line * kSauceCommentLineBytes;
      record.comments.push_back(TrimmedText(tail.substr(at, kSauceCommentLineBytes)));
    }
  }
  trailer.trailerStart = tailStart + startInTail;
  trailer.record = std::move(record);
  return trailer;
}

std::size_t FindPictureEnd(std::string_view bytes) {
  const std::size_t end = bytes.find(kEndOfFile);
  return end == std::string_view::npos ? bytes.size() : end;
}

ArtLayout ReadArtLayout(std::string_view file) {
  const std::size_t tailBytes = file.size() < kSauceTailBytes ? file.size() : kSauceTailBytes;
  SauceTrailer trailer = ReadSauceTrailer(file.size(), file.substr(file.size() - tailBytes));
  ArtLayout layout;
  layout.trailerStart = trailer.trailerStart;
  layout.pictureEnd = FindPictureEnd(file.substr(0, trailer.trailerStart));
  layout.record = std::move(trailer.record);
  return layout;
}

}  // namespace tintrove
