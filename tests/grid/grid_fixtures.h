#pragma once
// Grid files made in the tests: each format's header and blocks put
// together from the fields a test names, so that every field can be set to
// its limits.
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "grid/grid_art.h"
#include "text/cp437.h"

namespace tintrove::testing {

inline void PutLittle16(std::string& bytes, int value) {
  bytes.push_back(static_cast<char>(value & 0xFF));
  bytes.push_back(static_cast<char>((value >> 8) & 0xFF));
}

inline void PutBig32(std::string& bytes, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>(value >> shift));
}

struct XBinFields {
  int width = 0;
  int height = 0;
  int fontHeight = 16;
  int flags = 0;
  std::string palette;  // 48 bytes when flags & 1
  std::string font;     // fontHeight x 256 (or 512) bytes when flags & 2
  std::string data;     // pairs or runs
};

inline std::string XBinFile(const XBinFields& fields) {
  std::string bytes("XBIN\x1a", 5);
  PutLittle16(bytes, fields.width);
  PutLittle16(bytes, fields.height);
  bytes.push_back(static_cast<char>(fields.fontHeight));
  bytes.push_back(static_cast<char>(fields.flags));
  return bytes + fields.palette + fields.font + fields.data;
}

// Character and attribute pairs: "A\x1f" "B\x2e" ...
inline std::string Pairs(const std::vector<std::pair<char, std::uint8_t>>& cells) {
  std::string bytes;
  for (const auto& [glyph, attribute] : cells) {
    bytes.push_back(glyph);
    bytes.push_back(static_cast<char>(attribute));
  }
  return bytes;
}

// A font whose glyph g has every row g (so each glyph is told by its rows).
inline std::string CountingFont(int height, int glyphs) {
  std::string font;
  for (int glyph = 0; glyph < glyphs; ++glyph)
    font.append(static_cast<std::size_t>(height), static_cast<char>(glyph));
  return font;
}

// One cell of a picture as "glyph byte/attribute", for comparisons that say
// what they found.
inline std::string CellText(const Cell& cell) {
  char text[32];
  std::snprintf(text, sizeof text, "U+%04X/%02X", static_cast<unsigned>(cell.glyph),
                cell.attribute);
  return text;
}

inline std::string PictureText(const Picture& picture) {
  std::string text = std::to_string(picture.Columns()) + "x" + std::to_string(picture.Rows());
  for (int row = 0; row < picture.Rows(); ++row) {
    text += "\n";
    for (const Cell& cell : picture.Row(row)) text += CellText(cell) + " ";
  }
  return text;
}

inline Cell CellOf(std::uint8_t byte, std::uint16_t attribute) {
  Cell cell;
  cell.glyph = Cp437Glyph(byte);
  cell.attribute = attribute;
  return cell;
}

}  // namespace tintrove::testing
