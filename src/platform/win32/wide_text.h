#pragma once
// UTF-8 into the system's UTF-16, converted with the system's own functions.
#include <string>
#include <string_view>

namespace tintrove {

// Invalid UTF-8 becomes U+FFFD, as the system converts it.
std::wstring WideFromUtf8(std::string_view text);

}  // namespace tintrove
