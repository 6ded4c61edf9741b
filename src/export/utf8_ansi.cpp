#include "export/utf8_ansi.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>

#include "screen/attribute.h"
#include "screen/colour.h"
#include "screen/palette.h"
#include "text/cp437.h"

namespace tintrove {

namespace {

// "ESC [ 0 ; 97 ; 107 m" is eleven bytes, a glyph at most four.
constexpr std::size_t kSgrRoom = 12;
constexpr std::size_t kCellRoom = kSgrRoom + 4;
// "ESC [ 0 ; 38 ; 2 ; r ; g ; b ; 48 ; 2 ; r ; g ; b m" is at most 40.
constexpr std::size_t kExactCellRoom = 40 + 4;
constexpr char kRowEnd[] = "\x1b[0m\r\n";
constexpr std::size_t kRowEndLength = sizeof kRowEnd - 1;

// The ANSI code of a console colour: the plain range from `plainBase`
// (30 or 40), the bright one 60 above it (90 or 100). Brightness is never
// sent as bold, which terminals draw differently.
constexpr int ColourCode(Colour colour, int plainBase) {
  const int ansi = colour.AnsiNumber();
  return (ansi & 8) ? plainBase + 60 + (ansi & 7) : plainBase + ansi;
}

struct SgrEntry {
  std::array<char, kSgrRoom> bytes{};
  std::size_t length = 0;
};

constexpr void AppendNumber(SgrEntry& entry, int number) {
  if (number >= 100) entry.bytes[entry.length++] = static_cast<char>('0' + number / 100);
  entry.bytes[entry.length++] = static_cast<char>('0' + number / 10 % 10);
  entry.bytes[entry.length++] = static_cast<char>('0' + number % 10);
}

// ESC [ 0 ; F ; B m for a pair of colours (the attribute's low byte):
// absolute, so that a reader may start at any row and each row stands on
// its own after the reset that ends the one before.
constexpr SgrEntry MakeSgr(int colours) {
  const Attribute attribute = Attribute::FromWord(static_cast<std::uint16_t>(colours));
  SgrEntry entry;
  for (char c : {'\x1b', '[', '0', ';'}) entry.bytes[entry.length++] = c;
  AppendNumber(entry, ColourCode(attribute.Foreground(), 30));
  entry.bytes[entry.length++] = ';';
  AppendNumber(entry, ColourCode(attribute.Background(), 40));
  entry.bytes[entry.length++] = 'm';
  return entry;
}

constexpr std::array<SgrEntry, 256> MakeSgrTable() {
  std::array<SgrEntry, 256> table{};
  for (int colours = 0; colours < 256; ++colours) table[colours] = MakeSgr(colours);
  return table;
}

constexpr std::array<SgrEntry, 256> kSgrTable = MakeSgrTable();

// A blank glyph on black shows the same as no cell at all on a terminal
// whose background is black; an exact background is never black enough.
bool IsTrimmable(const Cell& cell, const ColourPairTable& pairs) {
  const char32_t glyph = cell.glyph;
  const bool blank =
      glyph == Cp437Glyph(0x20) || glyph == Cp437Glyph(0x00) || glyph == Cp437Glyph(0xFF);
  return blank && Attribute::FromWord(cell.attribute).Background() == colours::kBlack &&
         (cell.pair == 0 || pairs.At(cell.pair).background.IsConsole());
}

// The row without the blank cells on black at its end.
std::span<const Cell> ShownPart(std::span<const Cell> row, const ColourPairTable& pairs) {
  std::size_t length = row.size();
  while (length > 0 && IsTrimmable(row[length - 1], pairs)) --length;
  return row.first(length);
}

char* PutNumber(char* at, int number) {
  if (number >= 100) *at++ = static_cast<char>('0' + number / 100);
  if (number >= 10) *at++ = static_cast<char>('0' + number / 10 % 10);
  *at++ = static_cast<char>('0' + number % 10);
  return at;
}

// One side of a cell with exact colours: 38;2;r;g;b (48 for the
// background) for an exact colour, the sixteen's code for the other.
char* PutSide(char* at, Colour exact, Colour console, int plainBase) {
  if (exact.IsConsole()) return PutNumber(at, ColourCode(console, plainBase));
  const RgbColour rgb = RgbOf(exact);
  at = PutNumber(at, plainBase + 8);
  for (const int number : {2, rgb.red, rgb.green, rgb.blue}) {
    *at++ = ';';
    at = PutNumber(at, number);
  }
  return at;
}

// ESC [ 0 ; F ; B m for a cell with exact colours.
char* PutExactSgr(char* at, const Cell& cell, const ColourPairTable& pairs) {
  const Attribute attribute = Attribute::FromWord(cell.attribute);
  const ColourPair& exact = pairs.At(cell.pair);
  for (char c : {'\x1b', '[', '0', ';'}) *at++ = c;
  at = PutSide(at, exact.foreground, attribute.Foreground(), 30);
  *at++ = ';';
  at = PutSide(at, exact.background, attribute.Background(), 40);
  *at++ = 'm';
  return at;
}

// Collects the output and hands it on whenever a piece is full.
class PieceWriter {
 public:
  explicit PieceWriter(const ExportSink& sink) : sink(sink) {}
  PieceWriter(const PieceWriter&) = delete;
  PieceWriter& operator=(const PieceWriter&) = delete;

