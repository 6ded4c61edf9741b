#pragma once
// Text as a terminal that takes no control sequences of ours is given it:
// the glyphs of the bytes as UTF-8 (code page 437 glyphs, or UTF-8 in the
// UTF-8 code page, a byte outside a valid sequence as its code page 437
// glyph), the line and position controls a terminal carries out as the
// console does (BEL, BS, TAB, LF, CR) passed on, every other control byte
// shown as its glyph. A UTF-8 character split between writes is kept until
// its rest comes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "text/code_page.h"
#include "text/utf8_decoder.h"

namespace tintrove {

class ShownText {
 public:
  // `lineEnd` is what LF goes out as ("\n", or "\r\n" where the terminal
  // does not add the CR itself).
  explicit ShownText(std::string lineEnd = "\n") : lineEnd(std::move(lineEnd)) {}

  // The bytes' glyphs, appended to `shown`.
  void Translate(const char* data, std::size_t length, std::string& shown);
  // Changes the code page; a character the old one left unfinished is
  // appended to `shown` as the glyphs of its bytes.
  void SetCodePage(OutputCodePage page, std::string& shown);
  OutputCodePage CodePage() const { return codePage; }

 private:
  void AppendByteGlyph(std::string& shown, std::uint8_t byte) const;

  std::string lineEnd;
  OutputCodePage codePage = OutputCodePage::Cp437;
  Utf8Decoder decoder;
};

}  // namespace tintrove
