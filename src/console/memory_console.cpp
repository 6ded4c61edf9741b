#include "console/memory_console.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <memory>
#include <optional>

#include "console/console_backend.h"
#include "console/console_state.h"
#include "platform/key_codes.h"
#include "screen/attribute.h"
#include "screen/screen_model.h"
#include "text/cp437.h"

namespace tintrove {

namespace {

constexpr int kDefaultColumns = 80;
constexpr int kDefaultRows = 25;
using keycode::kEnter;
using keycode::kExtendedPrefix;
using keycode::kFunctionPrefix;

}  // namespace

struct MemoryConsole::Impl : ConsoleBackend, ScreenObserver {
  ScreenModel model{kDefaultColumns, kDefaultRows};
  // The window the canvas sits in: the size the console was made with.
  int windowColumns = kDefaultColumns;
  std::string title;
  int stdoutWrites = 0;
  int handleWrites = 0;
  int bells = 0;
  std::int64_t slept = 0;
  std::deque<int> keys;
  // How many codes at the front of `keys` have been typed already.
  std::size_t arrived = 0;
  int keysRead = 0;

  Console operations{*this};
  // Last, so that it is the first to go: the console stops being in use
  // before its screen does.
  std::optional<ScopedConsole> scope;

  Impl() { model.AddObserver(this); }
  ScreenModel* Screen() override { return &model; }

  bool OutputValid() override { return true; }
  bool QueryScreen(ScreenInfo& info) override {
    info = ScreenInfoOf(model);
    return true;
  }
  bool SetAttribute(std::uint16_t attribute) override {
    model.SetAttribute(attribute);
    return true;
  }
  void SetExactColours(ColourPair exact) override { model.SetExactColours(exact); }
  void ForgetExactColours() override { model.ForgetExactColours(); }
  void FillExactColours(ColourPair exact, long count, int column, int row) override {
    model.FillExactColours(exact, count, column, row);
  }
  bool SetCursorPosition(int column, int row) override { return model.SetCursor(column, row); }
  bool FillCharacters(std::uint8_t byte, long count, int column, int row) override {
    return model.FillCharacters(byte, count, column, row);
  }
  bool FillAttributes(std::uint16_t attribute, long count, int column, int row) override {
    return model.FillAttributes(attribute, count, column, row);
  }
  bool WriteHandle(const char* data, std::size_t length) override {
    ++handleWrites;
    model.Write({data, length});
    return true;
  }
  void WriteStdout(const char* data, std::size_t length) override {
    ++stdoutWrites;
    model.Write({data, length});
  }
  void FlushStdout() override {}
  bool KeyboardPresent() override { return !keys.empty(); }
  bool KeyPending() override { return arrived > 0; }
  int ReadKey() override {
    if (keys.empty()) return kEnter;
    const int code = keys.front();
    keys.pop_front();
    if (arrived > 0) --arrived;
    ++keysRead;
    return code;
  }
  void Sleep(int milliseconds) override {
    if (milliseconds > 0) slept += milliseconds;
    if (arrived == 0 && !keys.empty()) {
      const bool extended = (keys[0] == kFunctionPrefix || keys[0] == kExtendedPrefix);
      arrived = extended && keys.size() > 1 ? 2 : 1;
    }
  }
  void SetTitle(std::string_view text) override { title = text; }
  void SetCodePage(OutputCodePage page) override { model.SetCodePage(page); }
  void SetCanvasWidth(int columns) override {
    model.Resize(columns > 0 ? std::min(columns, windowColumns) : windowColumns, model.Rows());
  }

  void CellWritten(int, int) override {}
  void CellsWritten(int, int, int, const char*) override {}
  void LineAdvanced(int, bool) override {}
  void CellsFilled(int, int) override {}
  void BellRung() override { ++bells; }
  void Resized() override {}
};

MemoryConsole::MemoryConsole(int columns, int rows, Use use) : impl(new Impl) {
  impl->model.Resize(columns, rows);
  impl->windowColumns = impl->model.Columns();
  if (use == Installed) impl->scope.emplace(impl->operations);
}

Console& MemoryConsole::Operations() { return impl->operations; }
ScreenModel& MemoryConsole::Model() { return impl->model; }

MemoryConsole::~MemoryConsole() { delete impl; }

int MemoryConsole::Columns() const { return impl->model.Columns(); }
int MemoryConsole::Rows() const { return impl->model.Rows(); }

Cell MemoryConsole::CellAt(int column, int row) const {
  return impl->model.CellAt(column - 1, row - 1);
}

std::string MemoryConsole::RowText(int row) const {
  std::string text;
  char encoded[4];
  for (int column = 0; column < Columns(); ++column) {
    text.append(encoded, EncodeUtf8(impl->model.CellAt(column, row - 1).glyph, encoded));
  }
  return text;
}

std::string MemoryConsole::RowAttributes(int row) const {
  std::string text;
  char pair[8];
  for (int column = 0; column < Columns(); ++column) {
    const auto attribute =
        tintrove::Attribute::FromWord(impl->model.CellAt(column, row - 1).attribute);
    std::snprintf(pair, sizeof pair, "%02X", attribute.Colours());
    text += pair;
  }
  return text;
}

int MemoryConsole::CursorColumn() const { return impl->model.CursorColumn() + 1; }
int MemoryConsole::CursorRow() const { return impl->model.CursorRow() + 1; }
std::uint16_t MemoryConsole::Attribute() const { return impl->model.Attribute(); }
std::string MemoryConsole::Title() const { return impl->title; }
int MemoryConsole::StdoutWriteCount() const { return impl->stdoutWrites; }
int MemoryConsole::HandleWriteCount() const { return impl->handleWrites; }
int MemoryConsole::BellCount() const { return impl->bells; }
std::int64_t MemoryConsole::SleptMilliseconds() const { return impl->slept; }

void MemoryConsole::PushKeys(std::initializer_list<int> codes) {
  impl->keys.insert(impl->keys.end(), codes.begin(), codes.end());
}

void MemoryConsole::PushPendingKeys(std::initializer_list<int> codes) {
  impl->keys.insert(impl->keys.begin() + static_cast<std::ptrdiff_t>(impl->arrived), codes.begin(),
                    codes.end());
  impl->arrived += codes.size();
}

int MemoryConsole::KeysRead() const { return impl->keysRead; }

}  // namespace tintrove
