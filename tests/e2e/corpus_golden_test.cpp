// Golden screens of real art: files from the corpus beside the repository,
// each drawn by "tintrove FILE /NP" on an 80x25 memory console through the
// program's own command-line scan and input walk. The corpus is not ours to
// copy, so neither are its screens: each is kept as a digest of what the
// console holds. The digests below were recorded from the program's output
// after a person looked at every screen and judged it the picture, with no
// SAUCE record, comments or end-of-file notes drawn at the bottom. On a
// mismatch the test prints the screen so that it can be judged again; a
// new digest is recorded only after that.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "e2e/memory_console_rendering.h"
#include "support/fnv1a.h"

namespace tintrove::e2e {
namespace {

constexpr int kColumns = 80;
constexpr int kRows = 25;

using tintrove::testing::Fnv1a64;

// What the digest covers: the canvas size, the cursor, and every row's
// glyphs (as UTF-8) and attributes.
std::string ScreenContents(const MemoryConsole& console) {
  std::ostringstream out;
  out << console.Columns() << 'x' << console.Rows() << " cursor " << console.CursorColumn() << ','
      << console.CursorRow() << '\n';
  for (int row = 1; row <= console.Rows(); ++row) {
    out << console.RowText(row) << '\n' << console.RowAttributes(row) << '\n';
  }
  return out.str();
}

// The screen as a person reads it: each row between bars.
std::string ScreenForAPerson(const MemoryConsole& console) {
  std::ostringstream out;
  out << "title: " << console.Title() << '\n';
  for (int row = 1; row <= console.Rows(); ++row) out << '|' << console.RowText(row) << "|\n";
  return out.str();
}

// The screen's text as it can be seen: a glyph drawn in its own
// background colour is a blank.
std::string VisibleText(const MemoryConsole& console) {
  std::string text;
  for (int row = 1; row <= console.Rows(); ++row) {
    for (int column = 1; column <= console.Columns(); ++column) {
      const Cell cell = console.CellAt(column, row);
      const bool hidden = (cell.attribute & 0x0F) == ((cell.attribute >> 4) & 0x0F);
      text += hidden || cell.glyph > 0x7E ? ' ' : static_cast<char>(cell.glyph);
    }
    text += '\n';
  }
  return text;
}

std::string Hex(std::uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%016llX", static_cast<unsigned long long>(value));
  return text;
}

struct CorpusScreen {
  const char* file;  // under the corpus's real/ folder
  const char* why;
  std::uint64_t digest;
};

const CorpusScreen kScreens[] = {
    // The comment block sits in front of the record with no 0x1A before it.
    {"ansilove__ansilove.js/del-sixt.ans", "a SAUCE record with comments", 0x1E022984B5BC325Eull},
    // Its second half follows NULs (and an old record the artist kept in the
    // picture, drawn black on black).
    {"ansilove__ansilove/bs-alove.ans", "NULs in the picture", 0x945B5F2B5411B286ull},
    {"cwensley__pablodraw/zO-pablo.ans", "thousands of NULs, no record", 0x22229A75E6AFC84Aull},
    // The record's non-blink flag is set, though the picture never blinks.
    {"ansilove__ansilove/bs-ansilove.ans", "iCE colours from the record", 0x8C4B806E6FE0D8AFull},
    {"cwensley__pablodraw/Pencil.ans", "iCE colours in use: bright backgrounds",
     0x7A1DD4A9104CCC7Aull},
    {"NuSkooler__enigma-bbs/40/2FACONFSCR.ans", "a record 40 columns wide, drawn on 80",
     0xB24D0B9598938D0Aull},
};

TEST(CorpusGolden, RealArtDrawsItsRecordedScreen) {
  const std::string corpus = std::string(TINTROVE_CORPUS_DIR) + "/real/";
  if (!std::filesystem::is_directory(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
  for (const CorpusScreen& screen : kScreens) {
    SCOPED_TRACE(std::string(screen.file) + ": " + screen.why);
    const std::string path = corpus + screen.file;
    if (!std::filesystem::is_regular_file(path)) {
      ADD_FAILURE() << "missing from the corpus: " << path;
      continue;
    }
    int exitCode = -1;
    const auto console = RenderOnMemoryConsole({path, "/NP"}, kColumns, kRows, exitCode);
    EXPECT_EQ(exitCode, 0);
    // Whatever the recorded screen, no part of a trailer shows.
    const std::string visible = VisibleText(*console);
    EXPECT_EQ(visible.find("SAUCE00"), std::string::npos) << ScreenForAPerson(*console);
    EXPECT_EQ(visible.find("COMNT"), std::string::npos) << ScreenForAPerson(*console);
    const std::uint64_t digest = Fnv1a64(ScreenContents(*console));
    EXPECT_EQ(Hex(digest), Hex(screen.digest)) << ScreenForAPerson(*console);
  }
}

}  // namespace
}  // namespace tintrove::e2e
