// A read from the terminal can end inside a UTF-8 character; the emulator
// the tests compare against must then show the character once its rest has
// come, as a real terminal does, not a replacement character.
#include <gtest/gtest.h>

#include <string>

#include "support/virtual_terminal.h"

namespace tintrove::e2e {
namespace {

TEST(SplitReads, CharacterCutAtEveryByteShowsWhole) {
  const std::string text =
      "A\xe2\x94\xb4"
      "B\xf0\x9f\x98\x80"
      "C\xc3\xa9"
      "D";
  for (std::size_t cut = 0; cut <= text.size(); ++cut) {
    testing_support::VirtualTerminal terminal(20, 2);
    terminal.Feed(text.substr(0, cut));
    terminal.Feed(text.substr(cut));
    // A ┴ B, the two cells of the wide 😀, C é D.
    EXPECT_EQ(terminal.CellAt(1, 0).glyph, U'┴') << "cut after byte " << cut;
    EXPECT_EQ(terminal.CellAt(6, 0).glyph, U'é') << "cut after byte " << cut;
    EXPECT_EQ(terminal.CellAt(7, 0).glyph, U'D') << "cut after byte " << cut;
  }
}

}  // namespace
}  // namespace tintrove::e2e
