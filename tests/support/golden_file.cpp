#include "support/golden_file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace tintrove::testing_support {

namespace {

// The text split at "\n"; a final line break ends the last line rather
// than starting an empty one, and a text without one is told apart by
// `endsWithBreak`.
std::vector<std::string> Lines(const std::string& text, bool& endsWithBreak) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  endsWithBreak = start == text.size();
  if (!endsWithBreak) lines.push_back(text.substr(start));
  return lines;
}

// The line with each control byte (and DEL) shown as \xNN, so that an ESC
// or a stray CR is seen; `column` is moved along to the same spot.
std::string Visible(const std::string& line, std::size_t& column) {
  std::string shown;
  const std::size_t at = column;
  for (std::size_t index = 0; index < line.size(); ++index) {
    if (index == at) column = shown.size();
    const auto byte = static_cast<unsigned char>(line[index]);
    if (byte < 0x20 || byte == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      shown += escaped;
    } else {
      shown += line[index];
    }
  }
  if (at >= line.size()) column = shown.size();
  return shown;
}

}  // namespace

bool UpdatingGoldenFiles() {
  const char* value = std::getenv("TINTROVE_UPDATE_GOLDEN");
  return value != nullptr && *value != '\0' && std::string(value) != "0";
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

::testing::AssertionResult MatchesGoldenFile(const std::string& actual, const std::string& path) {
  if (UpdatingGoldenFiles()) {
    std::ofstream out(path, std::ios::binary);
    out << actual;
    if (!out.flush()) return ::testing::AssertionFailure() << "cannot write " << path;
    return ::testing::AssertionSuccess();
  }
  std::ifstream probe(path, std::ios::binary);
  if (!probe) {
    return ::testing::AssertionFailure()
           << "no golden file " << path << " (TINTROVE_UPDATE_GOLDEN=1 writes it)";
  }
  const std::string golden = ReadWholeFile(path);
  if (actual == golden) return ::testing::AssertionSuccess();

  bool goldenBreak = false;
  bool actualBreak = false;
  const std::vector<std::string> goldenLines = Lines(golden, goldenBreak);
  const std::vector<std::string> actualLines = Lines(actual, actualBreak);
  std::size_t line = 0;
  while (line < goldenLines.size() && line < actualLines.size() &&
         goldenLines[line] == actualLines[line]) {
    ++line;
  }
  ::testing::AssertionResult failure = ::testing::AssertionFailure();
  failure << "differs from " << path << " (" << goldenLines.size() << " lines there, "
          << actualLines.size() << " here)";
  if (line == goldenLines.size() && line == actualLines.size()) {
    return failure << "\nonly in the last line break: the golden file "
                   << (goldenBreak ? "has one" : "has none") << ", the output "
                   << (actualBreak ? "has one" : "has none");
  }
  const std::string& expected = line < goldenLines.size() ? goldenLines[line] : "";
  const std::string& got = line < actualLines.size() ? actualLines[line] : "";
  std::size_t column = 0;
  while (column < expected.size() && column < got.size() && expected[column] == got[column]) {
    ++column;
  }
  std::size_t expectedColumn = column;
  std::size_t gotColumn = column;
  const std::string expectedShown =
      line < goldenLines.size() ? Visible(expected, expectedColumn) : "(past the end)";
  const std::string gotShown =
      line < actualLines.size() ? Visible(got, gotColumn) : "(past the end)";
  failure << "\nfirst difference at line " << line + 1 << ", column " << column + 1 << ":"
          << "\n- " << expectedShown << "\n+ " << gotShown << "\n  "
          << std::string(std::min(expectedColumn, gotColumn), ' ') << "^"
          << "\n(- golden, + output; TINTROVE_UPDATE_GOLDEN=1 rewrites the golden file)";
  return failure;
}

}  // namespace tintrove::testing_support
