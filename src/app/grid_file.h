#pragma once
// The grid formats (BIN, XBin, ArtWorx, iCE Draw, TundraDraw) as the driver
// meets them: a file read whole and loaded into its grid with what the
// switches and its SAUCE record say; the lines about a damaged grid; the
// grid shown on a console from its top row; its font and palette for the
// PNG export; "/INFO"'s lines about it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "bytes/art_type.h"
#include "bytes/sauce.h"
#include "config/run_settings.h"
#include "console/console.h"
#include "export/bitmap_font.h"
#include "grid/grid_art.h"

namespace tintrove {

// The most of a grid file that is read: more than any grid within the
// picture's bound takes (8M cells of TundraDraw's 10 bytes at most).
inline constexpr std::int32_t kLargestGridFile = 128 * 1024 * 1024;

// What the switches and the record say of a grid: a BIN's width ("/COLS
// N", else the record's binary-text width, FileType x 2, else 160), a
// TundraDraw file's ("/COLS N", else the record's, else 80), iCE colours
// ("/ICE", the record's flag).
GridOptions GridOptionsFor(const RunSettings& settings, const std::optional<SauceRecord>& record);

// The grid of a file's bytes held whole: its record read from its end, its
// grid from the bytes in front of it.
GridArt LoadGridBytes(std::string_view file, ArtType type, const RunSettings& settings,
                      std::optional<SauceRecord>* record = nullptr);

// The grid of the file at `path`, read whole (its first kLargestGridFile
// bytes); nothing when it cannot be read or is empty (`unreadable` is set
// when it exists but cannot be opened).
std::optional<GridArt> LoadGridFile(const char* path, ArtType type, const RunSettings& settings,
                                    std::optional<SauceRecord>* record = nullptr,
                                    std::string* unreadable = nullptr);

// One line on standard error (unless quiet) for a grid whose file ended
// before its cells did, and one for a grid cut at the bound.
void ReportGridFaults(const char* name, const GridArt& art, const RunSettings& settings);

// Shows `picture` (in console colours) on `console` from its top row, at
// most `rows` rows and cropped to the canvas, never wrapped; the cursor is
// left at the start of the row after the last one shown. Without a screen,
// each row's bytes go out as text with a line end.
void ShowGridRows(Console& console, const Picture& picture, int rows);

// The font of a grid, as the PNG export draws with it.
BitmapFont BitmapFontOf(const GridFont& font);

// "/INFO"'s lines about a grid: its size, and its own palette and font.
std::string DescribeGrid(const GridArt& art);

}  // namespace tintrove
