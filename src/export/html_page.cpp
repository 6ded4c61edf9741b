#include "export/html_page.h"

#include <cstdint>
#include <span>
#include <string>

#include "screen/attribute.h"
#include "screen/palette.h"
#include "text/cp437.h"

namespace tintrove {
namespace {

// The page goes to the sink in pieces of about this size.
constexpr std::size_t kPieceSize = 64 * 1024;
// The embedded font is encoded this many bytes at a time: a multiple of 3,
// so that the pieces' base64 joins up as the whole file's would.
constexpr std::size_t kBase64Chunk = 48 * 1024;
static_assert(kBase64Chunk % 3 == 0);

constexpr int kConsoleColours = 16;
constexpr std::string_view kHexDigits = "0123456789ABCDEF";

// The page's glyph cell: 16 pixels, the VGA font's height, with the lines
// as tall as the font so that the rows of block characters touch.
constexpr std::string_view kPageStyle =
    "html,body{margin:0;padding:0;background:#000}\n"
    "pre{margin:0;padding:0;font-size:16px;line-height:16px;"
    "white-space:pre;overflow-wrap:normal;word-break:normal;"
    "text-size-adjust:none;-webkit-text-size-adjust:none;";
// Monospace fonts with the box drawing and block characters, most likely
// present first; the generic family last.
constexpr std::string_view kFallbackFonts =
    "\"Cascadia Mono\",\"DejaVu Sans Mono\",Consolas,\"Liberation Mono\",\"Courier New\","
    "monospace";

// Gathers the page and hands it to the sink in pieces.
class PageWriter {
 public:
  explicit PageWriter(const ExportSink& sink) : sink(sink) { text.reserve(kPieceSize * 2); }
  PageWriter(const PageWriter&) = delete;
  PageWriter& operator=(const PageWriter&) = delete;

  std::string& Text() { return text; }
  PageWriter& operator<<(std::string_view piece) {
    text += piece;
    return *this;
  }
  // Passes what is gathered on once it is a piece's worth.
  void Pass() {
    if (text.size() >= kPieceSize) Flush();
  }
  void Flush() {
    if (!text.empty()) sink(text);
    text.clear();
  }

 private:
  const ExportSink& sink;
  std::string text;
};

void AppendHexColour(RgbColour colour, std::string& out) {
  out += '#';
  for (const int component : {colour.red, colour.green, colour.blue}) {
    out += kHexDigits[(component >> 4) & 0xF];
    out += kHexDigits[component & 0xF];
  }
}

// Text for an HTML element's content or a quoted attribute value.
void AppendHtmlEscaped(std::string_view text, std::string& out) {
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
}

// Whether an ASCII character stands for itself in the page's quoted CSS
// string: letters, digits and the URL punctuation that means nothing to
// CSS or HTML. The quotes, the backslash, '<' (which could begin
// "</style>"), '>', the brackets, spaces and control characters are
// escaped.
bool StandsForItselfInCss(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
    case '-':
    case '.':
    case '_':
    case '~':
    case ':':
    case '/':
    case '?':
    case '#':
    case '@':
    case '!':
    case '$':
    case '&':
    case '*':
    case '+':
    case ',':
    case '=':
    case '%':
    case ';':
      return true;
    default:
      return false;
  }
}

// `text` as a double-quoted CSS string. ASCII outside the plain set above
// becomes a CSS escape (a backslash, the hexadecimal code and a space), so
// nothing in it can end the string, the rule or the style element. Other
// bytes, the UTF-8 of non-ASCII characters, are left as they are: none of
// them is a character CSS or HTML gives a meaning, and in a UTF-8 page
// they are the characters the URL was written with.
void AppendCssString(std::string_view text, std::string& out) {
  out += '"';
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80 || StandsForItselfInCss(c)) {
      out += c;
      continue;
    }
    out += '\\';
    if (byte >= 0x10) out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 0xF];
    out += ' ';
  }
  out += '"';
}

std::string_view MediaTypeOf(FontKind kind) {
  switch (kind) {
    case FontKind::Woff:
      return "font/woff";
    case FontKind::Woff2:
      return "font/woff2";
    case FontKind::TrueType:
      break;
  }
  return "font/ttf";
}

std::string_view FormatOf(FontKind kind) {
  switch (kind) {
    case FontKind::Woff:
      return "woff";
    case FontKind::Woff2:
      return "woff2";
    case FontKind::TrueType:
      break;
  }
  return "truetype";
}

// The @font-face rule for the loaded or embedded font; nothing without
// either.
void WriteFontFace(const HtmlPageOptions& options, PageWriter& page) {
  if (!options.embeddedFont && options.fontUrl.empty()) return;
  page << "@font-face{font-family:\"" << kHtmlFontFamily << "\";src:";
  if (options.embeddedFont) {
    const EmbeddedFont& font = *options.embeddedFont;
    page << "url(\"data:" << MediaTypeOf(font.kind) << ";base64,";
    const std::string_view bytes = font.bytes;
    for (std::size_t at = 0; at < bytes.size(); at += kBase64Chunk) {
      AppendBase64(bytes.substr(at, kBase64Chunk), page.Text());
      page.Pass();
    }
    page << "\") format(\"" << FormatOf(font.kind) << "\")";
    if (!options.fontUrl.empty()) page << ",";
  }
  if (!options.fontUrl.empty()) {
    page << "url(";
    AppendCssString(options.fontUrl, page.Text());
    page << ")";
  }
  page << "}\n";
}

