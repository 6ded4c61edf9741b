#include "app/stream_picture.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "app/baud_playback.h"
#include "bytes/art_type.h"

namespace tintrove {

void StreamPicture(Renderer& renderer, ByteBlocks& file, std::size_t pictureLimit,
                   const InputOptions& options, std::size_t blockBytes) {
  blockBytes = std::max<std::size_t>(blockBytes, 1);
  std::vector<char> buffer(blockBytes);
  std::size_t held = 0;  // bytes carried from the block before
  std::size_t left = pictureLimit;
  bool pictureEnded = left == 0;
  renderer.BeginInput(options);
  while (!renderer.InputEnded()) {
    // What a block leaves for the next (an unfinished text run, ANSI music
    // not yet resolved) goes in front of the fresh bytes: the renderer
    // reads sequences and terminal strings as they stream, so what is
    // carried stays under a block and a few KiB.
    if (held + blockBytes > buffer.size()) buffer.resize(held + blockBytes);
    if (!pictureEnded) {
      char* const fresh = buffer.data() + held;
      std::size_t got = file.Read(fresh, std::min(blockBytes, left));
      const std::size_t picture = FindPictureEnd(std::string_view(fresh, got));
      left -= got;
      pictureEnded = got == 0 || picture < got || left == 0;
      held += std::min(picture, got);
    }
    const std::size_t taken = renderer.RenderBlock(buffer.data(), held, pictureEnded);
    if (pictureEnded) return;
    std::memmove(buffer.data(), buffer.data() + taken, held - taken);
    held -= taken;
  }
}

PictureFile::PictureFile(const char* path, std::int64_t size)
    : blocks(path, size), tail(blocks.Tail(kSauceTailBytes)) {
  if (!blocks.Opened()) return;
  trailer = ReadSauceTrailer(static_cast<std::size_t>(size), tail);
  head.resize(kArtTypeHeadBytes);
  head.resize(blocks.Read(head.data(), head.size()));
  blocks.Restart();
}

void PictureFile::Draw(Renderer& renderer, const InputOptions& options) {
  // Each drawing reads the file from its start.
  blocks.Restart();
  StreamPicture(renderer, blocks, blocks.Opened() ? trailer.trailerStart : 0, options);
}

void PictureFile::Play(Renderer& renderer, const InputOptions& options, Playback& playback) {
  blocks.Restart();
  playback.Play(renderer, blocks, blocks.Opened() ? trailer.trailerStart : 0, options);
}

}  // namespace tintrove
