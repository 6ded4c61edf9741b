#include "app/grid_file.h"

#include <algorithm>
#include <span>
#include <vector>

#include "app/load_file.h"
#include "app/messages.h"
#include "export/picture_png.h"
#include "platform/files.h"
#include "text/digits.h"
#include "text/title_text.h"

namespace tintrove {

GridOptions GridOptionsFor(const RunSettings& settings, const std::optional<SauceRecord>& record) {
  GridOptions options;
  options.iceColours = settings.iceColours != 0 || (record && record->IceColours());
  if (settings.canvasColumns > 0) {
    options.binColumns = settings.canvasColumns;
    options.tundraColumns = settings.canvasColumns;
    return options;
  }
  if (record && record->dataType == kSauceDataBinaryText && record->fileType > 0) {
    options.binColumns = record->fileType * 2;
  }
  if (record && record->dataType == kSauceDataCharacter &&
      record->fileType == kSauceFileTundraDraw && record->width > 0) {
    options.tundraColumns = record->width;
  }
  return options;
}

GridArt LoadGridBytes(std::string_view file, ArtType type, const RunSettings& settings,
                      std::optional<SauceRecord>* record) {
  const ArtLayout layout = ReadArtLayout(file);
  if (record) *record = layout.record;
  return LoadGrid(type, GridBytes(file, layout.trailerStart, layout.record.has_value()),
                  GridOptionsFor(settings, layout.record));
}

std::optional<GridArt> LoadGridFile(const char* path, ArtType type, const RunSettings& settings,
                                    std::optional<SauceRecord>* record, std::string* unreadable) {
  TextBlock block;
  std::int32_t length = 0;
  const std::int32_t size = LoadFile(path, block, kLargestGridFile, &length);
  if (size <= 0) return std::nullopt;
  if (length <= 0) {
    // Opened and checked a moment before: it went away or changed since.
    if (unreadable) *unreadable = "it could not be read again";
    return std::nullopt;
  }
  GridArt art = LoadGridBytes(std::string_view(block.get(), static_cast<std::size_t>(length)), type,
                              settings, record);
  // A file past the most that is read is cut there.
  if (FullFileSizeOf(path) > kLargestGridFile) {
    art.cut = true;
    art.picture.MarkCut();
  }
  return art;
}

void ReportGridFaults(const char* name, const GridArt& art, const RunSettings& settings) {
  if (!settings.verbose) return;
  const std::string shown = "tintrove: " + ShownName(name) + ": ";
  if (art.truncated) {
    ReportOnStandardError(shown + "the file ends before its picture does; the rest is blank");
  }
  if (art.cut) {
    // Digit grouping hands out one static field: each number is copied
    // before the next is grouped.
    const std::string rows = GroupDigits(art.picture.Rows(), 2, ',', 3, 0);
    const std::string columns = GroupDigits(art.picture.Columns(), 2, ',', 3, 0);
    ReportOnStandardError(shown + "the picture is too large to keep whole; only its first " + rows +
                          " rows of " + columns + " columns are kept");
  }
}

namespace {

// Bytes that a console without a screen would carry out rather than show:
// text written out gets a blank in their place.
bool IsLineControl(std::uint8_t byte) {
  return byte == 0x00 || (byte >= 0x07 && byte <= 0x0D) || byte == 0x1A || byte == 0x1B;
}

}  // namespace

void ShowGridRows(Console& console, const Picture& picture, int rows) {
  rows = std::min(rows, picture.Rows());
  const std::size_t columns = static_cast<std::size_t>(picture.Columns());
  std::vector<std::uint8_t> glyphs(columns);
  std::vector<std::uint16_t> attributes(columns);
  const bool screen = console.ShowsScreen();
  // The grid's own colours beyond the sixteen, where it has any; none are
  // kept from an earlier input.
  const ColourPairTable& pairs = picture.ColourPairs();
  std::vector<ColourPair> exact(pairs.Size() != 0 ? columns : 0);
  if (screen) console.ForgetExactColours();
  for (int row = 0; row < rows; ++row) {
    const std::span<const Cell> cells = picture.Row(row);
    for (std::size_t column = 0; column < columns; ++column) {
      glyphs[column] = FontByteOf(cells[column].glyph);
      attributes[column] = cells[column].attribute;
      if (!exact.empty()) {
        exact[column] = cells[column].pair != 0 ? pairs.At(cells[column].pair) : ColourPair{};
      }
    }
    if (screen) {
      console.PutCells(1, row + 1, glyphs.data(), attributes.data(), static_cast<int>(columns),
                       exact.empty() ? nullptr : exact.data());
      continue;
    }
    std::string text(glyphs.begin(), glyphs.end());
    for (char& byte : text) {
      if (IsLineControl(static_cast<std::uint8_t>(byte))) byte = ' ';
    }
    text.erase(text.find_last_not_of(' ') + 1);
    text += '\n';
    console.Write(text.data(), text.size());
  }
  if (screen) console.SetCursor(1, rows + 1);
}

BitmapFont BitmapFontOf(const GridFont& font) {
  std::vector<std::uint8_t> rows = font.rows;
  rows.resize(static_cast<std::size_t>(kFontGlyphs) * font.height, 0);
  return BitmapFont(font.height, std::move(rows));
}

std::string DescribeGrid(const GridArt& art) {
  std::string text = "Grid: " + std::to_string(art.picture.Columns()) + " x " +
                     std::to_string(art.picture.Rows()) + " cells" +
                     (art.iceColours ? ", iCE colours" : "") + "\n";
  text += std::string("Palette: ") + (art.palette ? "its own" : "the VGA colours") + "\n";
  if (!art.font) {
    text += "Font: the default\n";
  } else {
    text += "Font: its own, 8x" + std::to_string(art.font->height) + ", " +
            std::to_string(art.font->fileGlyphs) + " characters";
    if (art.font->fileGlyphs > kFontGlyphs) {
      text += " (drawn with the first 256; attribute bit 3 is kept as intensity)";
    }
    text += "\n";
  }
  return text;
}

}  // namespace tintrove
