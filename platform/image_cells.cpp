/*
 * Prepares the pixels of a sheet of cells so that smooth scaling shows no foreign colours at their
 * edges. cutMaskColour makes one colour transparent and recolours those pixels from their kept
 * neighbours, cell by cell. layOutCells copies the cells into a new sheet with room between them,
 * which fillGutter fills with copies of the edge pixels.
 */
#include "platform/image_cells.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// Spreads the colours of the kept pixels of one cell into its cut-out pixels, breadth first,
// so each cut-out pixel takes the colour of a nearest kept one (counting diagonal steps as one).
void spreadKeptColours(const PixelSheet& sheet, int left, int top, int width, int height) {
  const std::size_t count = static_cast<std::size_t>(width) * height;
  std::vector<int> queue;
  queue.reserve(count);
  std::vector<bool> coloured(count, false);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (sheet.at(left + x, top + y)[3] != 0) {
        coloured[static_cast<std::size_t>(y) * width + x] = true;
        queue.push_back(y * width + x);
      }
  if (queue.empty() || queue.size() == count) return;  // nothing kept, or nothing cut out
  // The queue grows while it is read, and each pixel enters it once. In a 5 x 1 cell with pixels 0
  // and 4 kept, 0 colours 1, 4 colours 3, and then 1 colours 2, which so gets the colour of pixel
  // 0.
  for (std::size_t next = 0; next < queue.size(); ++next) {
    const int x = queue[next] % width, y = queue[next] / width;
    const std::uint8_t* from = sheet.at(left + x, top + y);
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = x + dx, ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
        const int index = ny * width + nx;
        if (coloured[index]) continue;
        coloured[index] = true;
        std::memcpy(sheet.at(left + nx, top + ny), from, 3);  // the colour; alpha stays 0
        queue.push_back(index);
      }
  }
}

}  // namespace

void cutMaskColour(const PixelSheet& sheet, const CellGrid& grid, std::uint8_t red,
                   std::uint8_t green, std::uint8_t blue) {
  bool cut = false;
  for (int y = 0; y < sheet.height; ++y)
    for (int x = 0; x < sheet.width; ++x) {
      std::uint8_t* p = sheet.at(x, y);
      if (p[0] == red && p[1] == green && p[2] == blue) {
        p[3] = 0;
        cut = true;
      }
    }
  if (!cut) return;
  // Each cell is spread on its own, so no colour crosses into a neighbouring frame.
  for (int row = 0; row < grid.rows; ++row)
    for (int column = 0; column < grid.columns; ++column)
      spreadKeptColours(sheet, column * grid.cellWidth, row * grid.cellHeight, grid.cellWidth,
                        grid.cellHeight);
}

// With cells 16 wide and a gutter of 1 the pitch is 18, so the second cell starts at 18 + 1 = 19.
// Pixels outside the grid's whole cells are left out.
std::vector<std::uint8_t> layOutCells(const PixelSheet& sheet, const CellGrid& grid, int gutter) {
  const int pitchX = grid.cellWidth + 2 * gutter, pitchY = grid.cellHeight + 2 * gutter;
  std::vector<std::uint8_t> laid(static_cast<std::size_t>(pitchX) * grid.columns * pitchY *
                                 grid.rows * 4);
  const PixelSheet out{laid.data(), pitchX * grid.columns, pitchY * grid.rows};
  for (int row = 0; row < grid.rows; ++row)
    for (int column = 0; column < grid.columns; ++column) {
      const int left = column * pitchX + gutter, top = row * pitchY + gutter;
      for (int y = 0; y < grid.cellHeight; ++y)
        std::memcpy(out.at(left, top + y),
                    sheet.at(column * grid.cellWidth, row * grid.cellHeight + y),
                    static_cast<std::size_t>(grid.cellWidth) * 4);
      fillGutter(out, left, top, grid.cellWidth, grid.cellHeight, gutter);
    }
  return laid;
}

void fillGutter(const PixelSheet& sheet, int left, int top, int width, int height, int gutter) {
  // Needed for more than speed: with no gutter, the jump below would still write one pixel beyond
  // each row.
  if (gutter <= 0) return;
  for (int y = -gutter; y < height + gutter; ++y) {
    const bool edgeRow = y < 0 || y >= height;
    for (int x = -gutter; x < width + gutter; ++x) {
      // For width 4 and gutter 2, an inside row visits x = -2, -1, 4, 5. Rows above and below the
      // cell run the full width, and clamping gives their corners the cell's corner pixel.
      if (!edgeRow && x == 0) x = width;  // the inside stays as it is
      const int sourceX = std::clamp(x, 0, width - 1), sourceY = std::clamp(y, 0, height - 1);
      std::memcpy(sheet.at(left + x, top + y), sheet.at(left + sourceX, top + sourceY), 4);
    }
  }
}

}  // namespace platform
