#include "export/bitmap_font.h"

#include <zlib.h>

#include <array>
#include <string>
#include <unordered_map>

#include "text/cp437.h"

namespace tintrove {

namespace {

constexpr std::uint8_t kGzipMagic[2] = {0x1F, 0x8B};
constexpr std::uint8_t kPsf1Magic[2] = {0x36, 0x04};
constexpr std::uint8_t kPsf2Magic[4] = {0x72, 0xB5, 0x4A, 0x86};
constexpr std::size_t kPsf1HeaderBytes = 4;
constexpr std::uint8_t kPsf1Has512 = 0x01;
constexpr std::uint8_t kPsf1HasTable = 0x02;
constexpr std::uint8_t kPsf1HasSequences = 0x04;
constexpr std::size_t kPsf2HeaderBytes = 32;
constexpr std::uint32_t kPsf2HasTable = 0x01;
// A font file is a few kilobytes; gzipped or not, more than this is no
// console font.
constexpr std::size_t kLargestFont = 4 * 1024 * 1024;

bool StartsWith(std::string_view bytes, const std::uint8_t* magic, std::size_t size) {
  if (bytes.size() < size) return false;
  for (std::size_t i = 0; i < size; ++i) {
    if (static_cast<std::uint8_t>(bytes[i]) != magic[i]) return false;
  }
  return true;
}

std::uint32_t Le32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

std::uint16_t Le16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                    (static_cast<std::uint8_t>(bytes[at + 1]) << 8));
}

// The glyphs of a PSF font as read from its file, before they are put in
// code page 437 order.
struct PsfGlyphs {
  std::string_view glyphs;  // `count` glyphs of `height` rows of `rowBytes`
  std::size_t count = 0;
  int height = 0;
  int width = 0;
  std::size_t rowBytes = 0;
  // Each code point's glyph, from the Unicode table; empty without one.
  std::unordered_map<char32_t, std::size_t> glyphOf;
};

// Reads a PSF2 Unicode table: per glyph, UTF-8 characters, then sequences
// each started by 0xFE, ended by 0xFF. Only single characters map.
void ReadPsf2Table(std::string_view table, PsfGlyphs& font) {
  std::size_t at = 0;
  for (std::size_t glyph = 0; glyph < font.count && at < table.size(); ++glyph) {
    bool inSequence = false;
    while (at < table.size()) {
      const auto lead = static_cast<std::uint8_t>(table[at]);
      if (lead == 0xFF) {
        ++at;
        break;
      }
      if (lead == 0xFE) {
        inSequence = true;
        ++at;
        continue;
      }
      const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      char32_t code = length == 1 ? lead : lead & (0x7F >> length);
      for (std::size_t i = 1; i < length && at + i < table.size(); ++i) {
        code = (code << 6) | (static_cast<std::uint8_t>(table[at + i]) & 0x3F);
      }
      at += length;
      if (!inSequence) font.glyphOf.emplace(code, glyph);
    }
  }
}

// Reads a PSF1 Unicode table: per glyph, 16-bit code points, then
// sequences each started by 0xFFFE, ended by 0xFFFF.
void ReadPsf1Table(std::string_view table, PsfGlyphs& font) {
  std::size_t at = 0;
  for (std::size_t glyph = 0; glyph < font.count && at + 2 <= table.size(); ++glyph) {
    bool inSequence = false;
    for (; at + 2 <= table.size(); at += 2) {
      const std::uint16_t code = Le16(table, at);
      if (code == 0xFFFF) {
        at += 2;
        break;
      }
      if (code == 0xFFFE) {
        inSequence = true;
      } else if (!inSequence) {
        font.glyphOf.emplace(code, glyph);
      }
    }
  }
}

std::optional<PsfGlyphs> ReadPsf1(std::string_view bytes) {
  if (bytes.size() < kPsf1HeaderBytes) return std::nullopt;
  const auto mode = static_cast<std::uint8_t>(bytes[2]);
  PsfGlyphs font;
  font.height = static_cast<std::uint8_t>(bytes[3]);
  font.width = kFontWidth;
  font.rowBytes = 1;
  font.count = (mode & kPsf1Has512) ? 512 : 256;
  const std::size_t size = font.count * static_cast<std::size_t>(font.height);
  if (bytes.size() < kPsf1HeaderBytes + size) return std::nullopt;
  font.glyphs = bytes.substr(kPsf1HeaderBytes, size);
  if (mode & (kPsf1HasTable | kPsf1HasSequences)) {
    ReadPsf1Table(bytes.substr(kPsf1HeaderBytes + size), font);
  }
  return font;
}

