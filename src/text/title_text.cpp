#include "text/title_text.h"

#include <cstring>

#include "text/cp437.h"
#include "text/utf8_decoder.h"

namespace tintrove {

namespace {

// Control characters (C0, DEL, C1) and the bidirectional embeddings,
// overrides and isolates, which would turn the text around them on a
// terminal or in a browser.
bool IsControl(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069);
}

void Append(std::string& text, char32_t c) {
  if (IsControl(c)) return;
  char encoded[4];
  text.append(encoded, EncodeUtf8(c, encoded));
}

void AppendLoneBytes(std::string& text, const Utf8Decoder::Result& result) {
  for (int i = 0; i < result.loneCount; ++i) {
    if (result.loneBytes[i] < 0x20 || result.loneBytes[i] == 0x7F) continue;
    Append(text, Cp437Glyph(result.loneBytes[i]));
  }
}

// What becomes of a C0 control or DEL: dropped (titles) or shown as its
// code page 437 glyph (names in the program's own lines: visible, and it
// acts on nothing).
enum class C0Controls { Dropped, AsGlyphs };

// The first `length` bytes of `text` made safe (see TitleText).
std::string SafeText(const char* text, std::size_t length, C0Controls c0) {
  std::string safe;
  Utf8Decoder decoder;
  for (std::size_t i = 0; i < length; ++i) {
    const Utf8Decoder::Result result = decoder.Push(static_cast<std::uint8_t>(text[i]));
    AppendLoneBytes(safe, result);
    if (!result.hasCharacter) continue;
    const char32_t c = result.character;
    const bool c0Glyph = c0 == C0Controls::AsGlyphs && (c < 0x20 || c == 0x7F);
    Append(safe, c0Glyph ? Cp437Glyph(static_cast<std::uint8_t>(c)) : c);
  }
  AppendLoneBytes(safe, decoder.Flush());
  return safe;
}

}  // namespace

std::string TitleText(const char* title) {
  if (!title) return {};
  return SafeText(title, strnlen(title, kTitleLength), C0Controls::Dropped);
}

std::string ShownName(const char* name) {
  if (!name) return {};
  return SafeText(name, std::strlen(name), C0Controls::AsGlyphs);
}

}  // namespace tintrove
