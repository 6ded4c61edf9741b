#include "text/cp437.h"

namespace tintrove {

std::string Cp437ToUtf8(std::string_view bytes, ControlBytes controls) {
  std::string text;
  text.reserve(bytes.size());
  char encoded[kCp437Utf8Room];
  for (const char c : bytes) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (controls == ControlBytes::Dropped && (byte < 0x20 || byte == 0x7F)) continue;
    text.append(encoded, static_cast<std::size_t>(PutCp437Utf8(byte, encoded) - encoded));
  }
  return text;
}

}  // namespace tintrove
