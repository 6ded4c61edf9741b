// Runs a libFuzzer target without libFuzzer: every file named on the command
// line, and every regular file inside each folder named there (recursively,
// in name order), is read whole and handed to LLVMFuzzerTestOneInput once.
// The target's own checks abort on a fault, so a seed corpus replayed this
// way is a test that any compiler can build. Exits 1 when a path cannot be
// read or when no input was run, so an emptied corpus does not pass.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

// The regular files under a path given on the command line; false when the
// path is missing or its folder cannot be walked.
bool CollectInputs(const fs::path& path, std::vector<fs::path>& inputs) {
  std::error_code error;
  if (fs::is_regular_file(path, error)) {
    inputs.push_back(path);
    return true;
  }
  if (!fs::is_directory(path, error)) {
    std::fprintf(stderr, "replay: %s: no such file or folder\n", path.string().c_str());
    return false;
  }
  std::vector<fs::path> found;
  for (fs::recursive_directory_iterator it(path, error), end; !error && it != end;
       it.increment(error)) {
    if (it->is_regular_file(error)) found.push_back(it->path());
  }
  if (error) {
    std::fprintf(stderr, "replay: %s: %s\n", path.string().c_str(), error.message().c_str());
    return false;
  }
  std::sort(found.begin(), found.end());
  inputs.insert(inputs.end(), found.begin(), found.end());
  return true;
}

// Runs one input from a heap block of exactly its size, as libFuzzer does, so
// that under AddressSanitizer a read past the end is caught.
bool RunInput(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "replay: %s: cannot open\n", path.string().c_str());
    return false;
  }
  const std::vector<char> bytes((std::istreambuf_iterator<char>(file)),
                                std::istreambuf_iterator<char>());
  if (file.bad()) {
    std::fprintf(stderr, "replay: %s: read error\n", path.string().c_str());
    return false;
  }
  const std::unique_ptr<std::uint8_t[]> data(new std::uint8_t[bytes.size()]);
  if (!bytes.empty()) std::memcpy(data.get(), bytes.data(), bytes.size());
  LLVMFuzzerTestOneInput(data.get(), bytes.size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FILE-OR-FOLDER...\n", argv[0]);
    return 1;
  }
  std::vector<fs::path> inputs;
  bool ok = true;
  for (int i = 1; i < argc; ++i) ok = CollectInputs(argv[i], inputs) && ok;

  std::size_t ran = 0;
  for (const fs::path& input : inputs) {
    if (RunInput(input)) {
      ++ran;
    } else {
      ok = false;
    }
  }
  std::printf("%s: ran %zu input%s\n", fs::path(argv[0]).filename().string().c_str(), ran,
              ran == 1 ? "" : "s");
  if (ran == 0) {
    std::fprintf(stderr, "replay: no input found\n");
    return 1;
  }
  return ok ? 0 : 1;
}
