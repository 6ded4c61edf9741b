#pragma once
// Everything a memory screen shows, as one text, for comparing two
// drawings of an input in tests: every cell's glyph and attribute, the
// cursor and the bells.
#include <string>

#include "console/memory_console.h"

namespace tintrove::testing {

inline std::string MemoryScreenText(const MemoryConsole& console) {
  std::string screen;
  for (int row = 1; row <= console.Rows(); ++row) {
    screen += console.RowText(row) + "|" + console.RowAttributes(row) + "\n";
  }
  return screen + "cursor " + std::to_string(console.CursorColumn()) + "," +
         std::to_string(console.CursorRow()) + " bells " + std::to_string(console.BellCount());
}

}  // namespace tintrove::testing
