// The size as the directory search reports it, the same on every system.
#include "platform/files.h"

namespace tintrove {

std::int32_t FileSizeOf(const char* path) {
  DirectorySearch search;
  FindData entry;
  if (!search.First(path, entry)) return 0;
  // The low 32 bits read as signed: 2 GiB and more can come out negative,
  // which is why callers that must refuse such files use the full size.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(entry.size & 0xFFFFFFFF));
}

}  // namespace tintrove
