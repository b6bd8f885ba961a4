#pragma once
// A picture's gutter of copies of its own edge pixels, so that smooth scaling at its edges never
// reaches a pixel of something else: one routine for the texture pages and for the cells of an
// animated picture.

// clang-format off
#include "platform/inside.h"  // first: outside the platform, nothing below is read
// clang-format on

#include <array>
#include <cstddef>
#include <cstdint>

namespace platform::detail {

// RGBA pixels, `stride` bytes a row.
struct PixelRows {
  const std::uint8_t* rgba = nullptr;
  int width = 0, height = 0;
  std::size_t stride = 0;
};

// A block of places, counted from the picture's top-left pixel.
struct PixelBlock {
  int x, y, w, h;
};

// Copies the block of the picture's places to `to` (toStride bytes a row): a place inside the
// picture gives its own pixel, a place outside it the nearest edge pixel. The picture must hold
// at least one pixel, and `to` may lie in the same sheet as long as the block is outside it.
void copyExtended(const PixelRows& picture, const PixelBlock& block, std::uint8_t* to,
                  std::size_t toStride);

// The gutter `gutter` pixels wide around a picture of width by height, in four blocks that do
// not overlap: above and below with the corners, then left and right.
std::array<PixelBlock, 4> gutterBlocks(int width, int height, int gutter);

}  // namespace platform::detail
