#pragma once
// A row of a whole picture as UTF-8, for comparisons in tests.
#include <string>

#include "screen/picture.h"
#include "text/cp437.h"

namespace tintrove::testing {

inline std::string PictureRowText(const Picture& picture, int row) {
  std::string text;
  char encoded[4];
  for (const Cell& cell : picture.Row(row)) text.append(encoded, EncodeUtf8(cell.glyph, encoded));
  return text;
}

}  // namespace tintrove::testing
