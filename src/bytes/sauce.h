#pragma once
// Reads the SAUCE metadata trailer that most ANSI art carries at its end:
//
//   picture bytes | 0x1A | [COMNT + N lines of 64 bytes] | SAUCE record (last 128 bytes)
//
// The trailer describes the picture and is never drawn. Everything here is
// a pure function over bytes the caller has already read, so the file can be
// streamed without holding all of it:
//
//   1. Read the last min(fileSize, kSauceTailBytes) bytes and call
//      ReadSauceTrailer. It tells whether a record is there, what it says, and
//      the offset where the trailer begins.
//   2. Read the file from the front, stopping at that offset, and pass each
//      chunk to FindPictureEnd. The picture ends at the first 0x1A (SUB): DOS
//      tools stopped reading text there, so artists put notes after it.
//
// ReadArtLayout does both steps for a file that is already in memory.
//
// Every byte of the trailer is untrusted. Nothing is read outside the views
// given, the record's FileSize is never used to locate anything, a comment
// count with no COMNT block where it points means no comments, and numbers are
// kept as found so that callers can range-check them (CanvasWidthHint does so
// for the width). Text fields stay raw code page 437 bytes; translating them
// for display is the caller's job.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tintrove {

// Sizes of the trailer's pieces, in bytes.
inline constexpr std::size_t kSauceRecordBytes = 128;
inline constexpr std::size_t kSauceCommentIdBytes = 5;  // "COMNT"
inline constexpr std::size_t kSauceCommentLineBytes = 64;
inline constexpr std::size_t kSauceMaxCommentLines = 255;  // the count is one byte

// The largest trailer: a record with a full comment block in front of it.
// Reading this many bytes from the end of a file (or the whole file when it is
// shorter) is always enough for ReadSauceTrailer.
inline constexpr std::size_t kSauceTailBytes =
    kSauceRecordBytes + kSauceCommentIdBytes + kSauceMaxCommentLines * kSauceCommentLineBytes;

// A width of 0 in the record means the classic screen width.
inline constexpr std::uint16_t kSauceDefaultWidth = 80;

// The widest canvas we believe a record about. Drawing programs for this kind
// of art top out at a few hundred columns (wide "scrollers" use 160 or 200);
// 1024 leaves room for those while rejecting junk such as 8,272, which one
// real file carries and which would make the viewer lay out rows a hundred
// screens wide.
inline constexpr std::uint16_t kSauceMaxPlausibleWidth = 1024;

// DataType values this program cares about.
inline constexpr std::uint8_t kSauceDataCharacter = 1;
inline constexpr std::uint8_t kSauceDataBinaryText = 5;

// FileType values for DataType kSauceDataCharacter.
inline constexpr std::uint8_t kSauceFileAscii = 0;
inline constexpr std::uint8_t kSauceFileAnsi = 1;
inline constexpr std::uint8_t kSauceFileAnsiMation = 2;
inline constexpr std::uint8_t kSauceFileRip = 3;
inline constexpr std::uint8_t kSauceFilePcBoard = 4;
inline constexpr std::uint8_t kSauceFileAvatar = 5;
inline constexpr std::uint8_t kSauceFileHtml = 6;
inline constexpr std::uint8_t kSauceFileSource = 7;
inline constexpr std::uint8_t kSauceFileTundraDraw = 8;

// Bit 0 of TFlags: the attribute's blink bit selects a bright background
// ("iCE colours") instead of blinking.
inline constexpr std::uint8_t kSauceFlagNonBlink = 0x01;
// Bits 1-2: the letter spacing; bits 3-4: the aspect ratio.
inline constexpr int kSauceLetterSpacingShift = 1;
inline constexpr int kSauceAspectRatioShift = 3;
inline constexpr std::uint8_t kSauceTwoBits = 0x03;
inline constexpr std::uint8_t kSauceLetterSpacing8 = 1;
inline constexpr std::uint8_t kSauceLetterSpacing9 = 2;

