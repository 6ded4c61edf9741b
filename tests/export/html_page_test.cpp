// The web page of a whole picture: read back as a browser would read it,
// its <pre> must give the picture's glyphs and colours cell for cell, on
// small pictures, the render fixtures and the whole real corpus. Text that
// reaches the page from outside (the title, the font URL) stays text, and
// an embedded font is its file's bytes.
#include "export/html_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/whole_picture.h"
#include "config/run_settings.h"
#include "screen/attribute.h"
#include "screen/palette.h"
#include "support/temp_folder.h"
#include "text/cp437.h"

namespace tintrove {
namespace {

// ---------------------------------------------------------------------------
// Making pictures and pages.

std::vector<Cell> Cells(std::u32string_view glyphs, Attribute attribute) {
  // Every cell gets the same attribute word and one glyph of the string, so the row is as wide as
  // the string.
  std::vector<Cell> cells;
  for (const char32_t glyph : glyphs) cells.push_back({glyph, attribute.Word()});
  return cells;
}

// Concatenates runs of cells into one row, to build rows whose colours change part way along.
std::vector<Cell> Joined(std::initializer_list<std::vector<Cell>> runs) {
  std::vector<Cell> row;
  for (const auto& run : runs) row.insert(row.end(), run.begin(), run.end());
  return row;
}

// Rows are appended in order; each is expected to hold `columns` cells.
Picture PictureOf(int columns, const std::vector<std::vector<Cell>>& rows) {
  Picture picture(columns);
  for (const auto& row : rows) picture.AppendRow(row);
  return picture;
}

// Gathers every piece the writer hands to the sink into one string, so the tests see the whole
// page.
std::string PageOf(const Picture& picture, const HtmlPageOptions& options = {}) {
  std::string page;
  WriteHtmlPage(picture, options, [&page](std::string_view piece) { page += piece; });
  return page;
}

// Three attributes whose spans the tests find by class name, f14 b1 for yellow on blue and f6 b4
// for brown on red.
const Attribute kGreyOnBlack = Attribute::Reset();
const Attribute kYellowOnBlue = Attribute::Of(colours::kYellow, colours::kBlue);
const Attribute kBrownOnRed = Attribute::Of(colours::kBrown, colours::kRed);

// Overlapping matches count, because each search restarts one byte after the last hit: "aa" occurs
// twice in "aaa".
std::size_t Occurrences(std::string_view text, std::string_view what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string_view::npos;
       at = text.find(what, at + 1)) {
    ++count;
  }
  return count;
}

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  // The cast to unsigned char keeps bytes above 0x7F, such as UTF-8 in a title, out of the
  // negative values std::tolower does not accept.
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lowered;
}

// ---------------------------------------------------------------------------
// Reading a page back as a browser would: the classes its style declares,
// then the <pre> as rows of glyphs, each in the colours of its span.

struct PageCell {
  // The glyph and the two colours a browser would show for one character of the <pre>.
  char32_t glyph = 0;
  RgbColour foreground;
  RgbColour background;
};

struct ParsedPage {
  // One entry per line feed in the <pre>; when error is set, rows holds whatever was read before
  // the failure.
  std::vector<std::vector<PageCell>> rows;
  std::string error;  // empty when the page was read whole
};

struct ClassColours {
  // Class name to colour, for .name{color:...} and .name{background-color:...} rules respectively.
  std::map<std::string, RgbColour> foregrounds;
  std::map<std::string, RgbColour> backgrounds;
};

// Takes the first `open`, then the first `close` after it. A missing marker gives an empty view,
// the same as empty content.
std::string_view Between(std::string_view text, std::string_view open, std::string_view close) {
  const std::size_t start = text.find(open);
  if (start == std::string_view::npos) return {};
  const std::size_t end = text.find(close, start + open.size());
  if (end == std::string_view::npos) return {};
  return text.substr(start + open.size(), end - start - open.size());
}

RgbColour RgbOfHex(const std::string& hex) {
  // Six hex digits read as one number and split into bytes: "AA5500" is 0xAA5500, giving red 170,
  // green 85 and blue 0.
  const auto value = std::stoul(hex, nullptr, 16);
  return {static_cast<int>(value >> 16), static_cast<int>((value >> 8) & 0xFF),
          static_cast<int>(value & 0xFF)};
}

// The rules of the form .name{color:#RRGGBB} and
// .name{background-color:#RRGGBB} in the page's style.
ClassColours ReadClassColours(std::string_view page) {
  const std::string style(Between(page, "<style>", "</style>"));
  const std::regex rule(R"(\.([A-Za-z0-9_-]+)\{(color|background-color):#([0-9A-Fa-f]{6})\})");
  ClassColours classes;
  for (std::sregex_iterator it(style.begin(), style.end(), rule), end; it != end; ++it) {
    // Group 2 picks the table and group 1 is the class name; if a name is declared twice, the
    // later rule's colour wins.
    auto& table = (*it)[2] == "color" ? classes.foregrounds : classes.backgrounds;
    table[(*it)[1]] = RgbOfHex((*it)[3]);
  }
  return classes;
}

// Decodes one UTF-8 character at `at`; none for a malformed one.
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& at) {
  // The length comes from the lead byte's high bits: 110xxxxx gives 2, 1110xxxx gives 3, 11110xxx
  // gives 4. A continuation byte or 0xF8 and above as the lead gives 0 and no character. `at` must
  // be inside the text.
  const auto lead = static_cast<unsigned char>(text[at]);
  int length = lead < 0x80         ? 1
               : (lead >> 5) == 6  ? 2
               : (lead >> 4) == 14 ? 3
               : (lead >> 3) == 30 ? 4
                                   : 0;
  if (length == 0 || at + length > text.size()) return std::nullopt;
  // The mask keeps the lead's payload bits: 0x7F >> 2 is 0x1F for two bytes, 0x0F for three and
  // 0x07 for four.
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (next & 0x3F);
  }
  // `at` moves only on success; on a failure the caller stops at once.
  at += length;
  return c;
}

