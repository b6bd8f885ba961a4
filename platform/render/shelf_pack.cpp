/*
 * Lays blocks on shelves, left to right and then downwards, and tries page widths for the least
 * area. The search only measures; take does the placing and must wrap by the same rule, or a
 * chosen page could prove too small.
 */
#include "platform/render/shelf_pack.h"

#include <algorithm>

namespace platform::detail {

bool ShelfSpace::take(int blockWidth, int blockHeight, int& x, int& y) {
  if (blockWidth > width || blockHeight > height) return false;
  if (shelfX + blockWidth > width) {
    shelfY += shelfHeight;
    shelfX = 0;
    shelfHeight = 0;
  }
  if (shelfY + blockHeight > height) return false;
  x = shelfX;
  y = shelfY;
  shelfX += blockWidth;
  shelfHeight = std::max(shelfHeight, blockHeight);
  return true;
}

namespace {

// The height the blocks need on shelves of the given width; 0 when one is wider.
long long heightOnShelves(const std::vector<BlockSize>& blocks, int width) {
  long long x = 0, y = 0, shelf = 0;
  for (const BlockSize& block : blocks) {
    if (block.width > width) return 0;
    if (x + block.width > width) {
      y += shelf;
      x = 0;
      shelf = 0;
    }
    x += block.width;
    shelf = std::max<long long>(shelf, block.height);
  }
  return y + shelf;
}

}  // namespace

ShelfSpace pageToHold(const std::vector<BlockSize>& blocks, int minSide, int maxSide) {
  ShelfSpace best;
  long long bestArea = 0;
  // Widest first: of two pages alike, the one with fewer shelves.
  int widest = minSide;
  while (widest < maxSide) widest *= 2;
  for (int width = widest; width >= minSide; width /= 2) {
    const long long needed = heightOnShelves(blocks, width);
    // An empty list also needs 0, yet it goes on and ends with the smallest page.
    if (needed == 0 && !blocks.empty()) continue;
    int height = minSide;
    while (height < needed && height < maxSide) height *= 2;
    if (height < needed) continue;
    const long long area = static_cast<long long>(width) * height;
    // With minSide 16, blocks of 8 x 8 and 12 x 12 fit 32 x 16 on one shelf or 16 x 32 on two:
    // equal area, equal longest side, so the wider page, tried first, stays.
    const bool squarer = std::max(width, height) < std::max(best.width, best.height);
    if (bestArea == 0 || area < bestArea || (area == bestArea && squarer)) {
      best = ShelfSpace{width, height};
      bestArea = area;
    }
  }
  return best;
}

}  // namespace platform::detail
