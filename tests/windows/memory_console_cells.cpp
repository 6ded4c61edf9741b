// What the memory console shows after the program's own run on a command
// line, written in the form pseudo_console_runner writes a Windows
// console's buffer in, so that the two can be compared cell by cell:
//
//   memory_console_cells OUT [--size COLUMNS ROWS] [--keys CODE,CODE,...] -- ARGUMENT...
//
// The keys are the codes the program reads (224,81 for Page Down), typed
// one at a time while it waits. The file is written when the run ends,
// also when the help ends the process itself.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/entry.h"
#include "app/show_inputs.h"
#include "config/run_settings.h"
#include "console/console.h"
#include "console/memory_console.h"
#include "help/help_text.h"
#include "help/pager.h"
#include "render/renderer.h"

namespace {

using tintrove::MemoryConsole;

MemoryConsole* screen = nullptr;
std::string outputPath;
int exitCode = 0;

void WriteCells() {
  if (!screen) return;
  FILE* file = std::fopen(outputPath.c_str(), "wb");
  if (!file) std::_Exit(101);
  std::fprintf(file, "size %d %d\ncursor %d %d\n", screen->Columns(), screen->Rows(),
               screen->CursorColumn(), screen->CursorRow());
  for (int row = 1; row <= screen->Rows(); ++row) {
    for (int column = 1; column <= screen->Columns(); ++column) {
      const tintrove::Cell cell = screen->CellAt(column, row);
      std::fprintf(file, "%s%04X/%02X", column > 1 ? " " : "", static_cast<unsigned>(cell.glyph),
                   static_cast<unsigned>(cell.attribute & 0xFF));
    }
    std::fputc('\n', file);
  }
  std::fclose(file);
}

std::vector<int> Codes(const std::string& list) {
  std::vector<int> codes;
  for (std::size_t at = 0; at < list.size();) {
    std::size_t end = list.find(',', at);
    if (end == std::string::npos) end = list.size();
    codes.push_back(std::atoi(list.substr(at, end - at).c_str()));
    at = end + 1;
  }
  return codes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: memory_console_cells OUT [--size C R] [--keys LIST] -- ARGS\n");
    return 100;
  }
  outputPath = argv[1];
  int columns = 80;
  int rows = 25;
  std::vector<int> keys;
  int i = 2;
  for (; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--") {
      ++i;
      break;
    }
    if (word == "--size" && i + 2 < argc) {
      columns = std::atoi(argv[++i]);
      rows = std::atoi(argv[++i]);
    } else if (word == "--keys" && i + 1 < argc) {
      keys = Codes(argv[++i]);
    } else {
      return 100;
    }
  }
  MemoryConsole console(columns, rows, MemoryConsole::Installed);
  screen = &console;
  for (int code : keys) console.PushKeys({code});
  std::atexit(WriteCells);
  // As at the program's start: its own messages are UTF-8.
  tintrove::SetOutputCodePage(tintrove::OutputCodePage::Utf8);
  std::vector<char*> words = {argv[0]};
  for (; i < argc; ++i) words.push_back(argv[i]);
  words.push_back(nullptr);
  tintrove::RunSettings settings;
  switch (tintrove::ScanCommandLine(static_cast<int>(words.size()) - 1, words.data(), settings)) {
    case tintrove::ScanOutcome::Help:
      tintrove::ShowHelp(tintrove::HelpLines, tintrove::kHelpLineCount,
                         tintrove::kHelpBannerAttribute);
    case tintrove::ScanOutcome::Run:
      break;
    default:
      return 1;
  }
  exitCode = tintrove::RunInsideCatchAll([&settings] {
    tintrove::Renderer renderer(tintrove::CurrentConsole(), settings);
    return tintrove::ShowInputs(settings, renderer);
  });
  tintrove::StdoutFlush();
  WriteCells();
  screen = nullptr;
  return exitCode;
}