// The fields of a 128-byte record. Text fields are raw code page 437 bytes
// with trailing spaces and NULs removed; anything else in them (control bytes,
// leading spaces, junk dates) is kept as found.
struct SauceRecord {
  std::string title;   // up to 35 bytes
  std::string author;  // up to 20 bytes
  std::string group;   // up to 20 bytes
  std::string date;    // up to 8 bytes, normally CCYYMMDD; may be empty or junk
  // What the record claims the file measured before its trailer. Often wrong,
  // so it is kept for display only.
  std::uint32_t declaredFileSize = 0;
  std::uint8_t dataType = 0;
  std::uint8_t fileType = 0;
  std::uint16_t width = 0;  // TInfo1: columns for character types; 0 means 80
  std::uint16_t lines = 0;  // TInfo2: rows for character types
  // The comment count the record states; `comments` is empty when no COMNT
  // block was found where this count points.
  std::uint8_t declaredComments = 0;
  std::uint8_t flags = 0;             // TFlags
  std::string fontName;               // TInfoS up to its first NUL, e.g. "IBM VGA"
  std::vector<std::string> comments;  // each line trimmed like the text fields

  // Whether the record describes a character stream whose TInfo1 is a width in
  // columns: ASCII, ANSi, ANSiMation, PCBoard, Avatar and TundraDraw. (RIP's
  // TInfo1 is a width in pixels; HTML and source code have none.)
  bool IsCharacterStream() const;

  // Whether the picture asks for iCE colours: the non-blink flag of an ASCII,
  // ANSi or ANSiMation record. Binary text is left out on purpose: it is a
  // grid of raw cell pairs, not a stream this viewer draws, so its flags never
  // reach a renderer here.
  bool IceColours() const;

  // Whether TFlags means anything: ASCII, ANSi, ANSiMation and binary
  // text (BIN) define it.
  bool FlagsDefined() const;
  // The letter-spacing bits of TFlags (1-2): 0 legacy, 1 an 8-pixel font,
  // 2 a 9-pixel font, 3 invalid; 0 when the record defines no TFlags.
  std::uint8_t LetterSpacing() const;
  // The dots a cell that letter spacing asks for: 8, 9, or 0 for no choice.
  int LetterSpacingDots() const;
  // The aspect-ratio bits of TFlags (3-4): 0 legacy, 1 stretch as on a CRT,
  // 2 square pixels, 3 invalid; 0 when the record defines no TFlags.
  std::uint8_t AspectRatio() const;

  // The record's width with 0 read as 80. Not range-checked: it may be 8,272.
  std::uint16_t CanvasWidth() const;

  // The width to lay the picture out at, when the record gives a believable
  // one: CanvasWidth() of a character stream, if it is at most
  // kSauceMaxPlausibleWidth. Otherwise nothing, and the caller keeps its own
  // width.
  std::optional<std::uint16_t> CanvasWidthHint() const;
};

// What the last bytes of a file say.
struct SauceTrailer {
  // Offset in the file where the trailer begins: the COMNT block when one was
  // found, else the record. The file's size when there is no record. A 0x1A in
  // front of the trailer does not belong to it; FindPictureEnd stops at it.
  std::size_t trailerStart = 0;
  std::optional<SauceRecord> record;
};

// Reads the trailer of a file of `fileSize` bytes whose last bytes are `tail`.
// `tail` should hold the last min(fileSize, kSauceTailBytes) bytes; a shorter
// tail still finds the record but misses a comment block that does not fit in
// it. A tail longer than fileSize counts only by its last fileSize bytes, so
// trailerStart never exceeds fileSize. A record is there only when the file is at least 128 bytes
// long and its last 128 bytes begin with "SAUCE00".
SauceTrailer ReadSauceTrailer(std::size_t fileSize, std::string_view tail);

// The length of the picture at the start of `bytes`: the offset of the first
// 0x1A, or bytes.size() when there is none. Pass the bytes in front of
// trailerStart; when streaming, a result below a chunk's size means the
// picture ended inside that chunk and nothing after it needs reading.
std::size_t FindPictureEnd(std::string_view bytes);

// Where picture and trailer lie in a whole file held in memory.
struct ArtLayout {
  std::size_t pictureEnd = 0;    // the picture is [0, pictureEnd)
  std::size_t trailerStart = 0;  // pictureEnd <= trailerStart <= file size
  std::optional<SauceRecord> record;
};

// ReadSauceTrailer over the file's tail, then FindPictureEnd over the bytes in
// front of the trailer.
ArtLayout ReadArtLayout(std::string_view file);

}  // namespace tintrove
