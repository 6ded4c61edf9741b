#pragma once
// A small PNG writer for palette and RGB images: the signature, IHDR, PLTE, the
// IDAT chunks deflate makes as the rows come in, and IEND, each chunk with
// its CRC-32 (zlib gives both). Rows are taken one at a time and the
// compressed bytes handed to the sink in chunks, so a picture of thousands
// of rows is never held whole as pixels.
#include <zlib.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "export/export_sink.h"
#include "screen/palette.h"

namespace tintrove {

class PngWriter {
 public:
  // An image of `width` x `height` pixels, `bitDepth` (1, 2, 4 or 8) bits a
  // pixel indexing `palette`; with no palette, an RGB image of three bytes
  // a pixel (`bitDepth` 8). Writes everything up to the image data.
  PngWriter(int width, int height, int bitDepth, std::span<const RgbColour> palette,
            const ExportSink& sink);
  ~PngWriter();
  PngWriter(const PngWriter&) = delete;
  PngWriter& operator=(const PngWriter&) = delete;

  // The bytes of one row: width x bitDepth bits (three bytes a pixel for
  // RGB), the leftmost pixel in the high bits of the first byte.
  std::size_t RowBytes() const { return rowBytes; }
  // Adds the next row of RowBytes() bytes, top first.
  void AddRow(const std::uint8_t* row);
  // After the last row: the rest of the image data and IEND.
  void Finish();

 private:
  void Deflate(const std::uint8_t* bytes, std::size_t size, int flush);
  void FlushImageData();
  void WriteChunk(const char type[4], std::string_view data);

  const ExportSink& sink;
  std::size_t rowBytes;
  z_stream stream{};
  // Compressed bytes waiting to go out as one IDAT chunk.
  std::string imageData;
  bool finished = false;
};

}  // namespace tintrove
