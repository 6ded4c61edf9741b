// Same-file tests and folder creation, the same on every system: the
// standard library asks the system for device and inode (volume and file
// index on Windows) and makes folders with its own calls.
#include <filesystem>
#include <system_error>

#include "platform/files.h"

namespace tintrove {

bool SameFile(const char* first, const char* second) {
  std::error_code error;
  return std::filesystem::equivalent(first, second, error) && !error;
}

bool MakeFolders(const char* path, std::string& why) {
  std::error_code error;
  std::filesystem::create_directories(path, error);
  if (!error) return true;
  why = error.message();
  return false;
}

}  // namespace tintrove