// The character of an entity at `at` (the '&'); none for one this reader
// does not know, which the page has no reason to use.
std::optional<char32_t> DecodeEntity(std::string_view text, std::size_t& at) {
  // `at` moves past the ';' even for an unknown name. A numeric entity is read in hex after "#x"
  // or "#X", otherwise in decimal: "&#x263A;" gives U+263A and "&#38;" gives '&'.
  const std::size_t end = text.find(';', at);
  if (end == std::string_view::npos) return std::nullopt;
  const std::string name(text.substr(at + 1, end - at - 1));
  at = end + 1;
  static const std::map<std::string, char32_t> kNamed = {
      {"amp", U'&'}, {"lt", U'<'}, {"gt", U'>'}, {"quot", U'"'}};
  if (const auto found = kNamed.find(name); found != kNamed.end()) return found->second;
  if (name.size() > 1 && name[0] == '#') {
    const bool hex = name[1] == 'x' || name[1] == 'X';
    return static_cast<char32_t>(std::stoul(name.substr(hex ? 2 : 1), nullptr, hex ? 16 : 10));
  }
  return std::nullopt;
}

// Reads in two passes, the style's classes first and then the single <pre> character by character.
// Every character must sit inside exactly one span that gives both colours. The first thing that
// does not fit stops the reading with an error.
ParsedPage ParsePage(std::string_view page) {
  ParsedPage parsed;
  const ClassColours classes = ReadClassColours(page);
  const std::size_t open = page.find("<pre>");
  const std::size_t close = page.find("</pre>");
  if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
    parsed.error = "no <pre>";
    return parsed;
  }
  // Counting "<pre" rather than "<pre>" also catches a second pre element that has attributes.
  if (Occurrences(page, "<pre") != 1) {
    parsed.error = "more than one <pre>";
    return parsed;
  }
  // The 5 is the length of "<pre>".
  std::string_view text = page.substr(open + 5, close - open - 5);
  // As in a browser: a line feed right after <pre> is not part of it.
  if (!text.empty() && text[0] == '\n') text.remove_prefix(1);

  // Empty between spans, so a glyph that comes with no colours is found.
  std::optional<std::pair<RgbColour, RgbColour>> colours;  // of the open span
  std::vector<PageCell> row;
  // Records the reason and returns the page as read so far, so each failure is a single return
  // statement.
  auto fail = [&parsed](std::string why) {
    parsed.error = std::move(why);
    return parsed;
  };
  std::size_t at = 0;
  while (at < text.size()) {
    // 7 is the length of "</span>", which must close an open span.
    if (text.compare(at, 7, "</span>") == 0) {
      if (!colours) return fail("</span> with no span open");
      colours.reset();
      at += 7;
      continue;
    }
    // A span of exact colours names them in its own style.
    const std::string_view styled = "<span style=\"color:#";
    if (text.compare(at, styled.size(), styled) == 0) {
      if (colours) return fail("a span inside a span");
      const std::size_t end = text.find("\">", at);
      if (end == std::string_view::npos) return fail("an unclosed span tag");
      static const std::regex kStyle(R"(color:#([0-9A-F]{6});background-color:#([0-9A-F]{6}))");
      // The 13 skips the characters of <span style=" so that the style string starts at "color:#".
      // The regex accepts only uppercase hex and only this order of the two properties.
      const std::string style(text.substr(at + 13, end - at - 13));
      std::smatch match;
      if (!std::regex_match(style, match, kStyle)) return fail("a style not understood: " + style);
      colours.emplace(RgbOfHex(match[1]), RgbOfHex(match[2]));
      at = end + 2;
      continue;
    }
    // Any other markup must be a class span; a '<' that starts neither kind of span is an error.
    if (text[at] == '<') {
      const std::string_view prefix = "<span class=\"";
      if (text.compare(at, prefix.size(), prefix) != 0) {
        return fail("unexpected markup: " + std::string(text.substr(at, 20)));
      }
      if (colours) return fail("a span inside a span");
      const std::size_t end = text.find("\">", at);
      if (end == std::string_view::npos) return fail("an unclosed span tag");
      std::istringstream names(
          std::string(text.substr(at + prefix.size(), end - at - prefix.size())));
      std::optional<RgbColour> foreground, background;
      // The class list is split on whitespace. Each name must be declared in the style, and the
      // span must give exactly one foreground and one background.
      for (std::string name; names >> name;) {
        if (auto f = classes.foregrounds.find(name); f != classes.foregrounds.end()) {
          if (foreground) return fail("two foregrounds in one span");
          foreground = f->second;
        } else if (auto b = classes.backgrounds.find(name); b != classes.backgrounds.end()) {
          if (background) return fail("two backgrounds in one span");
          background = b->second;
        } else {
          return fail("a class the style does not declare: " + name);
        }
      }
      if (!foreground || !background) return fail("a span without both colours");
      colours.emplace(*foreground, *background);
      at = end + 2;
      continue;
    }
    // A line feed ends the row even when it is empty, so the number of rows is the number of line
    // feeds.
    if (text[at] == '\n') {
      parsed.rows.push_back(std::move(row));
      row.clear();
      ++at;
      continue;
    }
    // An '&' always starts an entity, so a bare ampersand in the art fails unless the page wrote
    // it as &amp;.
    const std::optional<char32_t> glyph =
        text[at] == '&' ? DecodeEntity(text, at) : DecodeUtf8(text, at);
    if (!glyph)
      return fail("a malformed character or entity in row " + std::to_string(parsed.rows.size()));
    if (!colours) return fail("text outside a span in row " + std::to_string(parsed.rows.size()));
    row.push_back({*glyph, colours->first, colours->second});
  }
  // The <pre> must end with every span closed and its last row ended by a line feed.
  if (colours) return fail("a span open at the end of the <pre>");
  if (!row.empty()) return fail("the last row is not ended by a line feed");
  return parsed;
}

