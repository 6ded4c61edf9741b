#pragma once
// Standard output as a file or a pipe on Windows. The bytes go out
// unchanged (the handle is written, never the runtime's text stream),
// except that the program's own text, written in the UTF-8 code page
// (messages, prompts, the help, echo text), ends its lines in CR LF as a
// Windows program's text output does. A line feed that already follows a
// carriage return (echo text's "\r\n") gets no second one; the art's
// bytes, written in code page 437, keep their own line ends.
#include <cstddef>

#include "console/console_backend.h"
#include "console/redirected_console.h"
#include "platform/output_file.h"

namespace tintrove {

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
  bool WriteHandle(const char* data, std::size_t length) override;
  void WriteStdout(const char* data, std::size_t length) override;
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
  // Whether the last byte that went out was a carriage return, so that a
  // CR LF split between two writes stays CR LF.
  bool afterCarriageReturn = false;
};

}  // namespace tintrove
