#pragma once
// Art piped into the program ("curl ... | tintrove -"), read as it comes.
// A short input (up to kWholePipedBytes) is read whole and shown as a file
// is, its SAUCE record used. A longer one is drawn as it arrives, in
// blocks, holding back only the bytes a SAUCE trailer can take, so that a
// trailer is never drawn; the record found at its end is known only once
// the picture is drawn. Memory stays bounded whatever is piped in, and the
// keyboard is looked at while the input keeps the program waiting.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/load_file.h"
#include "bytes/sauce.h"

namespace tintrove {

// Piped input up to this size is read whole before it is shown.
inline constexpr std::size_t kWholePipedBytes = 1024 * 1024;

class PipedInput : public ByteBlocks {
 public:
  enum class Start {
    Whole,        // it ended within kWholePipedBytes: WholeBytes() holds it
    Streamed,     // longer: Read() gives its picture's bytes as they come
    Unreadable,   // nothing is piped in, or it cannot be read
    Terminal,     // standard input is the terminal: nothing to read art from
    EndedByUser,  // `userEnds` said so while the input kept us waiting
  };

  // `userEnds` is asked whenever the input keeps the program waiting; when
  // it returns true, the input ends there.
  explicit PipedInput(std::function<bool()> userEnds);

  // Reads until the input ends or passes kWholePipedBytes.
  Start ReadHead();
  const std::string& WholeBytes() const { return pending; }
  // The picture's bytes (those in front of a SAUCE trailer), waiting for
  // them as they come; 0 at the end of the input or when the user ended it.
  std::size_t Read(char* out, std::size_t count) override;
  // Reads on to the end without drawing (for the record alone).
  void SkipToEnd();

  bool EndedByUser() const { return userEnded; }
  // How many bytes came so far (all of them, once Read gave 0).
  std::uint64_t BytesSoFar() const { return delivered + (pending.size() - front); }
  // The record at the input's end, once it has ended.
  const std::optional<SauceRecord>& Record() const { return trailer.record; }

 private:
  // Reads one more piece; false when the input has ended.
  bool Fill();
  // Once the input has ended: where its trailer begins.
  void FindTrailer();

  std::function<bool()> userEnds;
  std::string pending;          // bytes read and not yet given out ...
  std::size_t front = 0;        // ... from here on
  std::uint64_t delivered = 0;  // bytes given out by Read (or skipped)
  bool ended = false;
  bool failed = false;
  bool userEnded = false;
  bool trailerFound = false;
  std::uint64_t pictureEnd = 0;  // where the trailer begins, once found
  SauceTrailer trailer;
};

}  // namespace tintrove
