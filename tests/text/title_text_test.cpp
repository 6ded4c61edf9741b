// Text from files made safe to show: UTF-8 kept, stray bytes as their code
// page 437 glyphs, and nothing that could act on a terminal or turn the
// text around (controls, bidirectional overrides).
#include "text/title_text.h"

#include <gtest/gtest.h>

#include <string>

namespace tintrove {
namespace {

TEST(TitleText, DropsWhatWouldActAndKeepsTheRest) {
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {
      {"art.ans", "art.ans"},
      {"a\x1b]0;evil\x07z", "a]0;evilz"},  // ESC and BEL
      {"a\r\n\tb\x7f", "ab"},              // C0 and DEL
      {"a\xc2\x9b"
       "2Jb",
       "a2Jb"},                                  // C1 CSI as UTF-8
      {"caf\xc3\xa9", "caf\xc3\xa9"},            // UTF-8 kept
      {"\xb0\xdb", "\xe2\x96\x91\xe2\x96\x88"},  // stray bytes: ░█
      {"abc\xe2\x80\xaegpj.exe", "abcgpj.exe"},  // RIGHT-TO-LEFT OVERRIDE
      {"x\xe2\x81\xa6y\xe2\x81\xa9", "xy"},      // an isolate and its end
      {"x\xe2\x80\x8fy", "x\xe2\x80\x8fy"},      // a plain right-to-left mark stays
  };
  for (const auto& c : cases) EXPECT_EQ(TitleText(c.text), c.shown) << c.text;
}

// In the program's own lines a C0 control of a name shows as its glyph
// (visible, and it moves nothing), C1 and bidirectional controls go, and a
// long name is never cut.
TEST(ShownName, ShowsC0AsGlyphsAndDropsWhatWouldTurnOrAct) {
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {
      {"art.ans", "art.ans"},
      {"a\x1b[2Jb\r", "a\xe2\x86\x90[2Jb\xe2\x99\xaa"},  // ESC, CR: ← ♪
      {"a\xc2\x9b"
       "31mb",
       "a31mb"},                                 // C1 CSI as UTF-8
      {"abc\xe2\x80\xaegpj.ans", "abcgpj.ans"},  // RIGHT-TO-LEFT OVERRIDE
      {"\x9b\xff", "\xc2\xa2\xc2\xa0"},          // stray bytes: ¢ and NBSP
      {"caf\xc3\xa9", "caf\xc3\xa9"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShownName(c.text), c.shown) << c.text;
  const std::string longName(3000, 'n');
  EXPECT_EQ(ShownName(longName.c_str()), longName);
}

}  // namespace
}  // namespace tintrove
