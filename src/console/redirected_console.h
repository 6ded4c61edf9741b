#pragma once
// The console when standard output is a file or a pipe (or a terminal
// that takes no control sequences, TERM=dumb): the screen queries fail so
// callers get their fallback values, attribute and cursor changes do
// nothing, and no escape code is ever written. Into a file or a pipe text
// goes out as the raw bytes it was written as; onto a terminal it is
// translated as a terminal shows it (code page 437 glyphs, or UTF-8 in the
// UTF-8 code page), control bytes as their glyphs, so that no byte of the
// input reaches the terminal untranslated.
#include <cstddef>
#include <string>

#include "console/console_backend.h"
#include "console/shown_text.h"
#include "platform/key_source.h"
#include "platform/output_file.h"

namespace tintrove {

class RedirectedConsole : public ConsoleBackend {
 public:
  // Writes to `output`; keys come from `keyboard` (null: no keyboard, key
  // reads return Enter at once), which is not owned. `translateText` for a
  // terminal that shows the text.
  RedirectedConsole(OutputFile output, KeySource* keyboard, bool translateText = false);
  ~RedirectedConsole() override;
  RedirectedConsole(const RedirectedConsole&) = delete;
  RedirectedConsole& operator=(const RedirectedConsole&) = delete;

  bool OutputValid() override;
  bool QueryScreen(ScreenInfo& info) override;
  bool SetAttribute(std::uint16_t attribute) override;
  bool SetCursorPosition(int column, int row) override;
  bool FillCharacters(std::uint8_t byte, long count, int column, int row) override;
  bool FillAttributes(std::uint16_t attribute, long count, int column, int row) override;
  bool WriteHandle(const char* data, std::size_t length) override;
  void WriteStdout(const char* data, std::size_t length) override;
  void FlushStdout() override;
  bool KeyboardPresent() override { return keyboard != nullptr; }
  bool KeyPending() override;
  int ReadKey() override;
  void Sleep(int milliseconds) override;
  void SetTitle(std::string_view title) override;
  void SetCodePage(OutputCodePage page) override;

  // Number of writes made to the output handle (SafeWriteFile's pieces).
  int HandleWriteCount() const { return handleWrites; }

 private:
  // Writes to the output; a failure ends the run (exit code 4).
  bool Deliver(const char* data, std::size_t length);
  void Queue(const char* data, std::size_t length);

  OutputFile output;
  KeySource* keyboard;
  bool translateText;
  // The glyphs of the bytes, for a terminal.
  ShownText text;
  std::string pending;
  int handleWrites = 0;
};

}  // namespace tintrove