std::string Hex(RgbColour colour) {
  char text[8];
  // Uppercase hex, the form the page's inline styles use, so the messages compare easily with the
  // page text.
  std::snprintf(text, sizeof text, "%02X%02X%02X", colour.red, colour.green, colour.blue);
  return text;
}

// Where the page read back differs from the picture; empty when it shows
// every cell as the picture holds it.
std::string PageDifferences(std::string_view page, const Picture& picture) {
  // Reading errors come back as they are. A difference in the row count is reported, and the
  // common rows are then compared. At most five rows or cells are reported, and a row of the wrong
  // length counts once and skips its cells.
  const ParsedPage parsed = ParsePage(page);
  if (!parsed.error.empty()) return parsed.error;
  std::ostringstream differences;
  if (static_cast<int>(parsed.rows.size()) != picture.Rows()) {
    differences << parsed.rows.size() << " rows, the picture has " << picture.Rows() << "\n";
  }
  int reported = 0;
  const int rows = std::min(static_cast<int>(parsed.rows.size()), picture.Rows());
  for (int r = 0; r < rows && reported < 5; ++r) {
    const auto& row = parsed.rows[r];
    if (static_cast<int>(row.size()) != picture.Columns()) {
      differences << "row " << r << ": " << row.size() << " cells, the picture has "
                  << picture.Columns() << "\n";
      ++reported;
      continue;
    }
    for (int c = 0; c < picture.Columns() && reported < 5; ++c) {
      const Cell& cell = picture.At(c, r);
      // The VGA colours come from the low nibbles of the cell's attribute word.
      const Attribute attribute = Attribute::FromWord(cell.attribute);
      // A cell's exact colours where it has them, else the VGA colours.
      const ColourPair exact = cell.pair != 0 ? picture.ColourPairs().At(cell.pair) : ColourPair{};
      const RgbColour foreground = exact.foreground.IsConsole()
                                       ? kVgaPalette[attribute.Foreground().Nibble()]
                                       : RgbOf(exact.foreground);
      const RgbColour background = exact.background.IsConsole()
                                       ? kVgaPalette[attribute.Background().Nibble()]
                                       : RgbOf(exact.background);
      const PageCell& shown = row[c];
      if (shown.glyph != cell.glyph || shown.foreground != foreground ||
          shown.background != background) {
        // Code points are printed in hex, and std::dec switches the stream back for the row and
        // column numbers of later messages.
        differences << "cell " << c << "," << r << ": U+" << std::hex
                    << static_cast<std::uint32_t>(shown.glyph) << " " << Hex(shown.foreground)
                    << " on " << Hex(shown.background) << ", the picture has U+"
                    << static_cast<std::uint32_t>(cell.glyph) << std::dec << " " << Hex(foreground)
                    << " on " << Hex(background) << "\n";
        ++reported;
      }
    }
  }
  return differences.str();
}

// ---------------------------------------------------------------------------
// Reading the style's CSS back.

// The double-quoted CSS string at `at`, its escapes decoded, and `at` past
// it; none when there is no well-formed string there.
std::optional<std::string> ReadCssString(std::string_view css, std::size_t& at) {
  // `at` must be on the opening quote. A backslash before a line feed drops both characters. A
  // backslash before a non-hex character gives that character. Up to six hex digits give a code
  // point, written as UTF-8: "\22 x" reads as '"' and then 'x'.
  if (at >= css.size() || css[at] != '"') return std::nullopt;
  std::string value;
  for (++at; at < css.size(); ++at) {
    const char c = css[at];
    if (c == '"') {
      ++at;
      return value;
    }
    // A raw line feed makes the string bad, so a URL holding one must reach the page escaped.
    if (c == '\n') return std::nullopt;  // a bad string: it ends the declaration
    if (c != '\\') {
      value += c;
      continue;
    }
    if (++at >= css.size()) return std::nullopt;
    if (css[at] == '\n') continue;
    if (!std::isxdigit(static_cast<unsigned char>(css[at]))) {
      value += css[at];
      continue;
    }
    std::size_t digits = 0;
    while (digits < 6 && at + digits < css.size() &&
           std::isxdigit(static_cast<unsigned char>(css[at + digits]))) {
      ++digits;
    }
    const auto code =
        static_cast<char32_t>(std::stoul(std::string(css.substr(at, digits)), nullptr, 16));
    at += digits;
    // A single space, tab or line feed after the hex digits belongs to the escape, so "\22 x" does
    // not keep the space.
    if (at < css.size() && (css[at] == ' ' || css[at] == '\t' || css[at] == '\n')) ++at;
    // The loop's ++at would otherwise skip the character that follows the escape.
    --at;  // the loop steps past the escape's last character
    char encoded[4];
    value.append(encoded, EncodeUtf8(code, encoded));
  }
  // Reaching the end of the text without a closing quote means there is no string.
  return std::nullopt;
}

struct FontFace {
  // The two lists run in parallel: formats has one entry per URL, so index i of each describes the
  // same src entry.
  std::vector<std::string> urls;     // the src list's URLs, decoded
  std::vector<std::string> formats;  // their format() hints, "" for none
};

