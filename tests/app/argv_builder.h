#pragma once
// A mutable argument vector for the command-line scan, which rewrites a
// leading '-' in place and keeps pointers into the arguments.
#include <string>
#include <vector>

namespace tintrove::testing {

class ArgvBuilder {
 public:
  explicit ArgvBuilder(std::vector<std::string> arguments) : storage(std::move(arguments)) {
    storage.insert(storage.begin(), "tintrove");
    for (std::string& argument : storage) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
  }
  int argc() const { return static_cast<int>(storage.size()); }
  char** argv() { return pointers.data(); }
  const std::string& operator[](std::size_t index) const { return storage[index + 1]; }

 private:
  std::vector<std::string> storage;
  std::vector<char*> pointers;
};

}  // namespace tintrove::testing
