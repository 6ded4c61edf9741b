#pragma once
// Art packs: a zip archive read in place, its members listed and read into
// memory one at a time within a bound, never extracted to disk. Member
// names come from the archive: they are shown made safe and never used as
// paths.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tintrove {

// The most of one member read into memory (64 MiB): far above any picture,
// and a member that inflates past it (a zip bomb) is refused instead.
inline constexpr std::size_t kZipMemberBound = std::size_t{64} << 20;

// Whether this build reads zip packs (the Windows build has no zip library).
bool ZipPacksReadable();

// Whether a file's first bytes are a zip archive's: a local file header, or
// the end record of an empty archive.
bool LooksLikeZip(std::string_view head);
// Whether the name ends in ".zip", ignoring case.
bool HasZipExtension(const char* name);
// Whether the file at `path` (named `name` in its folder) is a pack: by its
// extension, or by its first bytes.
bool IsZipPack(const char* path, const char* name);

struct ZipMember {
  // The whole path inside the archive as stored ("sub/ART.ANS").
  std::string name;
  // The size the archive claims; never trusted for reading.
  std::uint64_t size = 0;
  bool encrypted = false;
  std::uint64_t index = 0;
};

enum class ZipRead { Read, Encrypted, TooLarge, Damaged };

class ZipPack {
 public:
  ZipPack();
  ~ZipPack();
  ZipPack(const ZipPack&) = delete;
  ZipPack& operator=(const ZipPack&) = delete;

  // Opens the archive at `path` (a regular file only); false with the
  // reason in `why` when it cannot be read or is no zip archive.
  bool Open(const char* path, std::string& why);
  // The members that are files, in the archive's order.
  const std::vector<ZipMember>& Members() const { return members; }
  // The member's bytes into `bytes`, at most `bound` of them; anything
  // else leaves `bytes` empty and, for Damaged, the reason in `why`.
  ZipRead Read(const ZipMember& member, std::string& bytes, std::string& why,
               std::size_t bound = kZipMemberBound);

 private:
  struct Archive;
  std::unique_ptr<Archive> archive;
  std::vector<ZipMember> members;
};

// The members that are art files by the folder rule, in the order of their
// whole paths ignoring case.
std::vector<const ZipMember*> ArtMembers(const ZipPack& pack);

// Why a member that did not read (Encrypted, TooLarge, Damaged with `why`)
// is not shown, for the line that says so.
std::string ZipReadFailure(ZipRead result, const std::string& why);

// A member's name as an export's file name takes it: its path with '/'
// (and '\') as '_', controls dropped ("sub/ART.ANS" gives "sub_ART.ANS").
std::string FlatMemberName(std::string_view name);

}  // namespace tintrove