// The @font-face rule's src list, read as CSS reads it; none when there is
// no rule or it does not end where the src list does.
std::optional<FontFace> ReadFontFace(std::string_view page) {
  // The rule must begin exactly with this family. Its entries are url("...") with an optional
  // format("..."), separated by bare commas, and the rule must close with "}\n". Anything else
  // means there is no rule, so a URL that leaks out of its string is detected.
  const std::string_view style = Between(page, "<style>", "</style>");
  const std::string_view start = "@font-face{font-family:\"tintrove-cp437\";src:";
  std::size_t at = style.find(start);
  if (at == std::string_view::npos) return std::nullopt;
  at += start.size();
  FontFace face;
  for (;;) {
    if (style.compare(at, 4, "url(") != 0) return std::nullopt;
    at += 4;
    const auto url = ReadCssString(style, at);
    if (!url || style.compare(at, 1, ")") != 0) return std::nullopt;
    ++at;
    face.urls.push_back(*url);
    face.formats.emplace_back();
    if (style.compare(at, 8, " format(") == 0) {
      at += 8;
      const auto format = ReadCssString(style, at);
      if (!format || style.compare(at, 1, ")") != 0) return std::nullopt;
      ++at;
      face.formats.back() = *format;
    }
    if (style.compare(at, 1, ",") == 0) {
      ++at;
      continue;
    }
    if (style.compare(at, 2, "}\n") != 0) return std::nullopt;
    return face;
  }
}

// The value of `property` in the style's rule for `selector`.
std::string StyleValue(std::string_view page, std::string_view selector,
                       std::string_view property) {
  // The rule must start the style or follow a line feed. The selector goes into the regex as
  // written, which works for "pre" and "html,body". The first declaration of the property is
  // returned, and "" is returned when there is none.
  const std::string style(Between(page, "<style>", "</style>"));
  const std::regex rule("(^|\\n)" + std::string(selector) + "\\{([^}]*)\\}");
  std::smatch match;
  if (!std::regex_search(style, match, rule)) return "";
  const std::string declarations = match[2];
  const std::regex declaration("(^|;)" + std::string(property) + ":([^;]*)");
  if (!std::regex_search(declarations, match, declaration)) return "";
  return match[2];
}

