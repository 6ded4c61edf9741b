#include "support/terminal_model_comparison.h"

#include <cstdio>
#include <sstream>

#include "screen/attribute.h"

namespace tintrove::testing_support {

namespace {

// Cells described in full before the rest are only counted.
constexpr int kDescribedMismatches = 5;

// A glyph as a reader can find it on the screen: the character in quotes
// when it prints as itself, and always its code point.
std::string DescribeGlyph(char32_t glyph) {
  std::string text;
  if (glyph >= 0x20 && glyph != 0x7F && !(glyph >= 0x80 && glyph < 0xA0)) {
    text += '\'';
    AppendUtf8(text, glyph);
    text += "' ";
  }
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(glyph));
  return text + code;
}

std::string DescribeColour(int index) {
  if (index == -1) return "default";
  if (index == -2) return "rgb";
  return std::to_string(index);
}

}  // namespace

std::string ModelScreen::RowText(int row) const {
  std::string text;
  for (int column = 0; column < columns; ++column) AppendUtf8(text, At(column, row).glyph);
  return text;
}

int PaletteIndex(int consoleColour) { return Colour::Console(consoleColour).AnsiNumber(); }

::testing::AssertionResult CompareTerminalWithModel(const VirtualTerminal& terminal,
                                                    const ModelScreen& model,
                                                    BeyondTheModel beyond) {
  if (model.cells.size() != static_cast<std::size_t>(model.columns) * model.rows) {
    return ::testing::AssertionFailure() << "the model holds " << model.cells.size()
                                         << " cells for " << model.columns << "x" << model.rows;
  }
  const bool widerAllowed = beyond == BeyondTheModel::DefaultBlanks;
  if (terminal.Rows() != model.rows || terminal.Columns() < model.columns ||
      (terminal.Columns() > model.columns && !widerAllowed)) {
    return ::testing::AssertionFailure()
           << "the terminal is " << terminal.Columns() << "x" << terminal.Rows() << ", the model "
           << model.columns << "x" << model.rows;
  }
  // Right of the model: a blank in the terminal's default colours.
  const Cell defaultBlank{U' ', 0};
  std::ostringstream described;
  int mismatches = 0;
  int lastDescribedRow = -1;
  for (int row = 0; row < terminal.Rows(); ++row) {
    for (int column = 0; column < terminal.Columns(); ++column) {
      const bool inModel = column < model.columns;
      const Cell& expected = inModel ? model.At(column, row) : defaultBlank;
      const Attribute attribute = Attribute::FromWord(expected.attribute);
      const int foreground = inModel ? PaletteIndex(attribute.Foreground().Nibble()) : -1;
      const int background = inModel ? PaletteIndex(attribute.Background().Nibble()) : -1;
      const TerminalCell shown = terminal.CellAt(column, row);
      if (shown.glyph == expected.glyph && shown.foreground.index == foreground &&
          shown.background.index == background) {
        continue;
      }
      if (++mismatches > kDescribedMismatches) continue;
      if (row != lastDescribedRow) {
        described << "\n  row " << row + 1 << " in the model:    |" << model.RowText(row)
                  << "|\n  row " << row + 1 << " on the terminal: |" << terminal.RowText(row)
                  << "|";
        lastDescribedRow = row;
      }
      described << "\n    column " << column + 1 << ", row " << row + 1 << ": ";
      if (inModel) {
        char word[8];
        std::snprintf(word, sizeof word, "%04X", expected.attribute);
        described << "model " << DescribeGlyph(expected.glyph) << " fg " << foreground << " bg "
                  << background << " (attribute " << word << ")";
      } else {
        described << "right of the model, a blank in default colours";
      }
      described << ", terminal " << DescribeGlyph(shown.glyph) << " fg "
                << DescribeColour(shown.foreground.index) << " bg "
                << DescribeColour(shown.background.index);
    }
  }
  if (mismatches == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << mismatches << " of " << terminal.Columns() * terminal.Rows()
         << " cells differ between the terminal and the model; the first ones (counted from 1):"
         << described.str();
}

}  // namespace tintrove::testing_support
