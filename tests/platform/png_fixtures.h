#pragma once
// PNG files built in memory for the decoder tests: pictures and the RGBA they must decode to, a
// writer over libpng, and a chunk-level editor that damages files in precise ways (CRCs stay
// correct unless a test breaks one on purpose).
#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace png_fixtures {

using Bytes = std::vector<std::uint8_t>;

struct Picture {
  int width = 1, height = 1;
  int colourType = PNG_COLOR_TYPE_RGB;
  int bitDepth = 8;
  bool interlaced = false;
  // Packed rows in the file's own layout, top to bottom; a single row stands for every row, which
  // keeps huge pictures cheap to describe.
  Bytes rows;
  std::vector<png_color> palette;
  Bytes paletteAlpha;                             // tRNS of a palette picture
  std::optional<png_color_16> transparentColour;  // tRNS of a grey or RGB picture
};

inline std::size_t rowBytes(const Picture& picture) {
  int channels = 1;
  if (picture.colourType == PNG_COLOR_TYPE_GRAY_ALPHA) channels = 2;
  if (picture.colourType == PNG_COLOR_TYPE_RGB) channels = 3;
  if (picture.colourType == PNG_COLOR_TYPE_RGB_ALPHA) channels = 4;
  return (std::size_t(picture.width) * channels * picture.bitDepth + 7) / 8;
}

namespace detail {

inline void appendBytes(png_structp png, png_bytep data, std::size_t length) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}
inline void flushNothing(png_structp) {}
[[noreturn]] inline void jumpOnError(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}
inline void ignoreWarning(png_structp, png_const_charp) {}

// Calls setjmp: everything with a destructor lives in the caller.
inline bool writeWithLibpng(png_structp png, png_infop info, const Picture* picture,
                            png_bytep* rows, Bytes* out) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, out, appendBytes, flushNothing);
  png_set_IHDR(png, info, picture->width, picture->height, picture->bitDepth, picture->colourType,
               picture->interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!picture->palette.empty()) {
    png_set_PLTE(png, info, picture->palette.data(), int(picture->palette.size()));
  }
  if (!picture->paletteAlpha.empty()) {
    png_set_tRNS(png, info, picture->paletteAlpha.data(), int(picture->paletteAlpha.size()),
                 nullptr);
  }
  if (picture->transparentColour) {
    png_set_tRNS(png, info, nullptr, 0, &*picture->transparentColour);
  }
  // Unfiltered runs compress huge blank pictures to a few hundred kilobytes quickly.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_strategy(png, Z_RLE);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, info);
  return true;
}

}  // namespace detail

// A valid PNG of the picture; empty if libpng refuses to write it.
inline Bytes writePng(const Picture& picture) {
  const std::size_t stride = rowBytes(picture);
  const bool everyRow = picture.rows.size() == stride * picture.height;
  if (!everyRow && picture.rows.size() != stride) return {};
  std::vector<png_bytep> rows(picture.height);
  for (int y = 0; y < picture.height; ++y) {
    rows[y] = const_cast<png_bytep>(picture.rows.data()) + (everyRow ? y * stride : 0);
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, detail::jumpOnError,
                                            detail::ignoreWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  Bytes out;
  bool written = info && detail::writeWithLibpng(png, info, &picture, rows.data(), &out);
  png_destroy_write_struct(&png, &info);
  if (!written) out.clear();
  return out;
}

struct Chunk {
  std::string type;
  Bytes data;
};

inline std::uint32_t readBigEndian(const std::uint8_t* at) {
  return std::uint32_t(at[0]) << 24 | std::uint32_t(at[1]) << 16 | std::uint32_t(at[2]) << 8 |
         at[3];
}
inline void appendBigEndian(Bytes& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(value >> shift));
}

// The chunks of a well-formed file, in order.
inline std::vector<Chunk> splitChunks(const Bytes& png) {
  std::vector<Chunk> chunks;
  std::size_t at = 8;
  while (at + 12 <= png.size()) {
    const std::uint32_t length = readBigEndian(&png[at]);
    const auto* data = &png[at + 8];
    chunks.push_back(
        {std::string(png.begin() + at + 4, png.begin() + at + 8), Bytes(data, data + length)});
    at += 12 + length;
  }
  return chunks;
}

// The signature followed by the chunks, each with a correct CRC.
inline Bytes joinChunks(const std::vector<Chunk>& chunks) {
  Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  for (const Chunk& chunk : chunks) {
    appendBigEndian(out, std::uint32_t(chunk.data.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), chunk.type.begin(), chunk.type.end());
    out.insert(out.end(), chunk.data.begin(), chunk.data.end());
    appendBigEndian(out, std::uint32_t(crc32(0, &out[typeAt], uInt(4 + chunk.data.size()))));
  }
  return out;
}

// The whole compressed image in one IDAT, so a test can cut or swap its data.
inline std::vector<Chunk> withOneIdat(const Bytes& png) {
  std::vector<Chunk> chunks;
  for (Chunk& chunk : splitChunks(png)) {
    if (chunk.type == "IDAT" && !chunks.empty() && chunks.back().type == "IDAT") {
      chunks.back().data.insert(chunks.back().data.end(), chunk.data.begin(), chunk.data.end());
    } else {
      chunks.push_back(std::move(chunk));
    }
  }
  return chunks;
}

