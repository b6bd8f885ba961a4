// A picture's gutter of its own edge pixels, as texture pages and animated pictures' cells get
// it: every place outside the picture copies the nearest edge pixel, and nothing else is touched.
#include "platform/render/edge_pixels.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/images/image_cells.h"
#include "tests/support/case_name.h"

namespace {

using platform::detail::copyExtended;
using platform::detail::gutterBlocks;
using platform::detail::PixelBlock;
using platform::detail::PixelRows;

// Pixels named by letters, one letter a pixel (all four channels hold it), rows by '/'.
std::vector<std::uint8_t> pixelsOf(const std::string& rows, int padding = 0) {
  std::vector<std::uint8_t> out;
  int column = 0;
  for (char c : rows) {
    if (c == '/') {
      out.insert(out.end(), static_cast<std::size_t>(padding) * 4, '.');
      column = 0;
      continue;
    }
    out.insert(out.end(), 4, static_cast<std::uint8_t>(c));
    ++column;
  }
  out.insert(out.end(), static_cast<std::size_t>(padding) * 4, '.');
  return out;
}

// The letters of a width-wide sheet, rows by '/'; a pixel whose channels differ shows as '?'.
std::string lettersOf(const std::vector<std::uint8_t>& rgba, int width) {
  std::string out;
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    if (i > 0 && (i / 4) % static_cast<std::size_t>(width) == 0) out += '/';
    const bool same = rgba[i] == rgba[i + 1] && rgba[i] == rgba[i + 2] && rgba[i] == rgba[i + 3];
    out += same ? static_cast<char>(rgba[i]) : '?';
  }
  return out;
}

struct BlockCase {
  std::string name;
  PixelBlock block;
  std::string copied;
};
PRINT_CASE_BY_NAME(BlockCase)

// The picture abc/def, its rows padded to 5 pixels apart.
const BlockCase kBlocks[] = {
    {"WholeWithGutterOfTwo", {-2, -2, 7, 6}, "aaabccc/aaabccc/aaabccc/dddefff/dddefff/dddefff"},
    {"InsideOnly", {0, 0, 3, 2}, "abc/def"},
    {"AboveWithCorners", {-1, -2, 5, 2}, "aabcc/aabcc"},
    {"RightStrip", {3, 0, 2, 2}, "cc/ff"},
    {"LeftStrip", {-2, 0, 2, 2}, "aa/dd"},
    {"BelowPartly", {1, 1, 3, 2}, "eff/eff"},
    {"FarRightAndBelow", {6, 4, 2, 1}, "ff"},
    {"FarLeftAndAbove", {-9, -9, 2, 1}, "aa"},
};

class CopyExtended : public ::testing::TestWithParam<BlockCase> {};

TEST_P(CopyExtended, GivesEachPlaceTheNearestPixelOfThePicture) {
  const BlockCase& c = GetParam();
  const std::vector<std::uint8_t> picture = pixelsOf("abc/def", 2);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(c.block.w) * c.block.h * 4, '_');
  copyExtended(PixelRows{picture.data(), 3, 2, 5 * 4}, c.block, out.data(),
               static_cast<std::size_t>(c.block.w) * 4);
  EXPECT_EQ(lettersOf(out, c.block.w), c.copied);
}

INSTANTIATE_TEST_SUITE_P(Blocks, CopyExtended, ::testing::ValuesIn(kBlocks), support::caseName);

// The four blocks cover the gutter once each and never the picture.
TEST(GutterBlocks, CoverTheGutterOnceAndNeverThePicture) {
  for (const auto& [width, height, gutter] : {std::array{3, 2, 2}, {1, 1, 1}, {5, 4, 3}}) {
    std::set<std::pair<int, int>> covered;
    for (const PixelBlock& b : gutterBlocks(width, height, gutter))
      for (int y = b.y; y < b.y + b.h; ++y)
        for (int x = b.x; x < b.x + b.w; ++x) {
          EXPECT_FALSE(x >= 0 && x < width && y >= 0 && y < height) << x << "," << y;
          EXPECT_TRUE(covered.insert({x, y}).second) << "twice: " << x << "," << y;
        }
    EXPECT_EQ(covered.size(), static_cast<std::size_t>(
                                  (width + 2 * gutter) * (height + 2 * gutter) - width * height))
        << width << " x " << height << " with " << gutter;
  }
}

// An animated picture's cells each get a gutter of their own edge pixels, in place: no cell's
// gutter takes a pixel of its neighbour.
TEST(CellGutters, AreEachCellsOwnEdgePixels) {
  std::vector<std::uint8_t> sheet = pixelsOf("abAB/cdCD");
  const platform::detail::PixelSheet pixels{sheet.data(), 4, 2};
  const std::vector<std::uint8_t> laid = platform::detail::layOutCells(pixels, {2, 2, 2, 1}, 1);
  EXPECT_EQ(lettersOf(laid, 8), "aabbAABB/aabbAABB/ccddCCDD/ccddCCDD");
}

}  // namespace
