#pragma once
// The console when standard output is a file or a pipe (or TERM=dumb): the
// screen queries fail so callers get their fallback values, attribute and
// cursor changes do nothing, and text goes out as the raw bytes it was
// written as, with no translation and no escape codes.
#include <cstddef>
#include <string>

#include "console/console_backend.h"
#include "platform/key_source.h"
#include "platform/output_file.h"

namespace tintrove {

class RedirectedConsole : public ConsoleBackend {
 public:
  // Writes to `output`; keys come from `keyboard` (null: no keyboard, key
  // reads return Enter at once), which is not owned.
  RedirectedConsole(OutputFile output, KeySource* keyboard);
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
  OutputFile output;
  KeySource* keyboard;
  std::string pending;
  int handleWrites = 0;
};

}  // namespace tintrove
