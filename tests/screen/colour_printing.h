#pragma once
// How GoogleTest shows a Colour or an Attribute in a failure: by kind and
// value, not as raw bytes.
#include <ostream>

#include "screen/attribute.h"
#include "screen/colour.h"

namespace tintrove {

inline void PrintTo(const Colour& colour, std::ostream* out) {
  switch (colour.GetKind()) {
    case Colour::Kind::Console:
      *out << "console " << colour.Nibble();
      return;
    case Colour::Kind::Indexed:
      *out << "index " << colour.Index();
      return;
    case Colour::Kind::Rgb:
      *out << "rgb " << colour.Red() << "," << colour.Green() << "," << colour.Blue();
      return;
  }
}

inline void PrintTo(const Attribute& attribute, std::ostream* out) {
  *out << "word 0x" << std::hex << attribute.Word() << std::dec;
}

}  // namespace tintrove
