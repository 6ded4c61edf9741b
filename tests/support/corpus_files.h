#pragma once
// The files of one folder of the real-art corpus beside the repository,
// found at any depth, in path order.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace tintrove::testing_support {

// The regular files below `folder` whose extension, in any case, is one of
// `extensions` (".ans"), or every one for none; empty when the folder is
// not there.
inline std::vector<std::string> CorpusFiles(
    const std::string& folder, std::initializer_list<std::string_view> extensions = {}) {
  std::vector<std::string> paths;
  std::error_code absent;
  for (auto entry = std::filesystem::recursive_directory_iterator(folder, absent);
       !absent && entry != std::filesystem::recursive_directory_iterator(); ++entry) {
    if (!entry->is_regular_file()) continue;
    std::string extension = entry->path().extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extensions.size() == 0 ||
        std::find(extensions.begin(), extensions.end(), extension) != extensions.end()) {
      paths.push_back(entry->path().string());
    }
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

}  // namespace tintrove::testing_support
