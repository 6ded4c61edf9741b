#pragma once
// What the process writes to standard error while a piece of a test runs
// (POSIX only: the descriptor is swapped for a temporary file).
#if !defined(_WIN32)
#include <unistd.h>

#include <cstdio>
#include <string>

namespace tintrove::testing {

template <typename Run>
std::string StandardErrorOf(const Run& run) {
  std::fflush(stderr);
  std::FILE* capture = std::tmpfile();
  const int saved = dup(2);
  dup2(fileno(capture), 2);
  run();
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  std::rewind(capture);
  std::string text;
  char chunk[512];
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, capture)) > 0;) {
    text.append(chunk, got);
  }
  std::fclose(capture);
  return text;
}

}  // namespace tintrove::testing
#endif
