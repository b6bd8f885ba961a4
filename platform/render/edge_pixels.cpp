/*
 * Copies a block of four-byte pixels out of a picture, repeating the nearest edge pixel wherever
 * the block reaches outside, and lays out the four blocks that surround a picture.
 */
#include "platform/render/edge_pixels.h"

#include <algorithm>

namespace platform::detail {

void copyExtended(const PixelRows& picture, const PixelBlock& block, std::uint8_t* to,
                  std::size_t toStride) {
  // Columns left of the picture, then those over it, then those right of it.
  const int before = std::clamp(-block.x, 0, block.w);
  // With `before` as lower bound, a block wholly to one side gets no middle part: width 4, x -1, w
  // 6 gives before 1, over 5.
  const int over = std::clamp(picture.width - block.x, before, block.w);
  for (int r = 0; r < block.h; ++r) {
    // Needs a height of at least 1, or the clamp's bounds cross.
    const int sourceY = std::clamp(block.y + r, 0, picture.height - 1);
    const std::uint8_t* source = picture.rgba + static_cast<std::size_t>(sourceY) * picture.stride;
    const std::uint8_t* last = source + static_cast<std::size_t>(picture.width - 1) * 4;
    std::uint8_t* row = to + static_cast<std::size_t>(r) * toStride;
    for (int c = 0; c < before; ++c) std::copy_n(source, 4, row + c * 4);
    if (over > before)
      std::copy_n(source + static_cast<std::size_t>(block.x + before) * 4,
                  static_cast<std::size_t>(over - before) * 4, row + before * 4);
    for (int c = over; c < block.w; ++c) std::copy_n(last, 4, row + c * 4);
  }
}

// The top and bottom strips take the corners, so no two blocks overlap.
std::array<PixelBlock, 4> gutterBlocks(int width, int height, int gutter) {
  return {PixelBlock{-gutter, -gutter, width + 2 * gutter, gutter},
          PixelBlock{-gutter, height, width + 2 * gutter, gutter},
          PixelBlock{-gutter, 0, gutter, height}, PixelBlock{width, 0, gutter, height}};
}

}  // namespace platform::detail