void WriteStyle(const HtmlPageOptions& options, PageWriter& page) {
  page << "<style>\n";
  WriteFontFace(options, page);
  page << kPageStyle << "font-family:";
  if (options.embeddedFont || !options.fontUrl.empty()) {
    page << "\"" << kHtmlFontFamily << "\",";
  }
  page << kFallbackFonts << "}\n";
  // A class per console colour, by its nibble: f0-f15 the foregrounds,
  // b0-b15 the backgrounds.
  for (int colour = 0; colour < kConsoleColours; ++colour) {
    const std::string number = std::to_string(colour);
    page << ".f" << number << "{color:";
    AppendHexColour(kVgaPalette[colour], page.Text());
    page << "}\n.b" << number << "{background-color:";
    AppendHexColour(kVgaPalette[colour], page.Text());
    page << "}\n";
  }
  page << "</style>\n";
}

// The character a cell's glyph is written as. A cell holds a code page 437
// glyph, which is always text; were a control character to reach one, it
// is written as its glyph (a line feed would otherwise break the row), and
// what HTML cannot carry (C1 controls, surrogates, values past Unicode) as
// the replacement character.
char32_t PageCharacter(char32_t glyph) {
  if (glyph < 0x20 || glyph == 0x7F) return Cp437Glyph(static_cast<std::uint8_t>(glyph));
  if ((glyph >= 0x80 && glyph < 0xA0) || (glyph >= 0xD800 && glyph < 0xE000) || glyph > 0x10FFFF) {
    return U'\uFFFD';
  }
  return glyph;
}

void AppendGlyph(char32_t glyph, std::string& out) {
  switch (glyph) {
    case U'&':
      out += "&amp;";
      return;
    case U'<':
      out += "&lt;";
      return;
    case U'>':
      out += "&gt;";
      return;
    default:
      break;
  }
  char encoded[4];
  out.append(encoded, EncodeUtf8(PageCharacter(glyph), encoded));
}

// The two colours a cell is shown in, as one number (background nibble
// above foreground nibble, the exact pair above both): what decides where
// a run of cells ends.
int ColoursOf(const Cell& cell) {
  const Attribute attribute = Attribute::FromWord(cell.attribute);
  return attribute.Foreground().Nibble() | (attribute.Background().Nibble() << 4) |
         (cell.pair << 8);
}

// A run's opening tag: the VGA colours' classes, or for exact colours
// inline RGB styles (a side without one in its VGA colour).
void OpenSpan(const Cell& cell, const ColourPairTable& pairs, std::string& out) {
  const Attribute attribute = Attribute::FromWord(cell.attribute);
  if (cell.pair == 0) {
    out += "<span class=\"f";
    out += std::to_string(attribute.Foreground().Nibble());
    out += " b";
    out += std::to_string(attribute.Background().Nibble());
    out += "\">";
    return;
  }
  const ColourPair shown = pairs.Shown(attribute, cell.pair);
  out += "<span style=\"color:";
  AppendHexColour(RgbOf(shown.foreground), out);
  out += ";background-color:";
  AppendHexColour(RgbOf(shown.background), out);
  out += "\">";
}

// One row: a span per run of cells in the same colours, closed before the
// row's line feed so that no span crosses a line.
void WriteRow(std::span<const Cell> row, const ColourPairTable& pairs, std::string& out) {
  std::size_t start = 0;
  while (start < row.size()) {
    const int colours = ColoursOf(row[start]);
    OpenSpan(row[start], pairs, out);
    std::size_t end = start;
    for (; end < row.size() && ColoursOf(row[end]) == colours; ++end)
      AppendGlyph(row[end].glyph, out);
    out += "</span>";
    start = end;
  }
  out += '\n';
}

}  // namespace

std::optional<FontKind> FontKindOf(std::string_view bytes) {
  const std::string_view magic = bytes.substr(0, 4);
  if (magic == std::string_view("\x00\x01\x00\x00", 4) || magic == "true") {
    return FontKind::TrueType;
  }
  if (magic == "wOFF") return FontKind::Woff;
  if (magic == "wOF2") return FontKind::Woff2;
  return std::nullopt;
}

void AppendBase64(std::string_view bytes, std::string& out) {
  static constexpr std::string_view kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  out.reserve(out.size() + (bytes.size() + 2) / 3 * 4);
  std::size_t at = 0;
  auto byte = [&bytes](std::size_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i]));
  };
  for (; at + 3 <= bytes.size(); at += 3) {
    const std::uint32_t group = (byte(at) << 16) | (byte(at + 1) << 8) | byte(at + 2);
    out += kAlphabet[(group >> 18) & 0x3F];
    out += kAlphabet[(group >> 12) & 0x3F];
    out += kAlphabet[(group >> 6) & 0x3F];
    out += kAlphabet[group & 0x3F];
  }
  const std::size_t left = bytes.size() - at;
  if (left == 0) return;
  const std::uint32_t group = (byte(at) << 16) | (left == 2 ? byte(at + 1) << 8 : 0);
  out += kAlphabet[(group >> 18) & 0x3F];
  out += kAlphabet[(group >> 12) & 0x3F];
  out += left == 2 ? kAlphabet[(group >> 6) & 0x3F] : '=';
  out += '=';
}

std::string Base64(std::string_view bytes) {
  std::string out;
  AppendBase64(bytes, out);
  return out;
}

void WriteHtmlPage(const Picture& picture, const HtmlPageOptions& options, const ExportSink& sink) {
  PageWriter page(sink);
  page << "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>";
  AppendHtmlEscaped(options.title, page.Text());
  page << "</title>\n";
  WriteStyle(options, page);
  page << "</head>\n<body>\n<pre>";
  for (int row = 0; row < picture.Rows(); ++row) {
    WriteRow(picture.Row(row), picture.ColourPairs(), page.Text());
    page.Pass();
  }
  page << "</pre>\n</body>\n</html>\n";
  page.Flush();
}

}  // namespace tintrove
