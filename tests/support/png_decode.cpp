#include "support/png_decode.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>

namespace tintrove::testing_support {
namespace {

constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);

std::uint32_t BigEndian(std::string_view bytes, std::size_t at) {
  return (std::uint32_t{static_cast<std::uint8_t>(bytes[at])} << 24) |
         (std::uint32_t{static_cast<std::uint8_t>(bytes[at + 1])} << 16) |
         (std::uint32_t{static_cast<std::uint8_t>(bytes[at + 2])} << 8) |
         std::uint32_t{static_cast<std::uint8_t>(bytes[at + 3])};
}

bool Fail(std::string* why, const std::string& reason) {
  if (why) *why = reason;
  return false;
}

bool Inflate(std::string_view in, std::string& out) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return false;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  stream.avail_in = static_cast<uInt>(in.size());
  char buffer[65536];
  int status = Z_OK;
  while (status == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    status = inflate(&stream, Z_NO_FLUSH);
    out.append(buffer, sizeof buffer - stream.avail_out);
    if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) break;
  }
  inflateEnd(&stream);
  return status == Z_STREAM_END;
}

int Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// Undoes the row filters in place; false for an unknown filter type.
bool Unfilter(std::string& data, std::size_t rowBytes, int height, std::size_t pixelBytes) {
  std::vector<std::uint8_t> previous(rowBytes, 0);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = reinterpret_cast<std::uint8_t*>(data.data()) + y * (rowBytes + 1);
    const int filter = row[0];
    std::uint8_t* pixels = row + 1;
    for (std::size_t x = 0; x < rowBytes; ++x) {
      const int left = x >= pixelBytes ? pixels[x - pixelBytes] : 0;
      const int up = previous[x];
      const int upLeft = x >= pixelBytes ? previous[x - pixelBytes] : 0;
      int add = 0;
      switch (filter) {
        case 0:
          add = 0;
          break;
        case 1:
          add = left;
          break;
        case 2:
          add = up;
          break;
        case 3:
          add = (left + up) / 2;
          break;
        case 4:
          add = Paeth(left, up, upLeft);
          break;
        default:
          return false;
      }
      pixels[x] = static_cast<std::uint8_t>(pixels[x] + add);
    }
    previous.assign(pixels, pixels + rowBytes);
  }
  return true;
}

}  // namespace

std::optional<DecodedPng> DecodePng(std::string_view bytes, std::string* why) {
  if (bytes.substr(0, kSignature.size()) != kSignature) {
    Fail(why, "no PNG signature");
    return std::nullopt;
  }
  DecodedPng image;
  std::string compressed;
  bool sawHeader = false, sawEnd = false;
  std::size_t at = kSignature.size();
  while (at + 12 <= bytes.size() && !sawEnd) {
    const std::uint32_t length = BigEndian(bytes, at);
    if (length > bytes.size() - at - 12) {
      Fail(why, "a chunk runs past the end");
      return std::nullopt;
    }
    const std::string_view type = bytes.substr(at + 4, 4);
    const std::string_view data = bytes.substr(at + 8, length);
    const uLong crc = crc32(crc32(0L, Z_NULL, 0),
                            reinterpret_cast<const Bytef*>(bytes.data() + at + 4), length + 4);
    if (crc != BigEndian(bytes, at + 8 + length)) {
      Fail(why, "bad CRC in " + std::string(type));
      return std::nullopt;
    }
    if (type == "IHDR" && length == 13) {
      image.width = static_cast<int>(BigEndian(data, 0));
      image.height = static_cast<int>(BigEndian(data, 4));
      image.bitDepth = static_cast<std::uint8_t>(data[8]);
      image.colourType = static_cast<std::uint8_t>(data[9]);
      if (data[10] != 0 || data[11] != 0 || data[12] != 0) {
        Fail(why, "compression, filter or interlace not 0");
        return std::nullopt;
      }
      sawHeader = true;
    } else if (type == "PLTE") {
      for (std::size_t i = 0; i + 2 < data.size(); i += 3) {
        image.palette.push_back((std::uint32_t{static_cast<std::uint8_t>(data[i])} << 16) |
                                (std::uint32_t{static_cast<std::uint8_t>(data[i + 1])} << 8) |
                                static_cast<std::uint8_t>(data[i + 2]));
      }
    } else if (type == "IDAT") {
      compressed.append(data);
    } else if (type == "IEND") {
      sawEnd = true;
    }
    at += 12 + length;
  }
  if (!sawHeader || !sawEnd) {
    Fail(why, "no IHDR or no IEND");
    return std::nullopt;
  }
  int channels = 0;
  switch (image.colourType) {
    case 0:
      channels = 1;
      break;
    case 2:
      channels = 3;
      break;
    case 3:
      channels = 1;
      break;
    case 4:
      channels = 2;
      break;
    case 6:
      channels = 4;
      break;
    default:
      Fail(why, "unknown colour type");
      return std::nullopt;
  }
  if (image.colourType != 3 && image.bitDepth != 8) {
    Fail(why, "only 8-bit samples outside palette images");
    return std::nullopt;
  }
  const std::size_t bitsPerPixel = static_cast<std::size_t>(channels) * image.bitDepth;
  const std::size_t rowBytes = (image.width * bitsPerPixel + 7) / 8;
  std::string data;
  if (!Inflate(compressed, data) || data.size() != (rowBytes + 1) * image.height) {
    Fail(why, "image data does not inflate to the image's size");
    return std::nullopt;
  }
  if (!Unfilter(data, rowBytes, image.height, std::max<std::size_t>(1, bitsPerPixel / 8))) {
    Fail(why, "unknown filter type");
    return std::nullopt;
  }
  image.pixels.reserve(static_cast<std::size_t>(image.width) * image.height);
  for (int y = 0; y < image.height; ++y) {
    const auto* row = reinterpret_cast<const std::uint8_t*>(data.data()) + y * (rowBytes + 1) + 1;
    for (int x = 0; x < image.width; ++x) {
      if (image.colourType == 3) {
        const std::size_t bit = static_cast<std::size_t>(x) * image.bitDepth;
        const int index =
            (row[bit / 8] >> (8 - image.bitDepth - bit % 8)) & ((1 << image.bitDepth) - 1);
        if (static_cast<std::size_t>(index) >= image.palette.size()) {
          Fail(why, "a pixel indexes past the palette");
          return std::nullopt;
        }
        image.pixels.push_back(image.palette[index]);
      } else {
        const std::uint8_t* p = row + static_cast<std::size_t>(x) * channels;
        const bool grey = channels <= 2;
        image.pixels.push_back(grey ? (p[0] * 0x010101u)
                                    : (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) |
                                          p[2]);
      }
    }
  }
  return image;
}

}  // namespace tintrove::testing_support
