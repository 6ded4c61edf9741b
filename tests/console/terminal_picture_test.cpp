// A picture keeper on the terminal's own screen model while a picture is
// painted: it keeps the rows the terminal scrolled away, and the terminal
// gets the very bytes it gets without one.
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/memory_console.h"
#include "console/terminal_console.h"
#include "screen/picture.h"

namespace tintrove {
namespace {

void DrawTallPicture(Console& console) {
  console.Attach();
  console.ClearScreen(' ', -1);
  for (int line = 1; line <= 60; ++line) {
    console.SetTextAttribute(static_cast<std::uint16_t>(line % 15 + 1));
    const std::string text = "line " + std::to_string(line) + "\r\n";
    console.Write(text.data(), text.size());
  }
  console.Flush();
}

TEST(TerminalPicture, KeptFromTerminalsModelAsOnAMemoryScreen) {
  std::string plain;
  {
    TerminalConsole terminal([&](const char* data, std::size_t n) { plain.append(data, n); },
                             nullptr, 80, 25);
    Console console(terminal);
    DrawTallPicture(console);
  }
  std::string watched;
  Picture fromTerminal;
  {
    TerminalConsole terminal([&](const char* data, std::size_t n) { watched.append(data, n); },
                             nullptr, 80, 25);
    ASSERT_NE(terminal.Screen(), nullptr);
    PictureKeeper keeper(*terminal.Screen());
    Console console(terminal);
    DrawTallPicture(console);
    fromTerminal = keeper.Take();
  }
  MemoryConsole memory(80, 25);
  PictureKeeper keeper(memory.Model());
  DrawTallPicture(memory.Operations());
  const Picture fromMemory = keeper.Take();

  EXPECT_EQ(watched, plain);
  ASSERT_EQ(fromTerminal.Rows(), 60);
  ASSERT_EQ(fromMemory.Rows(), 60);
  for (int row = 0; row < 60; ++row) {
    for (int column = 0; column < 80; ++column) {
      ASSERT_EQ(fromTerminal.At(column, row), fromMemory.At(column, row)) << column << "," << row;
    }
  }
}

}  // namespace
}  // namespace tintrove
