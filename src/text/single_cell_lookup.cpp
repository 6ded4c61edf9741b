#include <algorithm>

#include "text/single_cell_table.h"

namespace tintrove {

bool InSingleCellTable(char32_t character) {
  const SingleCellRange* end = kSingleCellRanges + kSingleCellRangeCount;
  // The first range that does not end before the character.
  const SingleCellRange* range =
      std::lower_bound(kSingleCellRanges, end, character,
                       [](const SingleCellRange& r, char32_t c) { return r.last < c; });
  return range != end && range->first <= character;
}

}  // namespace tintrove
