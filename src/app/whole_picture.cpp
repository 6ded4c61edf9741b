#include "app/whole_picture.h"

#include <cstdio>
#include <string>

#include "app/art_file.h"
#include "app/load_file.h"
#include "app/stream_picture.h"
#include "console/memory_console.h"
#include "console/output_failure.h"
#include "platform/files.h"
#include "platform/output_file.h"
#include "render/renderer.h"
#include "text/digits.h"
#include "text/title_text.h"

namespace tintrove {

int WholePictureCanvas(const RunSettings& settings, const std::optional<SauceRecord>& record) {
  // There is no window to fill: "/COLS 0" is the classic screen.
  if (settings.canvasColumns == 0) return kClassicCanvasColumns;
  return ChooseCanvasWidth(settings, record, kMaxScreenColumns);
}

void ReportCutPicture(const char* name, const RunSettings& settings) {
  if (!settings.verbose) return;
  const std::string line = "tintrove: " + TitleText(name) + ": the picture is cut to its last " +
                           GroupDigits(kPictureRowLimit, 2, ',', 3, 0) + " rows" + ErrorLineEnd();
  OutputFile::StandardError().WriteAll(line.data(), line.size());
}

std::optional<Picture> DrawWholePicture(const char* path, const RunSettings& settings) {
  if (!FileExists(path)) return std::nullopt;
  const std::int64_t size = FullFileSizeOf(path);
  if (size <= 0 || size > kLargestLoadableSize) return std::nullopt;
  PictureFile file(path, size);
  if (file.DeliversNothing()) return std::nullopt;

  MemoryConsole screen(WholePictureCanvas(settings, file.Record()), kWholePictureScreenRows);
  Console& console = screen.Operations();
  console.Attach();
  PictureKeeper keeper(screen.Model());
  console.SetOutputCodePage(OutputCodePage::Cp437);
  Renderer renderer(console, settings);
  InputOptions options;
  options.iceColours = WantsIceColours(settings, file.Record());
  file.Draw(renderer, options);

  Picture picture = keeper.Take();
  if (picture.WasCut()) ReportCutPicture(path, settings);
  return picture;
}

}  // namespace tintrove
