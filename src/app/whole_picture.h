#pragma once
// An input's whole picture drawn without a terminal, the same on any
// machine: on a memory screen of the canvas width and 25 rows (the DOS
// screen), with a picture keeper watching it. The canvas is 80 columns, or
// the SAUCE width when wider (up to the widest screen the model keeps), or
// "/COLS N". Nothing waits for a key, asks a terminal or changes its modes.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/load_file.h"
#include "bytes/art_type.h"
#include "bytes/sauce.h"
#include "config/run_settings.h"
#include "grid/grid_art.h"
#include "render/renderer.h"
#include "screen/picture.h"

namespace tintrove {

// The rows of the screen a whole picture is drawn on: the DOS screen.
inline constexpr int kWholePictureScreenRows = 25;

// The whole picture of the file at `path`, or nothing when it cannot be
// read (`unreadable`, when given, then gets the reason) or is empty; `record` (when
// given) receives the file's SAUCE record.
// A picture cut at kPictureCellLimit comes back marked cut, after one line on
// standard error says so (unless quiet).
// A file of a grid format is its own picture, in the console's colours (the
// nearest of the sixteen to each of its palette's); `grid` (when given)
// receives the grid itself, in its palette's indexes, with its font.
std::optional<Picture> DrawWholePicture(const char* path, const RunSettings& settings,
                                        std::optional<SauceRecord>* record = nullptr,
                                        std::string* unreadable = nullptr,
                                        std::optional<GridArt>* grid = nullptr);

// The same for an input held in memory (standard input), named `name` in
// the lines about a cut or damaged picture. The bytes may be rewritten
// (substitution).
// `fileName` (when given) lends its extension to the choice of the type.
Picture DrawWholePictureOfBytes(std::string& bytes, const char* name, const RunSettings& settings,
                                std::optional<SauceRecord>* record = nullptr,
                                std::optional<GridArt>* grid = nullptr,
                                std::string_view fileName = {});

// The whole picture of what is piped into standard input, read as it comes
// (a short input whole, with its record; a longer one drawn as it arrives,
// its record known at its end). `status` says when nothing came of it.
enum class PipedStatus { Drawn, Unreadable, Terminal, Empty };
std::optional<Picture> DrawWholePictureOfPipe(const RunSettings& settings,
                                              std::optional<SauceRecord>* record,
                                              PipedStatus& status,
                                              std::optional<GridArt>* grid = nullptr);

// All that is left of piped input `input` (at most kLargestGridFile
// bytes): a grid is loaded whole.
std::string ReadPipeWhole(ByteBlocks& input);

// "/INFO"'s lines about the colours beyond the sixteen a whole picture
// holds: how many pairs of them, and whether some were past the bound and
// are shown in the nearest of the sixteen; empty for a picture without.
std::string DescribeExactColours(const Picture& picture);

// The rows of the memory screen "/INFO" draws a picture on.
inline constexpr int kInfoScreenRows = 25;

// The canvas a whole picture is drawn on, for a file with `record`.
int WholePictureCanvas(const RunSettings& settings, const std::optional<SauceRecord>& record);

// Draws with `draw` on a memory screen of the whole picture's canvas and
// `rows` rows, with a keeper watching, and takes the picture: how an input
// is drawn without being shown.
using PictureDraw = std::function<void(Renderer& renderer, const InputOptions& options)>;
Picture DrawOnMemoryScreen(const RunSettings& settings, const std::optional<SauceRecord>& record,
                           int rows, const InputOptions& options, const PictureDraw& draw);

// The line on standard error for a picture cut at the bound to `rows`.
void ReportCutPicture(const char* name, int rows, const RunSettings& settings);

}  // namespace tintrove
