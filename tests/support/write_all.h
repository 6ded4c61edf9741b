#pragma once
// Writing to a descriptor until every byte is out: a pseudo-terminal or a
// pipe may take only part of a write, and a signal may interrupt it.
#include <string_view>

namespace tintrove::testing_support {

// Writes all of `bytes` to `fd`, going on after short writes and EINTR;
// false when the descriptor fails (a closed reader, a hung-up terminal).
bool WriteAll(int fd, std::string_view bytes);

}  // namespace tintrove::testing_support
