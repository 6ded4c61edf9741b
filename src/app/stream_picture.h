#pragma once
// Drawing a file's picture as the file is read: block by block into the
// renderer, up to the first 0x1A or the SAUCE trailer, with what a block
// cuts off (a sequence, a text run) carried to the front of the next one,
// so that the screen is the one the whole file at once would give.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "app/load_file.h"
#include "bytes/sauce.h"
#include "render/renderer.h"

namespace tintrove {

class Playback;

// Bytes read at a time. Large enough that a block's costs (the read, the
// carried bytes moved) disappear beside drawing it; small enough to stay
// in the processor's caches while it is drawn.
inline constexpr std::size_t kPictureBlockBytes = 64 * 1024;

// Renders the picture in the first `pictureLimit` bytes of `file` (fewer
// when a 0x1A comes first, or the bytes end), `blockBytes` at a time.
void StreamPicture(Renderer& renderer, ByteBlocks& file, std::size_t pictureLimit,
                   const InputOptions& options, std::size_t blockBytes = kPictureBlockBytes);

// A file to draw: opened, and its SAUCE trailer read from its end first,
// since it tells the canvas, the colours and where the picture stops.
class PictureFile {
 public:
  // The file at `path` of `size` bytes (as found: nothing beyond is read).
  PictureFile(const char* path, std::int64_t size);

  // Opened, yet not a byte came (it was emptied meanwhile): an empty file.
  bool DeliversNothing() const { return blocks.Opened() && tail.empty(); }
  // Whether the file could be opened for reading at all, and if not why.
  bool Opened() const { return blocks.Opened(); }
  const std::string& Failure() const { return blocks.Failure(); }
  const std::optional<SauceRecord>& Record() const { return trailer.record; }
  // The file's first bytes, which hold a format's signature.
  const std::string& Head() const { return head; }
  // Draws the picture, read as it is drawn. A file that cannot be opened
  // draws nothing: a blank input of its size.
  void Draw(Renderer& renderer, const InputOptions& options);
  // Draws it as `playback` plays it: paced, read as it plays.
  void Play(Renderer& renderer, const InputOptions& options, Playback& playback);

 private:
  FileBlocks blocks;
  std::string tail;
  std::string head;
  SauceTrailer trailer;
};

}  // namespace tintrove
