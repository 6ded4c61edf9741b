#pragma once
// A scratch folder for a test, removed with everything in it at the end,
// and a guard that changes the current folder for the length of a scope.
#if !defined(_WIN32)
#include <unistd.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace tintrove::testing {

// The path as reached from the current folder, which does not begin with
// '/': a missing input named so is reported as missing, where an absolute
// path that names nothing is taken for a mistyped switch.
inline std::string RelativeToHere(const std::string& path) {
  return std::filesystem::path(path).lexically_relative(std::filesystem::current_path()).string();
}

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tintrove-XXXXXX").string();
#if defined(_WIN32)
    // No mkdtemp here: _mktemp_s makes the name, and creating the folder
    // fails if another process took it meanwhile.
    if (_mktemp_s(pattern.data(), pattern.size() + 1) != 0 ||
        !std::filesystem::create_directory(pattern)) {
      std::abort();
    }
    const char* created = pattern.c_str();
#else
    char* created = mkdtemp(pattern.data());
    if (created == nullptr) std::abort();
#endif
    // Lexical paths are compared with the real ones: resolve /tmp links once.
    root = std::filesystem::canonical(created).string();
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::permissions(root, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(root, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return root; }
  std::string operator/(const std::string& name) const { return root + "/" + name; }

  std::string Write(const std::string& name, const std::string& content) const {
    const std::string path = *this / name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  std::string MakeFolder(const std::string& name) const {
    const std::string path = *this / name;
    std::filesystem::create_directories(path);
    return path;
  }

 private:
  std::string root;
};

class CurrentFolderGuard {
 public:
  explicit CurrentFolderGuard(const std::string& folder)
      : previous(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~CurrentFolderGuard() {
    std::error_code ignored;
    std::filesystem::current_path(previous, ignored);
  }
  CurrentFolderGuard(const CurrentFolderGuard&) = delete;
  CurrentFolderGuard& operator=(const CurrentFolderGuard&) = delete;

 private:
  std::filesystem::path previous;
};

// Replaces every occurrence of `from` in text by `to`.
inline std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

}  // namespace tintrove::testing