  // Where `bytes` more may be written, handing on the piece first when they
  // would not fit; Advance then takes the end of what was written.
  char* Reserve(std::size_t bytes) {
    // A piece ends at about the same place whatever the cell: the buffer
    // has room past it for the largest.
    if (used + bytes > kUtf8AnsiPieceBytes + kCellRoom) HandOn();
    return buffer.data() + used;
  }
  void Advance(char* end) { used = static_cast<std::size_t>(end - buffer.data()); }
  void HandOn() {
    if (used > 0) sink(std::string_view(buffer.data(), used));
    used = 0;
  }

 private:
  const ExportSink& sink;
  // A piece, with room for the largest cell or row end past its size.
  std::array<char, kUtf8AnsiPieceBytes + kExactCellRoom> buffer;
  std::size_t used = 0;
};

void WriteRow(std::span<const Cell> row, const ColourPairTable& pairs, PieceWriter& out) {
  int shownColours = -1;  // none yet: the row before ended with a reset
  for (const Cell& cell : ShownPart(row, pairs)) {
    char* at = out.Reserve(cell.pair == 0 ? kCellRoom : kExactCellRoom);
    // The colours with the exact pair above them, so that either change
    // names the colours again.
    const int colours = Attribute::FromWord(cell.attribute).Colours() | (cell.pair << 8);
    if (colours != shownColours && cell.pair != 0) {
      at = PutExactSgr(at, cell, pairs);
      shownColours = colours;
    } else if (colours != shownColours) {
      const SgrEntry& sgr = kSgrTable[static_cast<std::size_t>(colours)];
      std::memcpy(at, sgr.bytes.data(), sgr.bytes.size());
      at += sgr.length;
      shownColours = colours;
    }
    at += EncodeUtf8(cell.glyph, at);
    out.Advance(at);
  }
  char* at = out.Reserve(kRowEndLength);
  std::memcpy(at, kRowEnd, kRowEndLength);
  out.Advance(at + kRowEndLength);
}

}  // namespace

void WriteUtf8Ansi(const Picture& picture, const ExportSink& sink) {
  // On the heap: a piece is too large for the stack of every thread.
  auto out = std::make_unique<PieceWriter>(sink);
  for (int row = 0; row < picture.Rows(); ++row) {
    WriteRow(picture.Row(row), picture.ColourPairs(), *out);
  }
  out->HandOn();
}

std::string Utf8AnsiText(const Picture& picture) {
  std::string text;
  WriteUtf8Ansi(picture, [&text](std::string_view piece) { text.append(piece); });
  return text;
}

}  // namespace tintrove
