#include "export/png_writer.h"

#include <array>
#include <new>

namespace tintrove {
namespace {

constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
constexpr std::uint8_t kColourTypePalette = 3;
constexpr std::uint8_t kColourTypeRgb = 2;
constexpr std::size_t kRgbBytes = 3;
// Each row starts with its filter type: none. Text art repeats whole
// pixel rows and cells, which deflate's matches find as they are.
constexpr std::uint8_t kFilterNone = 0;
// The size of an IDAT chunk, and of deflate's output buffer.
constexpr std::size_t kImageDataChunk = 64 * 1024;
// Deflate's level: zlib's default balance of size and time.
constexpr int kCompressionLevel = 6;

void AppendBigEndian(std::string& out, std::uint32_t value) {
  out.push_back(static_cast<char>(value >> 24));
  out.push_back(static_cast<char>(value >> 16));
  out.push_back(static_cast<char>(value >> 8));
  out.push_back(static_cast<char>(value));
}

}  // namespace

PngWriter::PngWriter(int width, int height, int bitDepth, std::span<const RgbColour> palette,
                     const ExportSink& sink)
    : sink(sink),
      rowBytes(palette.empty()
                   ? static_cast<std::size_t>(width) * kRgbBytes
                   : (static_cast<std::size_t>(width) * static_cast<std::size_t>(bitDepth) + 7) /
                         8) {
  // zlib fails to start only when memory runs out: a PNG without its
  // pixels must never be written as if it were whole.
  if (deflateInit(&stream, kCompressionLevel) != Z_OK) throw std::bad_alloc();
  sink(kSignature);
  std::string header;
  AppendBigEndian(header, static_cast<std::uint32_t>(width));
  AppendBigEndian(header, static_cast<std::uint32_t>(height));
  header.push_back(static_cast<char>(bitDepth));
  header.push_back(static_cast<char>(palette.empty() ? kColourTypeRgb : kColourTypePalette));
  header.append(3, '\0');  // deflate, adaptive filtering, no interlace
  WriteChunk("IHDR", header);
  imageData.reserve(kImageDataChunk);
  if (palette.empty()) return;
  std::string colours;
  for (const RgbColour& colour : palette) {
    colours.push_back(static_cast<char>(colour.red));
    colours.push_back(static_cast<char>(colour.green));
    colours.push_back(static_cast<char>(colour.blue));
  }
  WriteChunk("PLTE", colours);
}

PngWriter::~PngWriter() { deflateEnd(&stream); }

void PngWriter::AddRow(const std::uint8_t* row) {
  Deflate(&kFilterNone, 1, Z_NO_FLUSH);
  Deflate(row, rowBytes, Z_NO_FLUSH);
}

void PngWriter::Finish() {
  if (finished) return;
  finished = true;
  Deflate(nullptr, 0, Z_FINISH);
  FlushImageData();
  WriteChunk("IEND", {});
}

void PngWriter::Deflate(const std::uint8_t* bytes, std::size_t size, int flush) {
  stream.next_in = const_cast<Bytef*>(bytes);
  stream.avail_in = static_cast<uInt>(size);
  std::array<Bytef, kImageDataChunk> out;
  do {
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&stream, flush);
    imageData.append(reinterpret_cast<const char*>(out.data()), out.size() - stream.avail_out);
    if (imageData.size() >= kImageDataChunk) FlushImageData();
    if (status == Z_STREAM_END || status == Z_STREAM_ERROR) break;
  } while (stream.avail_out == 0 || (flush == Z_FINISH));
}

void PngWriter::FlushImageData() {
  if (imageData.empty()) return;
  WriteChunk("IDAT", imageData);
  imageData.clear();
}

void PngWriter::WriteChunk(const char type[4], std::string_view data) {
  std::string chunk;
  chunk.reserve(data.size() + 12);
  AppendBigEndian(chunk, static_cast<std::uint32_t>(data.size()));
  chunk.append(type, 4);
  chunk.append(data);
  const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(chunk.data() + 4),
                          4 + data.size());
  AppendBigEndian(chunk, static_cast<std::uint32_t>(crc));
  sink(chunk);
}

}  // namespace tintrove
