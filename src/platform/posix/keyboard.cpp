/*
 * Turns raw terminal bytes into a queue of key codes. ReadAvailable appends whatever is waiting to
 * `raw`, and DecodeBuffered moves decoded codes from `raw` into `codes`. KeyPending drives both
 * steps and waits briefly when a sequence is left unfinished, and ReadKey pops one code at a time.
 * `reportsDue` counts expected cursor reports, which are dropped either while decoding or by
 * AwaitCursorReports.
 */
#include "platform/posix/keyboard.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "platform/key_codes.h"
#include "platform/posix/cursor_report.h"
#include "platform/posix/fd_io.h"
#include "platform/posix/keys.h"
#include "platform/posix/terminal_mode.h"

namespace tintrove {

namespace {

using keycode::kEnter;
constexpr int kReadChunk = 256;
// A blocked key read wakes this often to notice that the terminal went away.
constexpr int kIdleWakeMilliseconds = 1000;

}  // namespace

std::unique_ptr<Keyboard> Keyboard::OpenTerminal() {
  // Standard input is not owned, so the destructor leaves it open; only the /dev/tty descriptor
  // opened here is closed.
  if (isatty(STDIN_FILENO)) return std::make_unique<Keyboard>(STDIN_FILENO, false);
  const int tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (tty < 0) return nullptr;
  return std::make_unique<Keyboard>(tty, true);
}

Keyboard::Keyboard(int fd, bool owned) : fd(fd), owned(owned) {}

Keyboard::~Keyboard() {
  if (owned) close(fd);
}

// Inserting at the front makes given-back bytes decode before anything read later.
void Keyboard::Unread(const std::string& bytes) { raw.insert(0, bytes); }

void Keyboard::ReadAvailable() {
  char chunk[kReadChunk];
  while (!closed && InputWithin(fd, 0)) {
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got > 0) {
      raw.append(chunk, static_cast<std::size_t>(got));
      // A short read means nothing more was waiting; a full chunk loops to check for more.
      if (got < kReadChunk) return;
      continue;
    }
    // An interrupted or would-block read stops for now, but end of input (zero bytes) or any other
    // error marks the terminal closed.
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) return;
    closed = true;
  }
}

void Keyboard::DecodeBuffered(bool inputStopped) {
  while (!raw.empty()) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(raw.data());
    DecodedKey key = DecodeKey(bytes, raw.size());
    if (key.status == DecodedKey::Status::kIncomplete) {
      // While input may still come, an unfinished sequence stays in `raw` for the next read.
      if (!inputStopped) return;
      key = DecodeStopped(bytes, raw.size());
    }
    if (key.status == DecodedKey::Status::kCursorReport) {
      // The answer to a question asked earlier is never a key; with none
      // due, ESC [ 1 ; m R is F3 with a modifier.
      if (reportsDue > 0) {
        --reportsDue;
        // The report's bytes are still erased below, so the reply is consumed without giving a
        // key.
        key.codeCount = 0;
      }
    }
    for (int i = 0; i < key.codeCount; ++i) codes.push_back(key.codes[i]);
    raw.erase(0, static_cast<std::size_t>(key.length));
  }
}

void Keyboard::EnsureKeyMode() {
  if (mode) mode->EnsureKeyMode();
}

bool Keyboard::KeyPending() {
  EnsureKeyMode();
  if (!codes.empty()) return true;
  ReadAvailable();
  // Once the terminal is gone no more bytes can arrive, so unfinished sequences are settled at
  // once.
  DecodeBuffered(closed);
  if (codes.empty() && !raw.empty()) {
    // A sequence has started: give the terminal a moment to send the rest.
    if (InputWithin(fd, kEscapeWaitMilliseconds)) ReadAvailable();
    // After the wait, whatever is left is settled as stopped input; a lone ESC becomes the Escape
    // code.
    DecodeBuffered(true);
  }
  return !codes.empty();
}

void Keyboard::AwaitInput(int milliseconds) {
  if (!codes.empty() || closed) return;
  InputWithin(fd, milliseconds);
}

int Keyboard::ReadKey() {
  while (!KeyPending()) {
    // Returning Enter lets callers that wait for a key move on.
    if (closed) return kEnter;
    InputWithin(fd, kIdleWakeMilliseconds);
  }
  const int code = codes.front();
  codes.pop_front();
  return code;
}

void Keyboard::AwaitCursorReports(int milliseconds) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  while (reportsDue > 0 && !closed) {
    CursorReport report = FindCursorReport(raw);
    if (report.found) {
      raw = std::move(report.otherBytes);
      --reportsDue;
      continue;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Time left is recomputed each pass, so all waits together stay within `milliseconds`.
    if (left <= 0 || !InputWithin(fd, static_cast<int>(left))) return;
    ReadAvailable();
  }
}

std::string Keyboard::TakeUnreadBytes() {
  std::string bytes = std::move(raw);
  // A moved-from string is only valid, not necessarily empty, so it is cleared explicitly.
  raw.clear();
  return bytes;
}

}  // namespace tintrove
