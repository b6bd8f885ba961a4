#pragma once
// Where pictures go in a texture page, and how large a page must be to hold a given set of
// them. Shelves: pictures go left to right in rows as high as their highest picture.
// Sides are powers of two, so that a texture coordinate x / side names pixel x exactly.

// clang-format off
#include "platform/inside.h"  // first: outside the platform, nothing below is read
// clang-format on

#include <vector>

namespace platform::detail {

struct ShelfSpace {
  int width = 0, height = 0;                    // of the page
  int shelfX = 0, shelfY = 0, shelfHeight = 0;  // where the next picture goes
  // Takes a block of the given size (its gutter included); false when the page is full.
  bool take(int blockWidth, int blockHeight, int& x, int& y);
};

struct BlockSize {
  int width = 0, height = 0;
};

// The smallest page, sides powers of two from minSide up to maxSide, that holds the blocks
// taken in the given order; among pages of equal area the squarest. A page of no width when
// even the largest does not hold them.
ShelfSpace pageToHold(const std::vector<BlockSize>& blocks, int minSide, int maxSide);

}  // namespace platform::detail
