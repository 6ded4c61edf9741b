// Keyboard waits, the window title and sleeping, on the console in use.
// Waiting is polling with short sleeps; with no keyboard nothing waits.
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

void WriteText(const char* text, const char* attachedText) {
  if (TheConsoleState().consoleAttached) {
    ConsolePrintf("%s", attachedText);
  } else {
    StdoutPrintf("%s", text);
  }
}

}  // namespace

bool KeyPending() { return ActiveConsole().KeyPending(); }

int ReadKey() { return ActiveConsole().ReadKey(); }

bool ConsoleIsInteractive() {
  ConsoleBackend& console = ActiveConsole();
  ScreenInfo screen;
  return console.KeyboardPresent() && console.QueryScreen(screen);
}

void SleepMilliseconds(int milliseconds) { ActiveConsole().Sleep(milliseconds); }

std::int16_t WaitForKey(const char* prompt, std::int16_t newline) {
  ConsoleBackend& console = ActiveConsole();
  while (console.KeyPending()) console.ReadKey();
  if (prompt && *prompt) WriteText(prompt, prompt);
  while (console.KeyboardPresent() && !console.KeyPending()) {
    console.Sleep(kKeyPollMilliseconds);
  }
  if (newline) WriteText("\n", "\r\n");
  return static_cast<std::int16_t>(console.ReadKey());
}

std::int16_t PromptForKey(const char* prompt) { return WaitForKey(prompt, 1); }

int WaitForKeyTimed(std::int32_t milliseconds) {
  ConsoleBackend& console = ActiveConsole();
  const std::int32_t rounds = milliseconds / kTimedRoundMilliseconds;
  for (std::int32_t round = 0; round < rounds; ++round) {
    if (console.KeyPending()) return console.ReadKey();
    console.Sleep(kTimedRoundMilliseconds);
  }
  return 0;
}

void SetConsoleTitle(const char* title) { ActiveConsole().SetTitle(TitleText(title)); }

void ResetTitleAndIcon() {
  if (FetchStandardOutputHandle() == kInvalidHandle) return;
  // There are no window icons on a terminal: the title is all there is.
  SetConsoleTitle(kProductName);
  SleepMilliseconds(kTitleSettleMilliseconds);
}

void SetOutputCodePage(OutputCodePage codePage) { ActiveConsole().SetCodePage(codePage); }

void SetCanvasWidth(int columns) { ActiveConsole().SetCanvasWidth(columns < 0 ? 0 : columns); }

}  // namespace tintrove
