// Keyboard waits, the window title and sleeping. Waiting is polling with
// short sleeps; with no keyboard nothing waits.
#include "console/console.h"
#include "console/console_backend.h"
#include "console/console_state.h"
#include "text/title_text.h"

namespace tintrove {

namespace {

// WaitForKey notices a key within this time, WaitForKeyTimed within its
// round; ResetTitleAndIcon gives the title this long to be taken.
constexpr int kKeyPollMilliseconds = 50;
constexpr int kTimedRoundMilliseconds = 100;
constexpr int kTitleSettleMilliseconds = 20;
constexpr char kProductName[] = "Tintrove";

void WriteText(Console& console, const char* text, const char* attachedText) {
  if (console.State().consoleAttached) {
    console.ConsolePrintf("%s", attachedText);
  } else {
    console.Printf("%s", text);
  }
}

}  // namespace

bool Console::KeyPending() { return ChangingBackend().KeyPending(); }

int Console::ReadKey() { return ChangingBackend().ReadKey(); }

int Console::CompleteKey(int first) {
  if (first != keycode::kExtendedPrefix && first != keycode::kFunctionPrefix) return first;
  // The second code came with the prefix; without one (a keyboard gone,
  // or a lone prefix), the prefix stays what it was.
  ConsoleBackend& keys = ChangingBackend();
  if (!keys.KeyPending()) return first;
  const int second = keys.ReadKey();
  return first == keycode::kExtendedPrefix ? keycode::Extended(second) : keycode::Function(second);
}

bool Console::IsInteractive() { return backend.KeyboardPresent() && ShowsScreen(); }

bool Console::ShowsScreen() {
  ScreenInfo screen;
  return ChangingBackend().QueryScreen(screen);
}

void Console::Sleep(int milliseconds) { ChangingBackend().Sleep(milliseconds); }

std::int16_t Console::WaitForKey(const char* prompt, std::int16_t newline) {
  ConsoleBackend& keys = ChangingBackend();
  while (keys.KeyPending()) keys.ReadKey();
  if (prompt && *prompt) WriteText(*this, prompt, prompt);
  while (keys.KeyboardPresent() && !keys.KeyPending()) keys.Sleep(kKeyPollMilliseconds);
  if (newline) WriteText(*this, "\n", "\r\n");
  return static_cast<std::int16_t>(ChangingBackend().ReadKey());
}

std::int16_t Console::PromptForKey(const char* prompt) { return WaitForKey(prompt, 1); }

int Console::WaitForKeyTimed(std::int32_t milliseconds) {
  const std::int32_t rounds = milliseconds / kTimedRoundMilliseconds;
  ConsoleBackend& keys = ChangingBackend();
  for (std::int32_t round = 0; round < rounds; ++round) {
    if (keys.KeyPending()) return keys.ReadKey();
    keys.Sleep(kTimedRoundMilliseconds);
  }
  return 0;
}

void Console::SetTitle(const char* title) { ChangingBackend().SetTitle(TitleText(title)); }

void Console::ResetTitleAndIcon() {
  if (FetchStandardOutputHandle(*this) == kInvalidHandle) return;
  // There are no window icons on a terminal: the title is all there is.
  SetTitle(kProductName);
  Sleep(kTitleSettleMilliseconds);
}

void Console::SetOutputCodePage(OutputCodePage codePage) {
  ChangingBackend().SetCodePage(codePage);
}

void Console::SetCanvasWidth(int columns) {
  ChangingBackend().SetCanvasWidth(columns < 0 ? 0 : columns);
}

// The operations on the console in use.
int ReadKey() { return CurrentConsoleInline().ReadKey(); }
bool ConsoleIsInteractive() { return CurrentConsoleInline().IsInteractive(); }
std::int16_t PromptForKey(const char* prompt) {
  return CurrentConsoleInline().PromptForKey(prompt);
}
void ResetTitleAndIcon() { CurrentConsoleInline().ResetTitleAndIcon(); }
void SetOutputCodePage(OutputCodePage codePage) {
  CurrentConsoleInline().SetOutputCodePage(codePage);
}

}  // namespace tintrove
