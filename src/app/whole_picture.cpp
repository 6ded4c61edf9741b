#include "app/whole_picture.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "app/art_file.h"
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

}  // namespace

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
                                        std::optional<ArtType>* notDrawable) {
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
    if (notDrawable) *notDrawable = type;
    return std::nullopt;
  }
  return DrawKept(
      path, settings, file.Record(), type,
      [&](Renderer& renderer, const InputOptions& options) { file.Draw(renderer, options); });
}

Picture DrawWholePictureOfBytes(std::string& bytes, const char* name, const RunSettings& settings,
                                std::optional<SauceRecord>* record) {
  const ArtFacts facts = ExamineArt(bytes.data(), bytes.size());
  if (record) *record = facts.record;
  // Bytes that are no stream of text and codes are drawn as ANSI here:
  // only the files of a walk are refused by type.
  ArtType type = ChooseArtType(settings, std::string_view(bytes).substr(0, kArtTypeHeadBytes),
                               facts.record, {})
                     .type;
  if (!IsStreamType(type)) type = ArtType::Ansi;
  return DrawKept(name, settings, facts.record, type,
                  [&](Renderer& renderer, const InputOptions& options) {
                    renderer.RenderInput(bytes.data(), facts.pictureLength, options);
                  });
}

std::optional<Picture> DrawWholePictureOfPipe(const RunSettings& settings,
                                              std::optional<SauceRecord>* record,
                                              PipedStatus& status) {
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
      return DrawWholePictureOfBytes(bytes, kPipedName, settings, record);
    }
    case PipedInput::Start::Streamed:
      break;
  }
  ArtType type = ChooseArtType(settings, {}, std::nullopt, {}).type;
  if (!IsStreamType(type)) type = ArtType::Ansi;
  Picture picture = DrawKept(kPipedName, settings, std::nullopt, type,
                             [&](Renderer& renderer, const InputOptions& options) {
                               StreamPicture(renderer, input, SIZE_MAX, options);
                             });
  if (record) *record = input.Record();
  return picture;
}

}  // namespace tintrove
