#include "app/whole_picture.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/art_file.h"
#include "app/grid_file.h"
#include "app/load_file.h"
#include "app/messages.h"
#include "app/piped_input.h"
#include "app/stream_picture.h"
#include "console/memory_console.h"
#include "platform/files.h"
#include "render/renderer.h"
#include "text/digits.h"
#include "text/title_text.h"

namespace tintrove {

namespace {

// Draws with `draw(renderer, options)` on a memory screen of the picture's
// canvas, with a keeper watching, and takes the picture.
template <typename Draw>
Picture DrawKept(const char* name, const RunSettings& settings,
                 const std::optional<SauceRecord>& record, ArtType type, const Draw& draw) {
  InputOptions options;
  options.iceColours = WantsIceColours(settings, record);
  options.type = type;
  Picture picture =
      DrawOnMemoryScreen(settings, record, kWholePictureScreenRows, options, PictureDraw(draw));
  if (picture.WasCut()) ReportCutPicture(name, picture.Rows(), settings);
  return picture;
}

// The name of piped input in the line about a cut picture.
constexpr const char* kPipedName = "(standard input)";

// A grid's picture in console colours, after the lines about its faults;
// the grid itself handed to `grid` when asked for.
Picture GridPicture(const char* name, GridArt art, const RunSettings& settings,
                    std::optional<GridArt>* grid) {
  ReportGridFaults(name, art, settings);
  Picture picture = InConsoleColours(art);
  if (grid) *grid = std::move(art);
  return picture;
}

}  // namespace

std::string ReadPipeWhole(ByteBlocks& input) {
  std::string bytes;
  std::vector<char> block(kPictureBlockBytes);
  while (bytes.size() < static_cast<std::size_t>(kLargestGridFile)) {
    const std::size_t got = input.Read(block.data(), block.size());
    if (got == 0) break;
    bytes.append(block.data(), got);
  }
  return bytes;
}

int WholePictureCanvas(const RunSettings& settings, const std::optional<SauceRecord>& record) {
  // There is no window to fill: "/COLS 0" is the classic screen.
  if (settings.canvasColumns == 0) return kClassicCanvasColumns;
  return ChooseCanvasWidth(settings, record, kMaxScreenColumns);
}

Picture DrawOnMemoryScreen(const RunSettings& settings, const std::optional<SauceRecord>& record,
                           int rows, const InputOptions& options, const PictureDraw& draw) {
  MemoryConsole screen(WholePictureCanvas(settings, record), rows);
  Console& console = screen.Operations();
  console.Attach();
  PictureKeeper keeper(screen.Model());
  console.SetOutputCodePage(OutputCodePage::Cp437);
  Renderer renderer(console, settings);
  draw(renderer, options);
  return keeper.Take();
}

void ReportCutPicture(const char* name, int rows, const RunSettings& settings) {
  if (!settings.verbose) return;
  ReportOnStandardError("tintrove: " + ShownName(name) + ": the picture is too long to keep " +
                        "whole; only its last " + GroupDigits(rows, 2, ',', 3, 0) +
                        " rows are kept");
}

std::optional<Picture> DrawWholePicture(const char* path, const RunSettings& settings,
                                        std::optional<SauceRecord>* record, std::string* unreadable,
                                        std::optional<GridArt>* grid) {
  if (!FileExists(path)) return std::nullopt;
  const std::int64_t size = FullFileSizeOf(path);
  if (size <= 0 || size > kLargestLoadableSize) return std::nullopt;
  PictureFile file(path, size);
  if (!file.Opened()) {
    if (unreadable) *unreadable = file.Failure();
    return std::nullopt;
  }
  if (file.DeliversNothing()) return std::nullopt;
  if (record) *record = file.Record();
  const ArtType type = ChooseArtType(settings, file.Head(), file.Record(), path).type;
  if (!IsStreamType(type)) {
    std::optional<GridArt> art = LoadGridFile(path, type, settings, nullptr, unreadable);
    if (!art) return std::nullopt;
    return GridPicture(path, std::move(*art), settings, grid);
  }
  return DrawKept(
      path, settings, file.Record(), type,
      [&](Renderer& renderer, const InputOptions& options) { file.Draw(renderer, options); });
}

Picture DrawWholePictureOfBytes(std::string& bytes, const char* name, const RunSettings& settings,
                                std::optional<SauceRecord>* record, std::optional<GridArt>* grid,
                                std::string_view fileName) {
  const ArtFacts facts = ExamineArt(bytes.data(), bytes.size());
  if (record) *record = facts.record;
  const ArtType type = ChooseArtType(settings, std::string_view(bytes).substr(0, kArtTypeHeadBytes),
                                     facts.record, fileName)
                           .type;
  if (!IsStreamType(type)) {
    return GridPicture(name, LoadGridBytes(bytes, type, settings), settings, grid);
  }
  return DrawKept(name, settings, facts.record, type,
                  [&](Renderer& renderer, const InputOptions& options) {
                    renderer.RenderInput(bytes.data(), facts.pictureLength, options);
                  });
}

std::optional<Picture> DrawWholePictureOfPipe(const RunSettings& settings,
                                              std::optional<SauceRecord>* record,
                                              PipedStatus& status, std::optional<GridArt>* grid) {
  // An export looks at no keyboard: nothing ends the input but its end.
  PipedInput input(nullptr);
  status = PipedStatus::Drawn;
  switch (input.ReadHead()) {
    case PipedInput::Start::Unreadable:
    case PipedInput::Start::EndedByUser:
      status = PipedStatus::Unreadable;
      return std::nullopt;
    case PipedInput::Start::Terminal:
      status = PipedStatus::Terminal;
      return std::nullopt;
    case PipedInput::Start::Whole: {
      if (input.WholeBytes().empty()) {
        status = PipedStatus::Empty;
        return std::nullopt;
      }
      std::string bytes = input.WholeBytes();
      return DrawWholePictureOfBytes(bytes, kPipedName, settings, record, grid);
    }
    case PipedInput::Start::Streamed:
      break;
  }
  // Its record comes at its end: only "/TYPE" can say it is a grid, which
  // is read whole before it is loaded.
  const ArtType type = ChooseArtType(settings, {}, std::nullopt, {}).type;
  if (!IsStreamType(type)) {
    const std::string bytes = ReadPipeWhole(input);
    if (record) *record = input.Record();
    GridArt art = LoadGrid(type, GridBytes(bytes, bytes.size(), input.Record().has_value()),
                           GridOptionsFor(settings, input.Record()));
    return GridPicture(kPipedName, std::move(art), settings, grid);
  }
  Picture picture = DrawKept(kPipedName, settings, std::nullopt, type,
                             [&](Renderer& renderer, const InputOptions& options) {
                               StreamPicture(renderer, input, SIZE_MAX, options);
                             });
  if (record) *record = input.Record();
  return picture;
}

namespace {

// A count with its thousands grouped: 65535 as "65,535".
std::string Grouped(std::size_t count) {
  const std::string digits = std::to_string(count);
  std::string grouped;
  for (std::size_t at = 0; at < digits.size(); ++at) {
    if (at != 0 && (digits.size() - at) % 3 == 0) grouped += ',';
    grouped += digits[at];
  }
  return grouped;
}

}  // namespace

std::string DescribeExactColours(const Picture& picture) {
  const ColourPairTable& pairs = picture.ColourPairs();
  if (pairs.Size() == 0 && !pairs.Overflowed()) return {};
  std::string line = "Colours beyond the sixteen: " + Grouped(pairs.Size()) +
                     (pairs.Size() == 1 ? " pair" : " pairs");
  line += "\n";
  if (pairs.Overflowed()) {
    line += "More than " + Grouped(kMaxColourPairs) +
            " pairs: the cells past them show the nearest of the sixteen\n";
  }
  return line;
}

}  // namespace tintrove
