// A small program that runs one console scenario on whatever console
// ConsoleStartup chooses, for the tests that run it in a pseudo-terminal.
// When a dump file is named, it writes the screen model there at the end so
// that the tests can compare it with what the terminal shows.
//
//   console_driver <scenario> [dump-file]
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "console/console.h"
#include "console/console_backend.h"
#include "console/console_state.h"
#include "console/terminal_console.h"

using namespace tintrove;

namespace {

void Text(const char* text) { CurrentConsole().Write(text, std::strlen(text)); }

void DumpModel(const char* path) {
  auto* terminal = dynamic_cast<TerminalConsole*>(&CurrentConsole().Backend());
  FILE* file = std::fopen(path, "w");
  if (!file) return;
  if (!terminal) {
    std::fprintf(file, "not a terminal\n");
    std::fclose(file);
    return;
  }
  const ScreenModel& model = terminal->Model();
  std::fprintf(file, "%d %d %d %d\n", model.Columns(), model.Rows(), model.CursorColumn(),
               model.CursorRow());
  for (int row = 0; row < model.Rows(); ++row) {
    for (int column = 0; column < model.Columns(); ++column) {
      const Cell& cell = model.CellAt(column, row);
      std::fprintf(file, "%X %X\n", static_cast<unsigned>(cell.glyph), cell.attribute);
    }
  }
  std::fclose(file);
}

void Wrap() {
  CurrentConsole().Attach();
  ClearScreen(' ', -1);
  SetTextAttribute(0x1E);
  for (int i = 0; i < 3; ++i) Text("0123456789abcdefghijklmnopqrstuvwxyz");
  SetCursor(CurrentConsole().GetWindowWidth(), 5);
  SetTextAttribute(0x4F);
  Text("E");  // the last column: the cursor goes straight to the next row
  Text("next");
  SetCursor(CurrentConsole().GetWindowWidth() - 1, 7);
  Text("\t|");
  Text("\b\bB\rC");
}

void Scroll() {
  CurrentConsole().Attach();
  ClearScreen(' ', -1);
  for (int i = 0; i < 40; ++i) {
    SetTextAttribute(static_cast<std::uint16_t>(0x10 * (i % 8) + (i % 15) + 1));
    StdoutPrintf("line %d\n", i);
  }
  SetTextAttribute(0x2A);
  SetCursor(1, GetWindowHeight());
  for (int i = 0; i < CurrentConsole().GetWindowWidth() * 2 + 3; ++i) Text("w");
  CurrentConsole().SafeWriteFile("\r\nend\x07");
}

void Clears() {
  CurrentConsole().Attach();
  ClearScreen(' ', 0x1F);
  Text("after blue clear");
  SetTextAttribute(0x2E);
  ClearScreen('\xb1', -1);
  SetCursor(10, 3);
  SetTextAttribute(0x5C);
  Text("line end:");
  ClearToLineEnd('.');
  SetCursor(1, 5);
  ClearToLineEnd(0);
  SetTextAttribute(0x07);
  SetCursor(3, 6);
  Text("grey");
}

void Attributes() {
  CurrentConsole().Attach();
  ClearScreen(' ', -1);
  for (int attribute = 0; attribute < 256; ++attribute) {
    SetTextAttribute(static_cast<std::uint16_t>(attribute));
    Text(attribute % 2 ? "\xdb" : "A");
  }
  SetTextAttribute(0x0100 | 0x1E);  // bits above the colours are not colours
  Text("hi");
  ResetAttribute();
}

void Bytes() {
  CurrentConsole().Attach();
  ClearScreen('\x1b', 0x1F);  // a screen of ESC glyphs: painted cell by cell
  SetCursor(1, 3);
  SetTextAttribute(0x0B);
  char all[256];
  for (int i = 0; i < 256; ++i) all[i] = static_cast<char>(i);
  CurrentConsole().Write(all, sizeof all);
  CurrentConsole().SafeWriteFile("\x01\x1b[31m\x7f\x9b");
  SetCursor(1, 12);
  Text("end");
}

void Utf8() {
  CurrentConsole().Attach();
  ClearScreen(' ', -1);
  SetOutputCodePage(OutputCodePage::Utf8);
  Text("caf\xc3\xa9 \xe2\x96\x91 \xf0\x9f\x98\x80 \xe6\xbc\xa2 \xc2\x9b[31m \xff\x80 \x1b[2J\n");
  SetOutputCodePage(OutputCodePage::Cp437);
  Text("\xc3\xa9");
}

// Draws, waits while the window is resized, and draws again.
void Resize() {
  CurrentConsole().Attach();
  ClearScreen(' ', -1);
  SetTextAttribute(0x1E);
  Text("before the resize, a long line that wraps somewhere");
  CurrentConsole().WaitForKey("|wait", 0);
  SetTextAttribute(0x2F);
  StdoutPrintf("\nsize %dx%d", CurrentConsole().GetWindowWidth(), GetWindowHeight());
  for (int i = 0; i < 12; ++i) StdoutPrintf("\nrow %d", i);
}

void NoClear() { Text("hello\nworld"); }

// Prints the codes of `count` keys read one by one.
void Keys(int count) {
  Text("ready\n");
  StdoutFlush();
  for (int i = 0; i < count; ++i) StdoutPrintf("%s%d", i ? "," : "codes:", ReadKey());
  Text(".\n");
}

void WaitKey() {
  Text("ready\n");
  CurrentConsole().Sleep(400);  // keys typed now are discarded by the wait
  const int key = CurrentConsole().WaitForKey("Press a key", 1);
  StdoutPrintf("key:%d\n", key);
}

void ExtendedPending() {
  Text("ready\n");
  const int first = CurrentConsole().WaitForKey(nullptr, 0);
  const bool pending = CurrentConsole().KeyPending();
  const int second = ReadKey();
  StdoutPrintf("first:%d pending:%d second:%d\n", first, pending ? 1 : 0, second);
}

void Timed() {
  Text("ready\n");
  const int key = CurrentConsole().WaitForKeyTimed(4000);
  StdoutPrintf("timed:%d\n", key);
  Text("short\n");
  CurrentConsole().Sleep(400);  // a key typed now stays pending through a short wait
  const int shortWait = CurrentConsole().WaitForKeyTimed(99);
  const bool pending = CurrentConsole().KeyPending();
  StdoutPrintf("short:%d pending:%d key:%d\n", shortWait, pending ? 1 : 0, ReadKey());
}

void NoKeyboard() {
  StdoutPrintf("pending:%d read:%d ", CurrentConsole().KeyPending() ? 1 : 0, ReadKey());
  StdoutPrintf("wait:%d ", CurrentConsole().WaitForKey("Press", 1));
  StdoutPrintf("timed:%d\n", CurrentConsole().WaitForKeyTimed(300));
}

[[noreturn]] void ExitFromInside() {
  CurrentConsole().WaitForKey("waiting", 0);
  std::exit(7);
}

void ThrowFromInside() {
  CurrentConsole().WaitForKey("waiting", 0);
  throw std::runtime_error("uncaught");
}

[[noreturn]] void AbortFromInside() {
  CurrentConsole().WaitForKey("waiting", 0);
  std::abort();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  ConsoleStartup();
  // The scenarios write where the shell left the cursor, as echo mode does.
  StartAtShellCursor();
  InstallBreakHandler(nullptr);
  const std::string scenario = argv[1];
  CurrentConsole().SetTitle("driver \x1b]0;evil\x07 title");
  struct Entry {
    const char* name;
    void (*run)();
  };
  static const Entry kScenarios[] = {
      {"wrap", Wrap},
      {"scroll", Scroll},
      {"clear", Clears},
      {"attributes", Attributes},
      {"bytes", Bytes},
      {"utf8", Utf8},
      {"nocls", NoClear},
      {"resize", Resize},
      {"waitkey", WaitKey},
      {"pending", ExtendedPending},
      {"timed", Timed},
      {"nokeyboard", NoKeyboard},
      {"wait-return", [] { CurrentConsole().WaitForKey("waiting", 0); }},
      {"wait-exit", ExitFromInside},
      {"wait-throw", ThrowFromInside},
      {"wait-abort", AbortFromInside},
  };
  bool found = false;
  for (const Entry& entry : kScenarios) {
    if (scenario == entry.name) {
      entry.run();
      found = true;
    }
  }
  if (scenario == "keys") {
    Keys(std::atoi(argc > 3 ? argv[3] : "1"));
    found = true;
  }
  if (!found) return 2;
  StdoutFlush();
  if (argc > 2 && std::strcmp(argv[2], "-") != 0) DumpModel(argv[2]);
  return 0;
}
