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
#include "text/byte_scan.h"
#include "text/heap.h"

namespace tintrove {
namespace {

constexpr char kEscape = 0x1B;
constexpr char kBell = 0x07;
constexpr unsigned char kNul = 0x00;

bool IsLineEndByte(unsigned char byte) { return byte == '\r' || byte == '\n'; }

}  // namespace

char* Renderer::WriteTextRunDirectly(char* position, std::size_t length) {
  console.Write(position, length);
  AddWrapping(charCount, static_cast<std::uint32_t>(length));
  return position + length;
}

void Renderer::WriteCollectedText() {
  const HeapText text(buffer.takeText());  // the Buffer's text is malloc'ed
  if (text != nullptr) {
    const std::size_t length = std::strlen(text.get());
    if (length > 0) console.Write(text.get(), length);
  }
}

char* Renderer::WriteTextRun(char* position, char* end) {
  const FixTable* const fixTable = FixTableForMode(settings.fixMode);
  const bool stripCrLf = settings.stripCrLf != 0;

  if (fixTable == nullptr && wrapWidth <= 0 && !stripCrLf) {
    // Nothing to substitute, insert or strip: unless a bell has to be
    // dropped, the run is the input's own bytes and goes out as they are,
    // still in one write, without being copied byte by byte.
    char* const stop = FindEitherByte(position, end, kEscape, kBell);
    if (stop == end || *stop != kBell) {
      return WriteTextRunDirectly(position, static_cast<std::size_t>(stop - position));
    }
  }

  char* cursorByte = position;
  for (; cursorByte < end && *cursorByte != kEscape; ++cursorByte) {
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
    if (byte == kNul) {
      // The collected text is a C string: a NUL goes out on its own, after
      // what came before it.
      WriteCollectedText();
      const char nul = 0;
      console.Write(&nul, 1);
    } else {
      buffer.addch(static_cast<char>(byte));
    }
    IncrementWrapping(charCount);
  }

  WriteCollectedText();
  return cursorByte;
}

}  // namespace tintrove