// Each letter adds 6 bits, and a byte is emitted whenever 8 or more are waiting. "Zg==" gives 25
// and 32, 12 bits, and emits 0x66 ('f') with 4 bits left over. Reading stops at the first '='.
// High bits that overflow the 32-bit accumulator are never read.
std::string DecodeBase64(std::string_view text) {
  static constexpr std::string_view kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string bytes;
  std::uint32_t bits = 0;
  int count = 0;
  for (const char c : text) {
    if (c == '=') break;
    bits = (bits << 6) | static_cast<std::uint32_t>(kAlphabet.find(c));
    count += 6;
    if (count >= 8) {
      count -= 8;
      bytes += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return bytes;
}

// ---------------------------------------------------------------------------
// What reaches the page from outside stays text.

TEST(HtmlPage, EscapesTheArtsTextAndKeepsItsGlyphs) {
  // &, < and > must become entities, while a quote and non-ASCII glyphs stay as UTF-8 in the
  // <pre>.
  struct Case {
    char32_t glyph;
    const char* written;  // as the <pre> holds it
  } cases[] = {
      {U'&', "&amp;"},       {U'<', "&lt;"},        {U'>', "&gt;"},
      {U'"', "\""},          {U'\u263A', "\u263A"},  // the smiley of byte 1
      {U'\u00A0', "\u00A0"}, {U'\u2592', "\u2592"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<std::uint32_t>(c.glyph));
    const std::u32string glyphs = {U'x', c.glyph, U'y'};
    const Picture picture = PictureOf(3, {Cells(glyphs, kGreyOnBlack)});
    const std::string page = PageOf(picture);
    // The written form must come between x and y inside the row's one span, and the row must end
    // with a line feed.
    EXPECT_NE(page.find(std::string("x") + c.written + "y</span>\n"), std::string::npos) << page;
    EXPECT_EQ(PageDifferences(page, picture), "");
  }
}

TEST(HtmlPage, TheTitleStaysText) {
  // Titles that try to close the title element, that hold raw or ready-made entities, that use the
  // wrong case, or that are non-ASCII or empty.
  const char* titles[] = {
      "</title><script>alert(1)</script>",
      "Tom & Jerry <3 &amp; more",
      "\"quoted\" and 'single' & </TITLE >",
      "\u00C6r\u00F8 \u263A fine art.ans",
      "",
  };
  for (const char* title : titles) {
    SCOPED_TRACE(title);
    HtmlPageOptions options;
    options.title = title;
    const std::string page = PageOf(PictureOf(1, {Cells(U"x", kGreyOnBlack)}), options);
    // Matching on the lowered page catches a "</TITLE" that a browser would also take as the end
    // of the title.
    EXPECT_EQ(Occurrences(Lowered(page), "</title"), 1u);
    EXPECT_EQ(Occurrences(Lowered(page), "<script"), 0u);
    // Read back as the browser reads a title: entities decoded.
    const std::string_view written = Between(page, "<title>", "</title>");
    std::string read;
    // Plain bytes are copied as they are and each entity is decoded, so the title must read back
    // byte for byte, an already escaped "&amp;" included.
    for (std::size_t at = 0; at < written.size();) {
      if (written[at] != '&') {
        read += written[at++];
        continue;
      }
      const auto character = DecodeEntity(written, at);
      ASSERT_TRUE(character) << written;
      char encoded[4];
      read.append(encoded, EncodeUtf8(*character, encoded));
    }
    EXPECT_EQ(read, title);
  }
}

TEST(HtmlPage, TheFontUrlStaysInItsCssString) {
  // Each URL tries to leave its CSS string or the style element, or to carry characters that need
  // CSS escaping. A URL that becomes markup, stops reading back as one src, or changes the art's
  // rendering fails the test.
  const char* urls[] = {
      "https://example.org/fonts/vga437.woff2",
      "x\");}</style><script>alert(1)</script>",
      "x');}</STYLE><script>",
      "a)b;}body{display:none}",
      "back\\slash\\\"quote",
      "line\nbreak\rand\ttab and space",
      "fonts/\u00E6\u263A.ttf?size=16&v=2#frag",
      "data:font/ttf;base64,AAEAAA==",
  };
  for (const char* url : urls) {
    SCOPED_TRACE(url);
    HtmlPageOptions options;
    options.fontUrl = url;
    const Picture picture = PictureOf(2, {Cells(U"<>", kBrownOnRed)});
    const std::string page = PageOf(picture, options);
    const std::string lowered = Lowered(page);
    // The style element ends where the page ends it, and nothing else
    // became markup.
    EXPECT_EQ(Occurrences(lowered, "</style"), 1u);
    // The style element must close at the place where the page puts </head>.
    EXPECT_NE(lowered.find("</style>\n</head>"), std::string::npos);
    EXPECT_EQ(Occurrences(lowered, "<script"), 0u);
    // The rule reads back as one src with the URL as given, and the rest
    // of the style is untouched.
    const auto face = ReadFontFace(page);
    ASSERT_TRUE(face) << page;
    ASSERT_EQ(face->urls.size(), 1u);
    EXPECT_EQ(face->urls[0], url);
    // The font family must come first in the pre's font-family list, followed by a comma.
    EXPECT_EQ(StyleValue(page, "pre", "font-family").rfind("\"tintrove-cp437\",", 0), 0u);
    EXPECT_EQ(PageDifferences(page, picture), "");
  }
}

// With neither a URL nor an embedded font, the page has no @font-face and its family list ends
// with monospace.
TEST(HtmlPage, WithoutAFontTheArtIsInMonospace) {
  const std::string page = PageOf(PictureOf(1, {Cells(U"x", kGreyOnBlack)}));
  EXPECT_FALSE(ReadFontFace(page));
  EXPECT_EQ(page.find("@font-face"), std::string::npos);
  const std::string families = StyleValue(page, "pre", "font-family");
  EXPECT_EQ(families.find("tintrove-cp437"), std::string::npos);
  // This assertion keeps the substr on the next line inside the string.
  ASSERT_GE(families.size(), 10u);
  EXPECT_EQ(families.substr(families.size() - 10), ",monospace");
}

// ---------------------------------------------------------------------------
// Fonts: the kind from the magic bytes, the bytes in base64.

TEST(FontKind, IsTheMagicBytesOfTrueTypeOrWoff) {
  using namespace std::string_literals;
  // Only these magic bytes are recognised: TrueType's two (00 01 00 00 and "true"), "wOFF" and
  // "wOF2". CFF OpenType, collections, cut-short magics and the wrong case give no kind.
  struct Case {
    std::string bytes;
    std::optional<FontKind> kind;
  } cases[] = {
      {"\x00\x01\x00\x00\x00\x10\x01\x00"s, FontKind::TrueType},
      {"true\x00\x0b"s, FontKind::TrueType},
      {"wOFF\x00\x01\x00\x00"s, FontKind::Woff},
      {"wOF2\x00\x01\x00\x00"s, FontKind::Woff2},
      {"wOF2"s, FontKind::Woff2},
      {"OTTO\x00\x0a"s, std::nullopt},  // OpenType with CFF outlines
      {"ttcf\x00\x01"s, std::nullopt},  // a collection
      {"\x00\x01\x00"s, std::nullopt},
      {"wOF"s, std::nullopt},
      {"WOFF\x00\x01"s, std::nullopt},
      {"\x89PNG\r\n\x1a\n"s, std::nullopt},
      {"<svg xmlns="s, std::nullopt},
      {"\x00\x00\x01\x00"s, std::nullopt},  // the TrueType version byte-swapped
      {""s, std::nullopt},
  };
  for (const Case& c : cases) {
    // The bytes are binary, so the trace shows them in base64.
    SCOPED_TRACE(Base64(c.bytes));
    EXPECT_EQ(FontKindOf(c.bytes), c.kind);
  }
}

TEST(FontKind, OfAnInstalledTrueTypeFont) {
  const char* candidates[] = {
      "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
      "C:/Windows/Fonts/consola.ttf",
      "C:/Windows/Fonts/cour.ttf",
  };
  // Only the first font found is checked; when none of the paths exists, the test is skipped.
  for (const char* path : candidates) {
    std::ifstream in(path, std::ios::binary);
    if (!in) continue;
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(FontKindOf(bytes), FontKind::TrueType) << path;
    return;
  }
  GTEST_SKIP() << "no TrueType font installed where this test looks";
}

TEST(Base64, KnownVectors) {
  using namespace std::string_literals;
  struct Case {
    std::string bytes;
    const char* encoded;
  } cases[] = {
      // RFC 4648, section 10.
      {""s, ""},
      {"f"s, "Zg=="},
      {"fo"s, "Zm8="},
      {"foo"s, "Zm9v"},
      {"foob"s, "Zm9vYg=="},
      {"fooba"s, "Zm9vYmE="},
      {"foobar"s, "Zm9vYmFy"},
      // The last two letters of the alphabet, and bytes above 0x7F.
      {"\xfb\xff"s, "+/8="},
      {"\xff\xff\xff"s, "////"},
      {"\x00\x00\x00"s, "AAAA"},
      {"\x00\x10\x83\x10\x51\x87"s, "ABCDEFGH"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.encoded);
    EXPECT_EQ(Base64(c.bytes), c.encoded);
    // AppendBase64 must add to what the string already holds, not replace it.
    std::string appended = "data,";
    AppendBase64(c.bytes, appended);
    EXPECT_EQ(appended, std::string("data,") + c.encoded);
  }
}

// A font file's worth of bytes: the magic, then bytes of every value.
std::string FontBytes(std::string_view magic, std::size_t size) {
  // A fixed seed makes the bytes the same on every run. The magic always comes first, so with
  // "wOFF" and a size of 1 the bytes are just the four magic bytes.
  std::string bytes(magic);
  std::uint32_t state = 12345;
  while (bytes.size() < size) {
    // A linear congruential step whose bits 16 to 23 become the next byte, so the bytes cover
    // every value from 0 to 255.
    state = state * 1103515245u + 12345u;
    bytes += static_cast<char>(state >> 16);
  }
  return bytes;
}

TEST(HtmlPage, EmbedsTheFontAsItsBytes) {
  // 200 * 1024 + 2 is 204802 bytes, one more than a multiple of three, so the base64 ends in
  // padding.
  struct Case {
    FontKind kind;
    std::string_view magic;
    const char* mediaType;
    const char* format;
    std::size_t size;
  } cases[] = {
      {FontKind::TrueType, std::string_view("\x00\x01\x00\x00", 4), "font/ttf", "truetype", 4000},
      {FontKind::Woff, "wOFF", "font/woff", "woff", 1},
      // Larger than the pieces the page encodes at a time, and not a
      // multiple of three.
      {FontKind::Woff2, "wOF2", "font/woff2", "woff2", 200 * 1024 + 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    HtmlPageOptions options;
    options.embeddedFont = EmbeddedFont{c.kind, FontBytes(c.magic, c.size)};
    const Picture picture = PictureOf(1, {Cells(U"x", kGreyOnBlack)});
    const std::string page = PageOf(picture, options);
    const auto face = ReadFontFace(page);
    ASSERT_TRUE(face);
    ASSERT_EQ(face->urls.size(), 1u);
    // The URL must be a data URL with the media type for this kind, and its payload must decode
    // back to exactly the font's bytes.
    const std::string prefix = std::string("data:") + c.mediaType + ";base64,";
    ASSERT_EQ(face->urls[0].rfind(prefix, 0), 0u);
    EXPECT_EQ(DecodeBase64(face->urls[0].substr(prefix.size())), options.embeddedFont->bytes);
    EXPECT_EQ(face->formats[0], c.format);
    EXPECT_EQ(PageDifferences(page, picture), "");
  }
}

// The embedded font comes first in the src list and the URL second, with no format hint.
TEST(HtmlPage, AnEmbeddedFontComesBeforeTheUrl) {
  HtmlPageOptions options;
  options.embeddedFont = EmbeddedFont{FontKind::Woff, FontBytes("wOFF", 100)};
  options.fontUrl = "vga.woff";
  const auto face = ReadFontFace(PageOf(PictureOf(1, {Cells(U"x", kGreyOnBlack)}), options));
  ASSERT_TRUE(face);
  ASSERT_EQ(face->urls.size(), 2u);
  EXPECT_EQ(face->urls[0].rfind("data:font/woff;base64,", 0), 0u);
  EXPECT_EQ(face->urls[1], "vga.woff");
  EXPECT_EQ(face->formats[1], "");
}

// ---------------------------------------------------------------------------
// The page's style and spans.

TEST(HtmlPage, DeclaresAClassForEveryVgaColour) {
  // The page must declare sixteen foreground classes f0 to f15 and sixteen background classes b0
  // to b15, each with the palette colour of its number.
  const std::string page = PageOf(PictureOf(1, {Cells(U"x", kGreyOnBlack)}));
  const ClassColours classes = ReadClassColours(page);
  ASSERT_EQ(classes.foregrounds.size(), 16u);
  ASSERT_EQ(classes.backgrounds.size(), 16u);
  for (int colour = 0; colour < 16; ++colour) {
    SCOPED_TRACE(colour);
    EXPECT_EQ(classes.foregrounds.at("f" + std::to_string(colour)), kVgaPalette[colour]);
    EXPECT_EQ(classes.backgrounds.at("b" + std::to_string(colour)), kVgaPalette[colour]);
  }
  // Brown is the one that is not a mix of 00 and AA.
  EXPECT_NE(page.find(".f6{color:#AA5500}"), std::string::npos);
  EXPECT_NE(page.find(".b6{background-color:#AA5500}"), std::string::npos);
}

TEST(HtmlPage, TheArtNeverWrapsAndItsLinesAreAsTallAsTheFont) {
  // pre's line-height must equal its font-size, so rows of block glyphs meet with no gap between
  // them.
  const std::string page = PageOf(PictureOf(1, {Cells(U"x", kGreyOnBlack)}));
  EXPECT_EQ(page.rfind("<!DOCTYPE html>\n", 0), 0u);
  EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
  EXPECT_EQ(StyleValue(page, "pre", "white-space"), "pre");
  const std::string fontSize = StyleValue(page, "pre", "font-size");
  EXPECT_NE(fontSize, "");
  EXPECT_EQ(StyleValue(page, "pre", "line-height"), fontSize);
  EXPECT_EQ(StyleValue(page, "html,body", "background"), "#000");
  // Self-contained: nothing to run and nothing loaded.
  for (const char* outside : {"<script", "<link", "<img", "url(", "@import", "http"}) {
    EXPECT_EQ(Lowered(page).find(outside), std::string::npos) << outside;
  }
}

TEST(HtmlPage, OneSpanPerRunOfEqualColours) {
  // Spans are counted in each case. A span ends where the colours change and at every row's end.
  struct Case {
    const char* what;
    std::vector<std::vector<Cell>> rows;
    std::size_t spans;
  } cases[] = {
      {"one colour", {Cells(U"abcd", kGreyOnBlack)}, 1},
      {"three runs", {Joined({Cells(U"ab", kGreyOnBlack), Cells(U"cd", kYellowOnBlue)})}, 2},
      {"a colour back again",
       {Joined(
           {Cells(U"a", kGreyOnBlack), Cells(U"bc", kYellowOnBlue), Cells(U"d", kGreyOnBlack)})},
       3},
      {"same background, other foreground",
       {Joined({Cells(U"ab", kYellowOnBlue),
                Cells(U"cd", kYellowOnBlue.WithForeground(colours::kWhite))})},
       2},
      {"same foreground, bright background",
       {Joined(
           {Cells(U"ab", kYellowOnBlue), Cells(U"cd", kYellowOnBlue.WithBrightBackground(true))})},
       2},
      {"a run within each row", {Cells(U"abcd", kBrownOnRed), Cells(U"efgh", kBrownOnRed)}, 2},
      // The console's bits above the colours are not shown.
      {"console bits",
       {Joined({Cells(U"ab", kGreyOnBlack), Cells(U"cd", Attribute::FromWord(0x8007))})},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Picture picture = PictureOf(4, c.rows);
    const std::string page = PageOf(picture);
    EXPECT_EQ(Occurrences(page, "<span"), c.spans);
    EXPECT_EQ(PageDifferences(page, picture), "");
  }
}

// Zero rows give "<pre></pre>", which reads back as no rows with no error.
TEST(HtmlPage, APictureOfNoRowsIsAnEmptyPre) {
  const Picture picture(80);
  const std::string page = PageOf(picture);
  EXPECT_NE(page.find("<pre></pre>"), std::string::npos);
  EXPECT_EQ(PageDifferences(page, picture), "");
}

TEST(HtmlPage, ReachesTheSinkInPieces) {
  // 3000 rows of 80 cells, whose attribute (r * 7 + c) & 0xFF changes along each row. The page is
  // large and full of spans.
  std::vector<std::vector<Cell>> rows;
  for (int r = 0; r < 3000; ++r) {
    std::vector<Cell> row;
    for (int c = 0; c < 80; ++c) {
      row.push_back({static_cast<char32_t>(Cp437Glyph(static_cast<std::uint8_t>(r + c))),
                     static_cast<std::uint16_t>((r * 7 + c) & 0xFF)});
    }
    rows.push_back(std::move(row));
  }
  const Picture picture = PictureOf(80, rows);
  std::string page;
  std::size_t pieces = 0, largest = 0;
  WriteHtmlPage(picture, {}, [&](std::string_view piece) {
    page += piece;
    ++pieces;
    largest = std::max(largest, piece.size());
  });
  // The page must reach the sink in more than one piece, none larger than a quarter of the page,
  // so it is never built whole before being written.
  EXPECT_GT(pieces, 1u);
  EXPECT_LT(largest, page.size() / 4);
  EXPECT_EQ(PageDifferences(page, picture), "");
}

// ---------------------------------------------------------------------------
// Pages read back cell for cell.

// The reader finds a page that shows a picture wrongly: a comparison that
// could not fail would leave the tests below checking nothing.
TEST(HtmlPageReadBack, FindsEveryKindOfDifference) {
  const Picture picture =
      PictureOf(3, {Joined({Cells(U"ab", kGreyOnBlack), Cells(U"c", kYellowOnBlue)}),
                    Cells(U"d&e", kBrownOnRed)});
  const std::string page = PageOf(picture);
  ASSERT_EQ(PageDifferences(page, picture), "");
  // Replaces the first match only. A `from` that is missing fails the test itself, so a case
  // cannot pass only because nothing was changed.
  auto changed = [&page](std::string_view from, std::string_view to) {
    std::string copy = page;
    const std::size_t at = copy.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) copy.replace(at, from.size(), to);
    return copy;
  };
  struct Case {
    const char* what;
    std::string page;
  } cases[] = {
      {"a glyph", changed(">ab<", ">ax<")},
      {"a foreground class", changed("f14 b1", "f15 b1")},
      {"a background class", changed("f14 b1", "f14 b9")},
      {"the palette", changed("{color:#AA5500}", "{color:#AA5501}")},
      {"a missing line feed", changed("</span>\n<span", "</span><span")},
      {"an extra cell", changed("d&amp;e", "d&amp;ee")},
      {"an undeclared class", changed("f6 b4", "f6 b16")},
      {"an unescaped <", changed("d&amp;e", "d<e")},
      {"a last row not ended", changed("</span>\n</pre>", "</span></pre>")},
      {"a missing row", changed("<span class=\"f6 b4\">d&amp;e</span>\n", "")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NE(PageDifferences(c.page, picture), "");
  }
}

TEST(HtmlPageReadBack, EveryColourPairAndGlyph) {
  // 256 rows: row n has the 256 glyphs of code page 437 in colour pair n,
  // then a glyph in each colour pair along it.
  std::vector<std::vector<Cell>> rows;
  // Each row holds 512 cells. The first 256 cover every code page 437 glyph in the row's pair; in
  // the next 256, pair ^ other and (pair + other) & 0xFF each take all 256 values along the row.
  for (int pair = 0; pair < 256; ++pair) {
    std::vector<Cell> row;
    for (int byte = 0; byte < 256; ++byte) {
      row.push_back(
          {Cp437Glyph(static_cast<std::uint8_t>(byte)), static_cast<std::uint16_t>(pair)});
    }
    for (int other = 0; other < 256; ++other) {
      row.push_back({Cp437Glyph(static_cast<std::uint8_t>(pair ^ other)),
                     static_cast<std::uint16_t>((pair + other) & 0xFF)});
    }
    rows.push_back(std::move(row));
  }
  const Picture picture = PictureOf(512, rows);
  EXPECT_EQ(PageDifferences(PageOf(picture), picture), "");
}

// Control characters never reach a cell, which holds code page 437 glyphs;
// were one to, the page shows its glyph rather than breaking the row.
TEST(HtmlPageReadBack, ControlCharacterInACellShowsAsItsGlyph) {
  // A line feed and ESC in a cell must show as their code page 437 glyphs. A NUL must show as a
  // space, and none of them may break the row.
  const Picture picture =
      PictureOf(4, {Cells(std::u32string{U'a', U'\n', U'\x1b', U'\0'}, kGreyOnBlack)});
  const ParsedPage parsed = ParsePage(PageOf(picture));
  ASSERT_EQ(parsed.error, "");
  ASSERT_EQ(parsed.rows.size(), 1u);
  ASSERT_EQ(parsed.rows[0].size(), 4u);
  EXPECT_EQ(parsed.rows[0][1].glyph, Cp437Glyph('\n'));
  EXPECT_EQ(parsed.rows[0][2].glyph, Cp437Glyph(0x1B));
  EXPECT_EQ(parsed.rows[0][3].glyph, U' ');
}

// The pictures of files, drawn as the export draws them.
int CompareFiles(const std::vector<std::filesystem::path>& files, std::ostringstream& differences) {
  // Files that DrawWholePicture does not draw are skipped and not counted. The return value is the
  // number of pages compared, and the differences are collected per file.
  const RunSettings settings;
  int compared = 0;
  for (const auto& file : files) {
    const auto picture = DrawWholePicture(file.string().c_str(), settings);
    if (!picture) continue;
    HtmlPageOptions options;
    options.title = file.filename().string();
    const std::string found = PageDifferences(PageOf(*picture, options), *picture);
    if (!found.empty()) differences << file.string() << ":\n" << found;
    ++compared;
  }
  return compared;
}

TEST(HtmlPageReadBack, RenderFixtures) {
  const std::filesystem::path folder =
      std::filesystem::path(TINTROVE_SOURCE_DIR) / "tests/render/fixtures";
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".ans") files.push_back(entry.path());
  }
  // Colours, escapes and a bright background drawn by the renderer.
  testing::TempFolder temp;
  // Adds a file with &, < and >, with bold, blink and a bright background, and with low control
  // bytes and shade blocks, all drawn through the renderer.
  files.push_back(temp.Write("escapes.ans",
                             "\x1b[1;33;44m<b> & </b>\x1b[0m \x1b[5;31;47mblink\r\n"
                             "\x1b[36m\x01\x02\x03\xb0\xb1\xb2\xdb\xff\r\n"));
  std::ostringstream differences;
  const int compared = CompareFiles(files, differences);
  // Every fixture must be drawn, so a file that failed to draw cannot make the test pass.
  EXPECT_EQ(compared, static_cast<int>(files.size()));
  EXPECT_EQ(differences.str(), "");
}

TEST(HtmlPageReadBack, RealCorpus) {
  const std::filesystem::path corpus = std::filesystem::path(TINTROVE_CORPUS_DIR) / "real";
  if (!std::filesystem::is_directory(corpus)) GTEST_SKIP() << "no corpus at " << corpus.string();
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus)) {
    if (entry.is_regular_file() && entry.path().filename() != "SOURCES.md") {
      files.push_back(entry.path());
    }
  }
  // Sorting gives a stable order, so the differences come out in the same order on every run.
  std::sort(files.begin(), files.end());
  std::ostringstream differences;
  const int compared = CompareFiles(files, differences);
  std::cout << "pages compared with their pictures: " << compared << " of " << files.size()
            << " files\n";
  EXPECT_GT(compared, 0);
  EXPECT_EQ(differences.str(), "");
}

