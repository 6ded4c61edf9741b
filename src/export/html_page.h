#pragma once
// A whole picture as one self-contained web page: a <pre> of the picture's
// glyphs in spans whose classes give the VGA colours (cells with exact
// colours beyond the sixteen in inline RGB styles), on a black page,
// one row per line that never wraps, with the line height equal to the
// font size so that block characters join up. The page needs nothing but
// itself, or the code page 437 font it is told to load from a URL.
#include <optional>
#include <string>
#include <string_view>

#include "export/export_sink.h"
#include "screen/picture.h"

namespace tintrove {

// The font files a page can embed, as browsers take them in @font-face.
enum class FontKind { TrueType, Woff, Woff2 };

// The kind of a font file from its first bytes: a TrueType font (sfnt
// version 1.0 or Apple's "true"), WOFF ("wOFF") or WOFF2 ("wOF2"). None for
// anything else, OpenType with CFF outlines ("OTTO") and font collections
// ("ttcf") among them.
std::optional<FontKind> FontKindOf(std::string_view bytes);

// Appends `bytes` in base64 (RFC 4648, with padding, no line breaks).
void AppendBase64(std::string_view bytes, std::string& out);
std::string Base64(std::string_view bytes);

struct EmbeddedFont {
  FontKind kind = FontKind::TrueType;
  std::string bytes;
};

struct HtmlPageOptions {
  // The page's title, UTF-8 without control characters; the page escapes
  // it.
  std::string title;
  // A code page 437 web font to load; empty for none. Any text: the page
  // quotes and escapes it.
  std::string fontUrl;
  // A font file carried in the page as a data URL. With a URL as well the
  // embedded font comes first and the URL is the fallback.
  std::optional<EmbeddedFont> embeddedFont;
};

// The family name the page gives a loaded or embedded font.
inline constexpr std::string_view kHtmlFontFamily = "tintrove-cp437";

// Writes the page for `picture` to `sink`, in pieces.
void WriteHtmlPage(const Picture& picture, const HtmlPageOptions& options, const ExportSink& sink);

}  // namespace tintrove
