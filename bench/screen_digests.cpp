// The final screens of a program run in a pseudo-terminal, one digest line
// per picture, for telling that a change for speed left what users see as
// it was: record the lines before the change, compare them after
// (scripts/screen-digests.sh). Each picture runs as "PROGRAM FILE /NP" in
// a terminal of each size given, on a libvterm screen; the digest covers
// every cell's glyph and colours, the cursor, the title and the exit code.
//
//   screen_digests [--show] PROGRAM COLUMNSxROWS[,COLUMNSxROWS...] FILE...
// --show prints the screens themselves instead of their digests.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/pty_run.h"
#include "support/virtual_terminal.h"

namespace {

using tintrove::testing_support::PtyRunOptions;
using tintrove::testing_support::PtyRunResult;
using tintrove::testing_support::RunInPty;
using tintrove::testing_support::VirtualTerminal;

// A picture that has not ended by then hangs.
constexpr int kRunTimeoutMilliseconds = 120000;

struct Size {
  int columns;
  int rows;
};

std::vector<Size> ParseSizes(const char* text) {
  std::vector<Size> sizes;
  for (const char* at = text; *at != '\0';) {
    Size size{};
    int used = 0;
    if (std::sscanf(at, "%dx%d%n", &size.columns, &size.rows, &used) != 2) return {};
    sizes.push_back(size);
    at += used;
    if (*at == ',') ++at;
  }
  return sizes;
}

// The screen as text: one line per row of glyphs, then each row's colours
// as foreground/background pairs, then cursor, title and exit code.
std::string ScreenText(const PtyRunResult& run) {
  const VirtualTerminal& screen = *run.screen;
  std::string text;
  for (int row = 0; row < screen.Rows(); ++row) text += screen.RowText(row) + "\n";
  for (int row = 0; row < screen.Rows(); ++row) {
    for (int column = 0; column < screen.Columns(); ++column) {
      const auto cell = screen.CellAt(column, row);
      text +=
          std::to_string(cell.foreground.index) + "/" + std::to_string(cell.background.index) + " ";
    }
    text += "\n";
  }
  text += "cursor " + std::to_string(screen.CursorColumn()) + "," +
          std::to_string(screen.CursorRow()) + " title " + screen.Title() + " exit " +
          std::to_string(run.exitCode) + (run.timedOut ? " timed out" : "") + "\n";
  return text;
}

// FNV-1a, 64 bits: enough to tell two screens apart.
std::uint64_t Digest(const std::string& text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  const bool show = argc > 1 && std::strcmp(argv[1], "--show") == 0;
  if (show) ++first;
  if (argc - first < 3) {
    std::fprintf(stderr, "usage: %s [--show] PROGRAM COLUMNSxROWS[,...] FILE...\n", argv[0]);
    return 2;
  }
  const std::vector<Size> sizes = ParseSizes(argv[first + 1]);
  if (sizes.empty()) {
    std::fprintf(stderr, "screen_digests: sizes look like 80x25,43x13\n");
    return 2;
  }
  // An empty configuration home, so that no configuration file takes part.
  char home[] = "/tmp/screen-digests-XXXXXX";
  if (mkdtemp(home) == nullptr) return 1;
  for (int index = first + 2; index < argc; ++index) {
    for (const Size& size : sizes) {
      PtyRunOptions options;
      options.program = argv[first];
      options.arguments = {argv[index], "/NP"};
      options.environment = {std::string("XDG_CONFIG_HOME=") + home, std::string("HOME=") + home,
                             "TERM=xterm"};
      options.columns = size.columns;
      options.rows = size.rows;
      options.timeoutMilliseconds = kRunTimeoutMilliseconds;
      const PtyRunResult run = RunInPty(options);
      const std::string text = ScreenText(run);
      if (show) {
        std::printf("== %s %dx%d\n%s", argv[index], size.columns, size.rows, text.c_str());
      } else {
        std::printf("%016llx %dx%d %s\n", static_cast<unsigned long long>(Digest(text)),
                    size.columns, size.rows, argv[index]);
      }
      std::fflush(stdout);
    }
  }
  rmdir(home);
  return 0;
}
