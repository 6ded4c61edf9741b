// The screen model counts a UTF-8 character as one cell only where the
// width table says so (anything else shows as U+FFFD). Walked over every
// Unicode scalar value: each character the model keeps as one cell takes
// exactly one cell on a real terminal emulator (libvterm) too, so that
// echo text holding it cannot shift the rest of its row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/screen_model.h"
#include "support/virtual_terminal.h"
#include "text/utf8_decoder.h"

namespace tintrove {
namespace {

constexpr char32_t kLastScalar = 0x10FFFF;
bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// Whether the model, writing the character's UTF-8 in the UTF-8 code page,
// puts that very character into one cell.
bool ModelKeepsOneCell(ScreenModel& model, char32_t c) {
  std::string bytes;
  testing_support::AppendUtf8(bytes, c);
  model.SetCursor(0, 0);
  model.Write(bytes);
  return model.CursorColumn() == 1 && model.CellAt(0, 0).glyph == c;
}

TEST(SingleCellWidth, EveryModelCharacterTakesOneTerminalCell) {
  ScreenModel model(4, 1);
  model.SetCodePage(OutputCodePage::Utf8);
  testing_support::VirtualTerminal terminal(8, 1);
  std::vector<char32_t> wrong;
  long kept = 0;
  for (char32_t c = 0x80; c <= kLastScalar; ++c) {
    if (IsSurrogate(c) || !ModelKeepsOneCell(model, c)) continue;
    ++kept;
    // After a letter, so that a zero-width character has something to join
    // and cannot hide in column 0.
    std::string line = "\r\x1b[2KA";
    testing_support::AppendUtf8(line, c);
    terminal.Feed(line);
    if (terminal.CursorColumn() != 2 && wrong.size() < 20) wrong.push_back(c);
  }
  std::string listed;
  for (char32_t c : wrong) listed += " U+" + std::to_string(static_cast<unsigned long>(c));
  EXPECT_TRUE(wrong.empty()) << "not one cell on the terminal (decimal):" << listed;
  // The walk saw the scripts that are drawn: far more than a handful.
  EXPECT_GT(kept, 20000);
}

// The characters of the report that took one cell in the model and none in
// libvterm (format characters and a spacing mark), and others of the same
// kinds, are shown as U+FFFD; ordinary letters and box drawing are kept.
TEST(SingleCellWidth, FormatMarkAndWideCharactersAreNotOneCell) {
  for (char32_t c : {U'\u0600', U'\u0603', U'\u06DD', U'\u06DE', U'\u070F', U'\u1734', U'\u200B',
                     U'\u00AD', U'\u0301', U'\u1160', U'\u3164', U'\uFE0F', U'\u4E00', U'\uFF21',
                     U'\U0001F600', U'\U000E0001', U'\uE000', U'\U000F0000'}) {
    EXPECT_FALSE(IsSingleCellCharacter(c)) << std::hex << static_cast<unsigned long>(c);
  }
  for (char32_t c : {U'\u00E9', U'\u0416', U'\u05D0', U'\u0627', U'\u2500', U'\u2588', U'\u263A',
                     U'\u00A0', U'\uFF61'}) {
    EXPECT_TRUE(IsSingleCellCharacter(c)) << std::hex << static_cast<unsigned long>(c);
  }
}

}  // namespace
}  // namespace tintrove
