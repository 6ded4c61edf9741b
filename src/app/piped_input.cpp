#include "app/piped_input.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include "platform/files.h"

namespace tintrove {

namespace {

// Read at a time from the pipe.
constexpr std::size_t kPieceBytes = 64 * 1024;
// How long one read waits for the pipe before the keyboard is looked at.
constexpr int kKeyLookMilliseconds = 50;

}  // namespace

PipedInput::PipedInput(std::function<bool()> userEnds) : userEnds(std::move(userEnds)) {}

bool PipedInput::Fill() {
  while (!ended) {
    // Given-out bytes are dropped once they are many: what is kept is the
    // held-back tail and the piece on its way.
    if (front >= kPieceBytes) {
      pending.erase(0, front);
      front = 0;
    }
    const std::size_t start = pending.size();
    pending.resize(start + kPieceBytes);
    const InputPiece piece =
        ReadStandardInputWithin(pending.data() + start, kPieceBytes, kKeyLookMilliseconds);
    pending.resize(start + piece.count);
    failed = failed || piece.failed;
    ended = piece.ended;
    if (piece.count > 0) return true;
    if (!ended && userEnds && userEnds()) ended = userEnded = true;
  }
  return false;
}

PipedInput::Start PipedInput::ReadHead() {
  if (StandardInputIsTerminal()) return Start::Terminal;
  if (!StandardInputIsPiped()) return Start::Unreadable;
  while (pending.size() <= kWholePipedBytes && Fill()) {
  }
  if (userEnded) return Start::EndedByUser;
  if (failed && pending.empty()) return Start::Unreadable;
  return ended && pending.size() <= kWholePipedBytes ? Start::Whole : Start::Streamed;
}

void PipedInput::FindTrailer() {
  if (trailerFound) return;
  trailerFound = true;
  const std::uint64_t total = BytesSoFar();
  // Everything since the last kSauceTailBytes was held back, so the tail
  // is all still here.
  const std::size_t held = pending.size() - front;
  const std::size_t tailLength = std::min(held, kSauceTailBytes);
  const std::string_view tail(pending.data() + pending.size() - tailLength, tailLength);
  trailer =
      ReadSauceTrailer(static_cast<std::size_t>(std::min<std::uint64_t>(total, SIZE_MAX)), tail);
  // The trailer lies within the held-back tail, never in what was drawn.
  pictureEnd = std::max<std::uint64_t>(trailer.trailerStart, delivered);
}

std::size_t PipedInput::Read(char* out, std::size_t count) {
  while (!ended && pending.size() - front <= kSauceTailBytes) Fill();
  if (userEnded) return 0;
  std::uint64_t available = pending.size() - front;
  if (ended) {
    FindTrailer();
    available = pictureEnd > delivered ? pictureEnd - delivered : 0;
  } else {
    available -= kSauceTailBytes;
  }
  const auto taken = static_cast<std::size_t>(std::min<std::uint64_t>(count, available));
  std::memcpy(out, pending.data() + front, taken);
  front += taken;
  delivered += taken;
  return taken;
}

void PipedInput::SkipToEnd() {
  for (;;) {
    const std::size_t held = pending.size() - front;
    if (held > kSauceTailBytes) {
      front += held - kSauceTailBytes;
      delivered += held - kSauceTailBytes;
    }
    if (!Fill()) break;
  }
  if (!userEnded) FindTrailer();
}

}  // namespace tintrove
