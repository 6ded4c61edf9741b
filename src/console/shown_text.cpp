#include "console/shown_text.h"

#include "text/cp437.h"
#include "text/utf8_decoder.h"

namespace tintrove {

namespace {

// Shown for a valid UTF-8 character that would not take exactly one cell.
constexpr char32_t kReplacementCharacter = U'\uFFFD';

void AppendGlyph(std::string& shown, char32_t glyph) {
  char bytes[4];
  shown.append(bytes, EncodeUtf8(glyph, bytes));
}

}  // namespace

void ShownText::AppendByteGlyph(std::string& shown, std::uint8_t byte) const {
  switch (byte) {
    case 0x0A:
      shown += lineEnd;
      return;
    case 0x07:
    case 0x08:
    case 0x09:
    case 0x0D:
      shown += static_cast<char>(byte);
      return;
    default:
      AppendGlyph(shown, Cp437Glyph(byte));
  }
}

void ShownText::Translate(const char* data, std::size_t length, std::string& shown) {
  shown.reserve(shown.size() + length);
  for (std::size_t i = 0; i < length; ++i) {
    const auto byte = static_cast<std::uint8_t>(data[i]);
    if (codePage == OutputCodePage::Cp437) {
      AppendByteGlyph(shown, byte);
      continue;
    }
    const Utf8Decoder::Result result = decoder.Push(byte);
    for (int lone = 0; lone < result.loneCount; ++lone) {
      AppendGlyph(shown, Cp437Glyph(result.loneBytes[lone]));
    }
    if (!result.hasCharacter) continue;
    if (result.character < 0x80) {
      AppendByteGlyph(shown, static_cast<std::uint8_t>(result.character));
    } else {
      AppendGlyph(shown, IsSingleCellCharacter(result.character) ? result.character
                                                                 : kReplacementCharacter);
    }
  }
}

void ShownText::SetCodePage(OutputCodePage page, std::string& shown) {
  if (page == codePage) return;
  if (decoder.Pending()) {
    const Utf8Decoder::Result rest = decoder.Flush();
    for (int i = 0; i < rest.loneCount; ++i) AppendGlyph(shown, Cp437Glyph(rest.loneBytes[i]));
  }
  codePage = page;
}

}  // namespace tintrove
