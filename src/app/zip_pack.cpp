#include "app/zip_pack.h"

#include <algorithm>

#include "app/path_spec.h"
#include "platform/files.h"
#include "text/ascii_case.h"
#include "text/title_text.h"

#if TINTROVE_ZIP_PACKS
#include <zip.h>
#endif

namespace tintrove {

bool LooksLikeZip(std::string_view head) {
  return head.substr(0, 4) == std::string_view("PK\x03\x04", 4) ||
         head.substr(0, 4) == std::string_view("PK\x05\x06", 4);
}

bool HasZipExtension(const char* name) {
  const std::string_view text(name);
  return text.size() >= 4 &&
         EqualIgnoringAsciiCase(std::string(text.substr(text.size() - 4)).c_str(), ".zip");
}

bool IsZipPack(const char* path, const char* name) {
  if (HasZipExtension(name)) return true;
  char head[4] = {};
  const std::int32_t got = ReadRegularFile(path, head, sizeof head);
  return got == 4 && LooksLikeZip(std::string_view(head, 4));
}

std::vector<const ZipMember*> ArtMembers(const ZipPack& pack) {
  std::vector<const ZipMember*> members;
  for (const ZipMember& member : pack.Members()) {
    if (IsArtFileName(member.name.c_str())) members.push_back(&member);
  }
  std::stable_sort(members.begin(), members.end(), [](const ZipMember* a, const ZipMember* b) {
    return CompareIgnoringAsciiCase(a->name.c_str(), b->name.c_str()) < 0;
  });
  return members;
}

std::string ZipReadFailure(ZipRead result, const std::string& why) {
  switch (result) {
    case ZipRead::Encrypted:
      return "it is encrypted";
    case ZipRead::TooLarge:
      return "it inflates past 64 MiB";
    default:
      return why;
  }
}

std::string FlatMemberName(std::string_view name) {
  std::string flat(name);
  std::replace(flat.begin(), flat.end(), '/', '_');
  std::replace(flat.begin(), flat.end(), '\\', '_');
  return TitleText(flat.c_str());
}

#if TINTROVE_ZIP_PACKS

bool ZipPacksReadable() { return true; }

namespace {

// The archive's bytes for the zip library, read from a file opened once
// (a regular file only, so that a FIFO in its place cannot hang the read).
struct FileSource {
  explicit FileSource(const char* path) : file(path) { zip_error_init(&error); }
  ~FileSource() { zip_error_fini(&error); }
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  ReadableFile file;
  std::uint64_t offset = 0;
  zip_error_t error;
};

zip_int64_t ReadSource(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  FileSource& source = *static_cast<FileSource*>(state);
  const auto size = static_cast<std::uint64_t>(source.file.Size());
  switch (command) {
    case ZIP_SOURCE_OPEN:
      source.offset = 0;
      return 0;
    case ZIP_SOURCE_READ: {
      const std::uint64_t left = size > source.offset ? size - source.offset : 0;
      const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(length, left));
      const std::size_t got = source.file.ReadAt(static_cast<std::int64_t>(source.offset),
                                                 static_cast<char*>(data), wanted);
      source.offset += got;
      return static_cast<zip_int64_t>(got);
    }
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_FREE:
      return 0;
    case ZIP_SOURCE_STAT: {
      auto* stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &source.error);
      if (stat == nullptr) return -1;
      zip_stat_init(stat);
      stat->size = size;
      stat->valid |= ZIP_STAT_SIZE;
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
      return zip_error_to_data(&source.error, data, length);
    case ZIP_SOURCE_SEEK: {
      const zip_int64_t at =
          zip_source_seek_compute_offset(source.offset, size, data, length, &source.error);
      if (at < 0) return -1;
      source.offset = static_cast<std::uint64_t>(at);
      return 0;
    }
    case ZIP_SOURCE_TELL:
      return static_cast<zip_int64_t>(source.offset);
    case ZIP_SOURCE_SUPPORTS:
      return ZIP_SOURCE_SUPPORTS_SEEKABLE;
    default:
      zip_error_set(&source.error, ZIP_ER_OPNOTSUPP, 0);
      return -1;
  }
}

std::string ErrorText(zip_error_t& error) { return zip_error_strerror(&error); }

}  // namespace

