#pragma once
// Zip archives made for a test with the library the program reads them
// with, so that each case is exactly the archive it names.
#include <gtest/gtest.h>
#include <zip.h>

#include <string>
#include <vector>

namespace tintrove::testing {

struct ZipEntry {
  std::string name;
  std::string bytes;
  bool encrypted = false;
  bool stored = false;  // kept as it is, not deflated
};

// An archive made with the same library, so that each case is exactly the
// archive it names.
inline void MakeZip(const std::string& path, const std::vector<ZipEntry>& entries) {
  int error = 0;
  zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(zip, nullptr) << error;
  for (const ZipEntry& entry : entries) {
    if (entry.name.back() == '/') {
      ASSERT_GE(zip_dir_add(zip, entry.name.c_str(), 0), 0);
      continue;
    }
    zip_source_t* source = zip_source_buffer(zip, entry.bytes.data(), entry.bytes.size(), 0);
    ASSERT_NE(source, nullptr);
    const zip_int64_t index = zip_file_add(zip, entry.name.c_str(), source, ZIP_FL_ENC_GUESS);
    ASSERT_GE(index, 0) << entry.name << ": " << zip_strerror(zip);
    if (entry.stored) {
      ASSERT_EQ(zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0),
                0);
    }
    if (entry.encrypted) {
      ASSERT_EQ(
          zip_file_set_encryption(zip, static_cast<zip_uint64_t>(index), ZIP_EM_AES_256, "secret"),
          0)
          << zip_strerror(zip);
    }
  }
  ASSERT_EQ(zip_close(zip), 0);
}

}  // namespace tintrove::testing