std::optional<PsfGlyphs> ReadPsf2(std::string_view bytes) {
  if (bytes.size() < kPsf2HeaderBytes) return std::nullopt;
  const std::uint32_t headerSize = Le32(bytes, 8);
  const std::uint32_t flags = Le32(bytes, 12);
  const std::uint32_t count = Le32(bytes, 16);
  const std::uint32_t glyphBytes = Le32(bytes, 20);
  const std::uint32_t height = Le32(bytes, 24);
  const std::uint32_t width = Le32(bytes, 28);
  if (width < 1 || width > kFontWidth || height < 1 || height > kFontMaxHeight) return std::nullopt;
  if (headerSize < kPsf2HeaderBytes || glyphBytes != height || count < 1 || count > 65536 ||
      headerSize > bytes.size()) {
    return std::nullopt;
  }
  const std::size_t size = static_cast<std::size_t>(count) * glyphBytes;
  if (bytes.size() - headerSize < size) return std::nullopt;
  PsfGlyphs font;
  font.glyphs = bytes.substr(headerSize, size);
  font.count = count;
  font.height = static_cast<int>(height);
  font.width = static_cast<int>(width);
  font.rowBytes = 1;
  if (flags & kPsf2HasTable) ReadPsf2Table(bytes.substr(headerSize + size), font);
  return font;
}

// The PSF font's glyphs in code page 437 order: each byte's glyph through
// the Unicode table, or the glyph at the byte itself when the table does
// not name its character (or there is none).
std::optional<BitmapFont> InCp437Order(const PsfGlyphs& font) {
  if (font.height < 1 || font.height > kFontMaxHeight) return std::nullopt;
  const std::size_t glyphSize = static_cast<std::size_t>(font.height) * font.rowBytes;
  std::vector<std::uint8_t> rows(static_cast<std::size_t>(kFontGlyphs) * font.height, 0);
  for (int byte = 0; byte < kFontGlyphs; ++byte) {
    std::size_t glyph = static_cast<std::size_t>(byte);
    const auto found = font.glyphOf.find(Cp437Glyph(static_cast<std::uint8_t>(byte)));
    if (found != font.glyphOf.end()) glyph = found->second;
    if (glyph >= font.count) continue;
    for (int y = 0; y < font.height; ++y) {
      rows[static_cast<std::size_t>(byte) * font.height + y] =
          static_cast<std::uint8_t>(font.glyphs[glyph * glyphSize + y * font.rowBytes]);
    }
  }
  return BitmapFont(font.height, std::move(rows));
}

std::optional<BitmapFont> ReadUnpacked(std::string_view bytes) {
  if (StartsWith(bytes, kPsf2Magic, sizeof kPsf2Magic)) {
    const std::optional<PsfGlyphs> font = ReadPsf2(bytes);
    return font ? InCp437Order(*font) : std::nullopt;
  }
  if (StartsWith(bytes, kPsf1Magic, sizeof kPsf1Magic)) {
    const std::optional<PsfGlyphs> font = ReadPsf1(bytes);
    return font ? InCp437Order(*font) : std::nullopt;
  }
  // A raw font: nothing but 256 glyphs of one height.
  const std::size_t height = bytes.size() / kFontGlyphs;
  if (bytes.size() % kFontGlyphs != 0 || height < 1 || height > kFontMaxHeight) {
    return std::nullopt;
  }
  return BitmapFont(static_cast<int>(height),
                    std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

}  // namespace

const BitmapFont& VgaFont8x16() {
  static const BitmapFont font(
      16, std::vector<std::uint8_t>(std::begin(kVgaFont8x16), std::end(kVgaFont8x16)));
  return font;
}

std::optional<std::string> Gunzip(std::string_view bytes, std::size_t limit) {
  z_stream stream{};
  // 16 + the largest window: a gzip header and trailer around the stream.
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return std::nullopt;
  std::string out;
  std::array<char, 16384> buffer;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  int status = Z_OK;
  while (status == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
    stream.avail_out = static_cast<uInt>(buffer.size());
    status = inflate(&stream, Z_NO_FLUSH);
    out.append(buffer.data(), buffer.size() - stream.avail_out);
    if (out.size() > limit) status = Z_BUF_ERROR;
    if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) status = Z_BUF_ERROR;
  }
  inflateEnd(&stream);
  if (status != Z_STREAM_END) return std::nullopt;
  return out;
}

std::optional<BitmapFont> ReadBitmapFont(std::string_view bytes) {
  if (StartsWith(bytes, kGzipMagic, sizeof kGzipMagic)) {
    const std::optional<std::string> unpacked = Gunzip(bytes, kLargestFont);
    return unpacked ? ReadUnpacked(*unpacked) : std::nullopt;
  }
  return ReadUnpacked(bytes);
}

}  // namespace tintrove
