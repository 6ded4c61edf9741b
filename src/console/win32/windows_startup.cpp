// The start-up on Windows, in place of the terminal's: the console is the
// system's own when standard output is a console, the redirected one
// otherwise. The console's modes, title and attribute are put back on
// every way out: return, exit(), an uncaught exception, a crash and the
// control events that end the process.
#include <cstdlib>
#include <exception>

#include "console/break_handler.h"
#include "console/console.h"
#include "console/console_backend.h"
#include "console/console_state.h"
#include "console/redirected_console.h"
#include "console/win32/windows_console.h"
#include "platform/control_events.h"
#include "platform/output_file.h"
#include "platform/system_console.h"

namespace tintrove {

namespace {

// What the console holds goes out first, then its looks go back.
void RestoreAtExit() {
  StdoutFlush();
  RestoreSystemConsole();
}

[[noreturn]] void RestoreAndAbort() {
  RestoreAtExit();
  std::abort();
}

// Standard output as a file or a pipe. The bytes go out unchanged (the
// stream is in binary mode), except that the program's own text, written
// in the UTF-8 code page (messages, prompts, the help, echo text), ends its
// lines in CR LF as a Windows program's text output does; the art's bytes,
// written in code page 437, keep their own line ends.
class RedirectedWindowsOutput : public ConsoleBackend {
 public:
  RedirectedWindowsOutput(OutputFile output, KeySource* keyboard) : inner(output, keyboard) {}

  bool OutputValid() override { return inner.OutputValid(); }
  bool QueryScreen(ScreenInfo& info) override { return inner.QueryScreen(info); }
  bool SetAttribute(std::uint16_t attribute) override { return inner.SetAttribute(attribute); }
  bool SetCursorPosition(int column, int row) override {
    return inner.SetCursorPosition(column, row);
  }
  bool FillCharacters(std::uint8_t byte, long count, int column, int row) override {
    return inner.FillCharacters(byte, count, column, row);
  }
  bool FillAttributes(std::uint16_t attribute, long count, int column, int row) override {
    return inner.FillAttributes(attribute, count, column, row);
  }
  bool WriteHandle(const char* data, std::size_t length) override {
    return inner.WriteHandle(data, length);
  }
  void WriteStdout(const char* data, std::size_t length) override {
    if (codePage != OutputCodePage::Utf8) {
      inner.WriteStdout(data, length);
      return;
    }
    std::size_t start = 0;
    for (std::size_t i = 0; i < length; ++i) {
      if (data[i] != '\n') continue;
      if (i > start) inner.WriteStdout(data + start, i - start);
      inner.WriteStdout("\r\n", 2);
      start = i + 1;
    }
    if (start < length) inner.WriteStdout(data + start, length - start);
  }
  void FlushStdout() override { inner.FlushStdout(); }
  bool KeyboardPresent() override { return inner.KeyboardPresent(); }
  bool KeyPending() override { return inner.KeyPending(); }
  int ReadKey() override { return inner.ReadKey(); }
  void Sleep(int milliseconds) override { inner.Sleep(milliseconds); }
  void SetTitle(std::string_view title) override { inner.SetTitle(title); }
  void SetCodePage(OutputCodePage page) override {
    codePage = page;
    inner.SetCodePage(page);
  }

 private:
  RedirectedConsole inner;
  OutputCodePage codePage = OutputCodePage::Cp437;
};

}  // namespace

void ConsoleStartup() {
  static bool started = false;
  if (started) return;
  started = true;
  SystemConsole* system = SystemConsole::OpenStandardOutput();
  // The console's colours are its attribute, not bytes in the output:
  // nothing is written to reset them; the control routine puts the
  // console back itself before the process ends.
  SetBreakOutput(OutputFile::StandardOutput(), "");
  InstallSignalHandlers(nullptr);
  // Never destroyed: the exit handlers and the control routine may use it
  // until the process is gone.
  ConsoleBackend* backend = nullptr;
  if (system) {
    backend = new WindowsConsole(*system, system->Keys());
  } else {
    // Into a file or a pipe the art's bytes go unchanged: they are written
    // to the handle itself (OutputFile), never through the runtime's text
    // stream, whose LF to CR LF translation would make its CR LF CR CR LF.
    backend = new RedirectedWindowsOutput(OutputFile::StandardOutput(), SystemConsoleKeys());
  }
  new ScopedConsole(*backend);
  std::atexit(RestoreAtExit);
  std::set_terminate(RestoreAndAbort);
}

// The console's own cursor is where the shell left it, and every query
// reads it: there is nothing to ask.
void StartAtShellCursor() {}

}  // namespace tintrove
