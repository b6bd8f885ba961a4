#include "platform/images/image_cells.h"

#include <algorithm>
#include <cstring>

#include "platform/render/edge_pixels.h"

namespace platform::detail {

namespace {

// Spreads the colours of the kept pixels of one cell into its cut-out pixels, breadth first from
// the kept pixels that touch them, so each cut-out pixel takes the colour of a nearest kept one
// (counting diagonal steps as one). The work grows with the cut-out pixels, not the cell.
void spreadKeptColours(const PixelSheet& sheet, int left, int top, int width, int height) {
  enum : std::uint8_t { kCut, kColoured, kQueued };
  std::vector<std::uint8_t> state(static_cast<std::size_t>(width) * height);
  std::vector<int> cut, queue;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = sheet.at(left, top + y);
    for (int x = 0; x < width; ++x) {
      const bool kept = row[x * 4 + 3] != 0;
      state[y * width + x] = kept ? kColoured : kCut;
      if (!kept) cut.push_back(y * width + x);
    }
  }
  if (cut.empty() || cut.size() == state.size()) return;  // nothing cut out, or nothing kept
  auto neighbours = [&](int index, auto&& visit) {
    const int x = index % width, y = index / width;
    for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, height - 1); ++ny)
      for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, width - 1); ++nx)
        visit(ny * width + nx);
  };
  for (int index : cut)
    neighbours(index, [&](int n) {
      if (state[n] == kColoured) {
        state[n] = kQueued;
        queue.push_back(n);
      }
    });
  for (std::size_t next = 0; next < queue.size(); ++next) {
    const int from = queue[next];
    const std::uint8_t* colour = sheet.at(left + from % width, top + from / width);
    neighbours(from, [&](int n) {
      if (state[n] != kCut) return;
      state[n] = kQueued;
      std::memcpy(sheet.at(left + n % width, top + n / width), colour, 3);  // alpha stays 0
      queue.push_back(n);
    });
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
  for (int row = 0; row < grid.rows; ++row)
    for (int column = 0; column < grid.columns; ++column)
      spreadKeptColours(sheet, column * grid.cellWidth, row * grid.cellHeight, grid.cellWidth,
                        grid.cellHeight);
}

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
  if (gutter <= 0) return;
  const auto stride = static_cast<std::size_t>(sheet.width) * 4;
  const detail::PixelRows cell{sheet.at(left, top), width, height, stride};
  // The gutter lies outside the cell: the cell's own pixels are read, never overwritten.
  for (const detail::PixelBlock& block : detail::gutterBlocks(width, height, gutter))
    detail::copyExtended(cell, block, sheet.at(left + block.x, top + block.y), stride);
}

}  // namespace platform::detail