struct ZipPack::Archive {
  ~Archive() {
    if (zip != nullptr) zip_discard(zip);
  }
  std::unique_ptr<FileSource> source;
  zip_t* zip = nullptr;
};

ZipPack::ZipPack() = default;
ZipPack::~ZipPack() = default;

bool ZipPack::Open(const char* path, std::string& why) {
  archive = std::make_unique<Archive>();
  archive->source = std::make_unique<FileSource>(path);
  if (!archive->source->file.IsOpen()) {
    why = archive->source->file.Failure();
    return false;
  }
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_function_create(ReadSource, archive->source.get(), &error);
  if (source != nullptr) {
    archive->zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (archive->zip == nullptr) zip_source_free(source);
  }
  if (archive->zip == nullptr) {
    why = ErrorText(error);
    zip_error_fini(&error);
    return false;
  }
  zip_error_fini(&error);
  const zip_int64_t count = zip_get_num_entries(archive->zip, 0);
  for (zip_int64_t index = 0; index < count; ++index) {
    zip_stat_t stat;
    if (zip_stat_index(archive->zip, static_cast<zip_uint64_t>(index), 0, &stat) != 0) continue;
    if ((stat.valid & ZIP_STAT_NAME) == 0 || stat.name == nullptr) continue;
    ZipMember member;
    member.name = stat.name;
    // A folder's entry holds no bytes.
    if (member.name.empty() || member.name.back() == '/') continue;
    member.size = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
    member.encrypted =
        (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE;
    member.index = static_cast<std::uint64_t>(index);
    members.push_back(std::move(member));
  }
  return true;
}

ZipRead ZipPack::Read(const ZipMember& member, std::string& bytes, std::string& why,
                      std::size_t bound) {
  bytes.clear();
  if (member.encrypted) return ZipRead::Encrypted;
  zip_file_t* file = zip_fopen_index(archive->zip, member.index, 0);
  if (file == nullptr) {
    zip_error_t* error = zip_get_error(archive->zip);
    if (zip_error_code_zip(error) == ZIP_ER_NOPASSWD) return ZipRead::Encrypted;
    why = zip_error_strerror(error);
    return ZipRead::Damaged;
  }
  // Read in pieces up to one byte past the bound: what the archive claims
  // of the size is not believed.
  constexpr std::size_t kPiece = 64 * 1024;
  // Room for what the member claims, within the bound: an honest member is
  // read without a copy.
  bytes.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(member.size, bound)) + kPiece);
  ZipRead result = ZipRead::Read;
  for (;;) {
    const std::size_t at = bytes.size();
    if (at > bound) {
      result = ZipRead::TooLarge;
      break;
    }
    // Grown by doubling, never past the bound: a member that lies about
    // its size costs no more than an honest one.
    if (bytes.capacity() < at + kPiece) {
      bytes.reserve(std::min(std::max(bytes.capacity() * 2, at + kPiece), bound + kPiece));
    }
    bytes.resize(at + kPiece);
    const zip_int64_t got = zip_fread(file, bytes.data() + at, kPiece);
    if (got < 0) {
      why = zip_file_strerror(file);
      result = ZipRead::Damaged;
      break;
    }
    bytes.resize(at + static_cast<std::size_t>(got));
    if (got == 0) break;
  }
  zip_fclose(file);
  if (result != ZipRead::Read) {
    bytes.clear();
    bytes.shrink_to_fit();
  }
  return result;
}

#else

bool ZipPacksReadable() { return false; }

struct ZipPack::Archive {};

ZipPack::ZipPack() = default;
ZipPack::~ZipPack() = default;

bool ZipPack::Open(const char*, std::string& why) {
  why = "this build does not read zip packs";
  return false;
}

ZipRead ZipPack::Read(const ZipMember&, std::string& bytes, std::string& why, std::size_t) {
  bytes.clear();
  why = "this build does not read zip packs";
  return ZipRead::Damaged;
}

#endif

}  // namespace tintrove
