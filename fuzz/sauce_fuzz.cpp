// Feeds arbitrary bytes to the SAUCE reader as a whole file, both ways a
// caller uses it: ReadArtLayout over the whole file, and ReadSauceTrailer over
// the last kSauceTailBytes followed by FindPictureEnd over the front. The two
// must agree, and what they report must describe the bytes: the picture holds
// no 0x1A, the trailer lies inside the file, a comment block is really there,
// and no decoded field is longer than its place in the record. Any violation
// aborts, so the fuzzer keeps the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "bytes/sauce.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

// Decoded text never ends in padding and never outgrows its field.
void CheckText(const std::string& text, std::size_t fieldBytes) {
  Check(text.size() <= fieldBytes);
  Check(text.empty() || (text.back() != ' ' && text.back() != '\0'));
}

void CheckRecord(const tintrove::SauceRecord& record, std::string_view file,
                 std::size_t trailerStart) {
  using namespace tintrove;
  const std::size_t recordStart = file.size() - kSauceRecordBytes;
  Check(file.substr(recordStart, 7) == "SAUCE00");
  CheckText(record.title, 35);
  CheckText(record.author, 20);
  CheckText(record.group, 20);
  CheckText(record.date, 8);
  CheckText(record.fontName, 22);
  Check(record.fontName.find('\0') == std::string::npos);

  Check(record.comments.size() <= kSauceMaxCommentLines);
  if (record.comments.empty()) {
    Check(trailerStart == recordStart);
  } else {
    // Comments come only from a block of exactly the declared size, right in
    // front of the record, that begins with COMNT.
    Check(record.comments.size() == record.declaredComments);
    const std::size_t blockBytes =
        kSauceCommentIdBytes + record.comments.size() * kSauceCommentLineBytes;
    Check(trailerStart + blockBytes == recordStart);
    Check(file.substr(trailerStart, kSauceCommentIdBytes) == "COMNT");
    for (const std::string& line : record.comments) CheckText(line, kSauceCommentLineBytes);
  }

  Check(record.CanvasWidth() >= 1);
  if (const auto hint = record.CanvasWidthHint()) {
    Check(*hint >= 1 && *hint <= kSauceMaxPlausibleWidth);
  }
  if (record.IceColours()) Check((record.flags & kSauceFlagNonBlink) != 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tintrove;
  const std::string_view file(reinterpret_cast<const char*>(data), size);

  const ArtLayout layout = ReadArtLayout(file);
  Check(layout.pictureEnd <= layout.trailerStart);
  Check(layout.trailerStart <= size);
  Check(file.substr(0, layout.pictureEnd).find('\x1A') == std::string_view::npos);
  Check(layout.pictureEnd == layout.trailerStart || file[layout.pictureEnd] == '\x1A');

  const bool looksLikeRecord =
      size >= kSauceRecordBytes && file.substr(size - kSauceRecordBytes, 7) == "SAUCE00";
  Check(layout.record.has_value() == looksLikeRecord);
  if (layout.record) {
    CheckRecord(*layout.record, file, layout.trailerStart);
  } else {
    Check(layout.trailerStart == size);
  }

  // The streaming path: the tail first, then the front up to the trailer.
  const std::size_t tailBytes = size < kSauceTailBytes ? size : kSauceTailBytes;
  const SauceTrailer trailer = ReadSauceTrailer(size, file.substr(size - tailBytes));
  Check(trailer.trailerStart == layout.trailerStart);
  Check(trailer.record.has_value() == layout.record.has_value());
  if (trailer.record) Check(trailer.record->comments == layout.record->comments);
  Check(FindPictureEnd(file.substr(0, trailer.trailerStart)) == layout.pictureEnd);
  return 0;
}
