// Reading back written pictures: the PNG header, and the shape checks that the build and the
// tests run on every family's output.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace art {

struct PngHeader {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  int bitDepth = 0;
  int colourType = 0;  // 6 is RGB with alpha
};

inline constexpr int kColourTypeRgba = 6;

// Parses the signature and the IHDR chunk; throws with the file name on anything else.
PngHeader readPngHeader(const std::string& path);

// Throws unless the file is an 8-bit RGBA PNG of exactly width x height.
void expectRgbaPng(const std::string& path, std::uint32_t width, std::uint32_t height);

// Straight (not premultiplied) RGBA pixels of a PNG, row by row.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // 4 bytes a pixel: r, g, b, a

  const std::uint8_t* at(int x, int y) const {
    return &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
  }
  std::uint8_t alpha(int x, int y) const { return at(x, y)[3]; }
};
RgbaImage loadRgba(const std::string& path);
// The same from an ARGB32 or RGB24 image surface already in memory.
RgbaImage toRgba(cairo_surface_t* surface);

// Luma of a pixel as a greyscale conversion sees it (ITU-R BT.601 weights), 0..255.
double grey(const std::uint8_t* rgba);

}  // namespace art
