#pragma once
// What the driver learns of an art file before it draws it: where the
// picture ends (the first 0x1A, or the SAUCE trailer), the SAUCE record, and
// what the record changes: the canvas, iCE colours, the credits in the
// title. `/INFO` prints the record instead of drawing.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "bytes/art_type.h"
#include "bytes/sauce.h"
#include "config/run_settings.h"

namespace tintrove {

// The classic screen this art was drawn for.
inline constexpr int kClassicCanvasColumns = 80;

struct ArtFacts {
  std::size_t pictureLength = 0;  // the bytes from the start that are picture
  std::optional<SauceRecord> record;
};

// The type an input is read as: the one "/TYPE" names, else the one its
// first bytes (`head`), record and name tell (see bytes/art_type.h).
ArtTypeChoice ChooseArtType(const RunSettings& settings, std::string_view head,
                            const std::optional<SauceRecord>& record, std::string_view name);

// Reads the facts of a file of `size` bytes held in `bytes`.
ArtFacts ExamineArt(const char* bytes, std::size_t size);

// The canvas width for a file: "/COLS N" or the Cols key when given (0: the
// whole window), else 80 columns, or the SAUCE width when that is wider and
// fits the window; never wider than the window.
int ChooseCanvasWidth(const RunSettings& settings, const std::optional<SauceRecord>& record,
                      int windowColumns);

// Whether a file is drawn with iCE colours: asked for by "/ICE", the ICE
// key, or the file's SAUCE flags.
bool WantsIceColours(const RunSettings& settings, const std::optional<SauceRecord>& record);

// "After Forever by Lord Jazz of ACiD Productions", the blank parts left
// out, as UTF-8 without control characters; empty without a record.
std::string CreditsOf(const std::optional<SauceRecord>& record);

// The record as plain text, one field a line ("Title: ..."), fields
// translated from code page 437 to UTF-8 with control bytes as their
// glyphs; "No SAUCE record" when there is none.
std::string DescribeSauce(const std::optional<SauceRecord>& record);

}  // namespace tintrove
