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

// The first `length` bytes of `text` made safe (see TitleText).
std::string SafeText(const char* text, std::size_t length) {
  std::string safe;
  Utf8Decoder decoder;
  for (std::size_t i = 0; i < length; ++i) {
    const Utf8Decoder::Result result = decoder.Push(static_cast<std::uint8_t>(text[i]));
    AppendLoneBytes(safe, result);
    if (result.hasCharacter) Append(safe, result.character);
  }
  AppendLoneBytes(safe, decoder.Flush());
  return safe;
}

}  // namespace

std::string TitleText(const char* title) {
  if (!title) return {};
  return SafeText(title, strnlen(title, kTitleLength));
}

std::string ShownName(const char* name) {
  std::string text;
  if (!name) return text;
  // A C0 control or DEL is shown as its glyph rather than dropped: visible,
  // and it acts on nothing.
  const auto appendShown = [&text](char32_t c) {
    if (c < 0x20 || c == 0x7F) c = Cp437Glyph(static_cast<std::uint8_t>(c));
    Append(text, c);
  };
  Utf8Decoder decoder;
  for (const char* at = name; *at != '\0'; ++at) {
    const Utf8Decoder::Result result = decoder.Push(static_cast<std::uint8_t>(*at));
    for (int i = 0; i < result.loneCount; ++i) appendShown(Cp437Glyph(result.loneBytes[i]));
    if (result.hasCharacter) appendShown(result.character);
  }
  const Utf8Decoder::Result rest = decoder.Flush();
  for (int i = 0; i < rest.loneCount; ++i) appendShown(Cp437Glyph(rest.loneBytes[i]));
  return text;
}

}  // namespace tintrove
