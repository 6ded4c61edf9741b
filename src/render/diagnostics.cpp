// The diagnostic views of a control sequence: the listing of its bytes, the
// trace in the window title and the translation line.
#include <cstdio>
#include <string>

#include "console/console.h"
#include "render/renderer.h"
#include "screen/attribute.h"

namespace tintrove {
namespace {

constexpr std::uint16_t kTranslationAttribute =
    Attribute::Of(colours::kYellow, colours::kBlack).Word();

}  // namespace

void Renderer::ListPiece(const char* piece, std::size_t length, bool ends) {
  // Built first so that a sequence within one block is listed in one write.
  std::string line;
  if (settings.plainText && !listingOpen) line.append("\r\n");
  listingOpen = !ends;
  if (length > 0) line.append(piece, length);
  if (ends) line.append(settings.plainText ? "   " : "\n");
  console.Write(line.data(), line.size());
}

void Renderer::TraceSequence(const CsiCommand& command) {
  std::snprintf(
      titleText, sizeof titleText,
      "instruction: %6li  (%8li chars) - args:%2li, [%3li ; %3li ; %3li ; %3li] code: %2c",
      static_cast<long>(instructionCount), static_cast<long>(charCount),
      static_cast<long>(command.paramCount), static_cast<long>(command.params[0]),
      static_cast<long>(command.params[1]), static_cast<long>(command.params[2]),
      static_cast<long>(command.params[3]), command.finalByte);
  console.SetTitle(titleText);
}

void Renderer::TranslateSequence(const CsiCommand& command) {
  console.SetTextAttribute(kTranslationAttribute);
  const long p0 = command.params[0];
  const long p1 = command.params[1];
  const long p2 = command.params[2];
  const long p3 = command.params[3];
  const char f = command.finalByte;
  switch (command.paramCount) {
    case 0:
      console.Printf("%c  \n", f);
      break;
    case 1:
      console.Printf("%li%c  \n", p0, f);
      break;
    case 2:
      console.Printf("%li;%li%c  \n", p0, p1, f);
      break;
    case 3:
      console.Printf("%li;%li;%li%c  \n", p0, p1, p2, f);
      break;
    case 4:
      console.Printf("%li;%li;%li;%li%c  \n", p0, p1, p2, p3, f);
      break;
    default:
      break;  // five parameters have no translation line
  }
  console.ResetAttribute();
}

}  // namespace tintrove