// Cells with colours beyond the sixteen are spans of inline RGB styles,
// read back as the colours the cells name; a change of them is found.
TEST(HtmlPageReadBack, ExactColoursAsInlineStyles) {
  testing::TempFolder folder;
  // 38;5;196 gives FF0000 and 48;2;1;2;3 gives 010203. 38;2;10;20;30 gives 0A141E, and the 44 in
  // the same sequence gives the VGA blue 0000AA. The x after the reset is in the sixteen colours
  // and uses class spans.
  const std::string path = folder.Write("art.ans",
                                        "\x1b[38;5;196mR\x1b[48;2;1;2;3mG\x1b[0mx"
                                        "\x1b[38;2;10;20;30;44mab\r\n");
  const RunSettings settings;
  const auto picture = DrawWholePicture(path.c_str(), settings);
  ASSERT_TRUE(picture);
  const std::string page = PageOf(*picture);
  EXPECT_EQ(PageDifferences(page, *picture), "");
  EXPECT_NE(page.find("<span style=\"color:#FF0000;background-color:#010203\">G</span>"),
            std::string::npos);
  EXPECT_NE(page.find("<span style=\"color:#0A141E;background-color:#0000AA\">ab"),
            std::string::npos);
  std::string changed = page;
  // Moving one component by 1 must be reported, so exact colours are compared and not merely
  // checked for being present.
  changed.replace(changed.find("#010203"), 7, "#010204");
  EXPECT_NE(PageDifferences(changed, *picture), "");
}

}  // namespace
}  // namespace tintrove
