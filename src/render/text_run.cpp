// Text runs: the bytes between two control sequences, collected with
// character substitution and forced line breaks and written in one piece.
// A run that needs none of that is written straight from the input.
#include <cstdlib>
#include <cstring>
#include <memory>

#include "console/console.h"
#include "render/fix_tables.h"
#include "render/renderer.h"
#include "render/wrapping_count.h"
#include "text/heap.h"

namespace tintrove {
namespace {

constexpr unsigned char kNul = 0x00;
constexpr unsigned char kEscape = 0x1B;
constexpr unsigned char kBell = 0x07;
// strcspn stops at these and at the terminating NUL.
constexpr char kBellOrEscape[] = {static_cast<char>(kBell), static_cast<char>(kEscape), '\0'};

bool EndsTextRun(unsigned char byte) { return byte == kNul || byte == kEscape; }
bool IsLineEndByte(unsigned char byte) { return byte == '\r' || byte == '\n'; }

}  // namespace

char* Renderer::WriteTextRunDirectly(char* position, std::size_t length) {
  StdoutWrite(position, length);
  AddWrapping(charCount, static_cast<std::uint32_t>(length));
  return position + length;
}

char* Renderer::WriteTextRun(char* position) {
  const FixTable* const fixTable = FixTableForMode(settings.fixMode);
  const std::int32_t wrapWidth = settings.wrapWidth;
  const bool stripCrLf = settings.stripCrLf != 0;

  if (fixTable == nullptr && wrapWidth <= 0 && !stripCrLf) {
    // Nothing to substitute, insert or strip: unless a bell has to be
    // dropped, the run is the input's own bytes and goes out as they are,
    // still in one write, without being copied byte by byte.
    const std::size_t length = std::strcspn(position, kBellOrEscape);
    if (position[length] != static_cast<char>(kBell)) {
      return WriteTextRunDirectly(position, length);
    }
  }

  char* cursorByte = position;
  for (; !EndsTextRun(static_cast<unsigned char>(*cursorByte)); ++cursorByte) {
    auto byte = static_cast<unsigned char>(*cursorByte);
    if (fixTable != nullptr) {
      // Looked up once: a replacement is never substituted again.
      byte = (*fixTable)[byte];
      *cursorByte = static_cast<char>(byte);
    }
    // A bell makes no sound and takes no column. It is dropped before the
    // break test, so that it cannot add a line break of its own.
    if (byte == kBell) continue;
    // With line ends stripped, only the picture's own bytes are written and
    // counted, so forced breaks alone shape the lines.
    if (stripCrLf && IsLineEndByte(byte)) continue;
    if (wrapWidth > 0 && charCount % wrapWidth == 0) buffer.addstrs("\n");
    buffer.addch(static_cast<char>(byte));
    IncrementWrapping(charCount);
  }

  const HeapText text(buffer.takeText());  // the Buffer's text is malloc'ed
  if (text != nullptr) {
    const std::size_t length = std::strlen(text.get());
    if (length > 0) StdoutWrite(text.get(), length);
  }
  return cursorByte;
}

}  // namespace tintrove