inline Bytes withoutChunk(const Bytes& png, const std::string& type) {
  std::vector<Chunk> chunks = splitChunks(png);
  std::erase_if(chunks, [&](const Chunk& chunk) { return chunk.type == type; });
  return joinChunks(chunks);
}

// Inserts a chunk just before the first chunk of type `before`.
inline Bytes withChunkBefore(const Bytes& png, const Chunk& added, const std::string& before) {
  std::vector<Chunk> chunks = splitChunks(png);
  for (auto it = chunks.begin(); it != chunks.end(); ++it) {
    if (it->type == before) {
      chunks.insert(it, added);
      break;
    }
  }
  return joinChunks(chunks);
}

// Flips one bit of the CRC of the first chunk of that type.
inline Bytes withBrokenCrc(Bytes png, const std::string& type) {
  std::size_t at = 8;
  while (at + 12 <= png.size()) {
    const std::uint32_t length = readBigEndian(&png[at]);
    if (std::string(png.begin() + at + 4, png.begin() + at + 8) == type) {
      png[at + 8 + length] ^= 0x01;
      break;
    }
    at += 12 + length;
  }
  return png;
}

// Where the first chunk of that type starts (its length field); the file size if absent.
inline std::size_t chunkOffset(const Bytes& png, const std::string& type) {
  std::size_t at = 8;
  while (at + 12 <= png.size()) {
    if (std::string(png.begin() + at + 4, png.begin() + at + 8) == type) return at;
    at += 12 + readBigEndian(&png[at]);
  }
  return png.size();
}

// Deterministic varied bytes.
inline Bytes noise(std::size_t count, std::uint32_t seed) {
  Bytes bytes(count);
  for (auto& byte : bytes) {
    seed = seed * 1664525u + 1013904223u;
    byte = std::uint8_t(seed >> 24);
  }
  return bytes;
}

inline Picture makePicture(int width, int height, int colourType, int bitDepth,
                           std::uint32_t seed = 1) {
  Picture result;
  result.width = width;
  result.height = height;
  result.colourType = colourType;
  result.bitDepth = bitDepth;
  result.rows = noise(rowBytes(result) * height, seed);
  if (colourType == PNG_COLOR_TYPE_PALETTE) {
    const Bytes colours = noise(3 << bitDepth, seed + 1);
    for (std::size_t i = 0; i + 2 < colours.size(); i += 3) {
      result.palette.push_back({colours[i], colours[i + 1], colours[i + 2]});
    }
  }
  return result;
}

// One row repeated: 1-bit grey with alternating runs, cheap to write at any size.
inline Picture makeBigGrey(int width, int height) {
  Picture result;
  result.width = width;
  result.height = height;
  result.colourType = PNG_COLOR_TYPE_GRAY;
  result.bitDepth = 1;
  result.rows.assign(rowBytes(result), 0xA5);
  return result;
}

// What the decoder must produce, worked out directly from the written samples (depths 1 to 8).
inline Bytes expectedRgba(const Picture& picture) {
  const std::size_t stride = rowBytes(picture);
  const int depth = picture.bitDepth, maxSample = (1 << depth) - 1;
  const int scale = picture.colourType == PNG_COLOR_TYPE_PALETTE ? 1 : 255 / maxSample;
  const auto& key = picture.transparentColour;
  Bytes out;
  for (int y = 0; y < picture.height; ++y) {
    const std::uint8_t* row =
        picture.rows.data() + (picture.rows.size() == stride ? 0 : std::size_t(y) * stride);
    auto sample = [&](int index) {
      const int perByte = 8 / depth, shift = 8 - depth * (index % perByte + 1);
      return (row[index / perByte] >> shift) & maxSample;
    };
    for (int x = 0; x < picture.width; ++x) {
      int r, g, b, a = 255;
      switch (picture.colourType) {
        case PNG_COLOR_TYPE_PALETTE: {
          const int index = sample(x);
          const png_color colour = picture.palette.at(index);
          r = colour.red, g = colour.green, b = colour.blue;
          if (std::size_t(index) < picture.paletteAlpha.size()) a = picture.paletteAlpha[index];
          break;
        }
        case PNG_COLOR_TYPE_GRAY:
          r = g = b = sample(x);
          if (key && key->gray == r) a = 0;
          break;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
          r = g = b = sample(2 * x), a = sample(2 * x + 1);
          break;
        case PNG_COLOR_TYPE_RGB:
          r = sample(3 * x), g = sample(3 * x + 1), b = sample(3 * x + 2);
          if (key && key->red == r && key->green == g && key->blue == b) a = 0;
          break;
        default:
          r = sample(4 * x), g = sample(4 * x + 1), b = sample(4 * x + 2), a = sample(4 * x + 3);
      }
      for (int channel : {r * scale, g * scale, b * scale, a}) out.push_back(std::uint8_t(channel));
    }
  }
  return out;
}

}  // namespace png_fixtures
