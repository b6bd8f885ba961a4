#pragma once
// Pixel work done once to a picture before it is drawn: cutting out the mask colour without
// leaving a fringe, and laying the cells of an animated picture apart with gutters, so that
// smooth scaling at a cell's edge never reaches a pixel of another cell.

// clang-format off
#include "platform/inside.h"  // first: outside the platform, nothing below is read
// clang-format on

#include <cstdint>
#include <vector>

namespace platform::detail {

// The rows of RGBA pixels of a whole picture.
struct PixelSheet {
  std::uint8_t* rgba;
  int width, height;
  std::uint8_t* at(int x, int y) const {
    return rgba + (static_cast<std::size_t>(y) * width + x) * 4;
  }
};

// A picture cut into a grid of equal cells.
struct CellGrid {
  int cellWidth, cellHeight, columns, rows;
};

// Makes pixels of the mask colour transparent and gives each the colour of its nearest kept
// pixel in the same cell, so that smooth scaling fades a cell's edge in its own colours.
void cutMaskColour(const PixelSheet& sheet, const CellGrid& grid, std::uint8_t red,
                   std::uint8_t green, std::uint8_t blue);

// A copy of the grid's cells, each surrounded by `gutter` pixels of its own edge; pixels
// outside the grid are left out. Cell (column, row) lies inside at
// (column * (cellWidth + 2 * gutter) + gutter, row * (cellHeight + 2 * gutter) + gutter).
std::vector<std::uint8_t> layOutCells(const PixelSheet& sheet, const CellGrid& grid, int gutter);

// Fills the gutter around the cell whose inside starts at (left, top) with its edge pixels.
void fillGutter(const PixelSheet& sheet, int left, int top, int width, int height, int gutter);

}  // namespace platform::detail
