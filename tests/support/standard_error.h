#pragma once
// What the process writes to standard error while a piece of a test runs:
// descriptor 2 is pointed at a temporary file meanwhile, then put back.
#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

#include <cstdio>
#include <string>

namespace tintrove::testing {

template <typename Run>
std::string StandardErrorOf(const Run& run) {
#if defined(_WIN32)
  const auto duplicate = [](int descriptor) { return _dup(descriptor); };
  const auto replace = [](int from, int to) { return _dup2(from, to); };
  const auto release = [](int descriptor) { return _close(descriptor); };
  const auto descriptorOf = [](std::FILE* file) { return _fileno(file); };
#else
  const auto duplicate = [](int descriptor) { return dup(descriptor); };
  const auto replace = [](int from, int to) { return dup2(from, to); };
  const auto release = [](int descriptor) { return close(descriptor); };
  const auto descriptorOf = [](std::FILE* file) { return fileno(file); };
#endif
  std::fflush(stderr);
  std::FILE* capture = std::tmpfile();
  const int saved = duplicate(2);
  replace(descriptorOf(capture), 2);
  run();
  std::fflush(stderr);
  replace(saved, 2);
  release(saved);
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
