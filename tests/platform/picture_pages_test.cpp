// Texture pages made to the measure of the pictures they hold, and pixels let go once the renderer
// has them and made again when asked for.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "headless_fixture.h"
#include "platform/image.h"
#include "platform/images/image_textures.h"
#include "platform/render/shelf_pack.h"

namespace {

using namespace platform;
using platform::detail::BlockSize;
using platform::detail::ImageAccess;
using platform::detail::pageToHold;
using platform::detail::ShelfSpace;
using platform_test::HeadlessTest;
using platform_test::Rgb;
using platform_test::writeTestPng;

constexpr int kGutter = 2;

BlockSize block(int width, int height) {
  return BlockSize{width + 2 * kGutter, height + 2 * kGutter};
}

TEST(PicturePages, PageSizeForAGivenSetOfPictures) {
  struct Case {
    const char* what;
    std::vector<BlockSize> blocks;
    int minSide;
    int width, height;  // 0 wide: no page holds them
  };
  std::vector<BlockSize> elevenCards{block(4, 4), block(1, 1)};
  for (int i = 0; i < 11; ++i) elevenCards.push_back(block(150, 200));
  const Case cases[] = {
      {"eleven cards of 150 x 200: a quarter of the old 2048 x 1024 page", elevenCards, 16, 1024,
       512},
      {"a sheet of 9 x 9 gutter cells and a back",
       {block(4, 4), block(1017, 1017), block(111, 111)},
       16,
       2048,
       1024},
      {"the font alone", {block(4, 4), block(128, 96)}, 64, 256, 128},
      {"the white block alone", {block(4, 4), block(4, 4)}, 16, 16, 16},
      {"one picture as wide as the largest page", {block(4, 4), block(4092, 10)}, 16, 4096, 32},
      {"too wide for any page", {block(4, 4), block(4093, 10)}, 16, 0, 0},
      {"too much for one page", {block(4, 4), block(4000, 3000), block(4000, 3000)}, 16, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ShelfSpace page = pageToHold(c.blocks, c.minSide, 4096);
    EXPECT_EQ(page.width, c.width);
    EXPECT_EQ(page.height, c.height);
  }
}

TEST(PicturePages, ShelvesTakeBlocksInRowsUntilThePageIsFull) {
  ShelfSpace page{100, 50};
  int x = -1, y = -1;
  ASSERT_TRUE(page.take(60, 20, x, y));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  ASSERT_TRUE(page.take(40, 10, x, y));
  EXPECT_EQ(x, 60);
  EXPECT_EQ(y, 0);
  ASSERT_TRUE(page.take(50, 30, x, y));  // a new shelf below the highest of the first
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 20);
  EXPECT_FALSE(page.take(60, 1, x, y));  // no room right of it, and no shelf below
}

// A picture of 4 x 2 pixels, each of its own colour, opaque.
std::vector<unsigned char> distinctPixels() {
  std::vector<unsigned char> rgba;
  for (int i = 0; i < 8; ++i)
    for (int v : {30 * i, 255 - 20 * i, 10 + 25 * i, 255})
      rgba.push_back(static_cast<unsigned char>(v));
  return rgba;
}

std::int32_t argbOf(const std::vector<unsigned char>& rgba, int index) {
  const unsigned char* p = &rgba[index * 4];
  return static_cast<std::int32_t>((std::uint32_t{p[3]} << 24) | (p[0] << 16) | (p[1] << 8) | p[2]);
}

class PictureMemory : public HeadlessTest {};

TEST_F(PictureMemory, PixelsAreLetGoOnlyWhereTheyCanBeMadeAgain) {
  const std::string path = writeTestPng("four.png", 4, 2, 4, distinctPixels());
  struct Case {
    const char* what;
    bool created, lockedFirst, drawn;
    int blend;
    bool held;
  };
  const Case cases[] = {
      {"a loaded picture once drawn", false, false, true, kAlpha, false},
      {"a loaded picture once drawn masked", false, false, true, kMasked, false},
      {"a loaded picture not yet drawn", false, false, false, kAlpha, true},
      {"a created picture: nowhere else to make it from", true, false, true, kAlpha, true},
      {"a loaded picture written before drawing", false, true, true, kAlpha, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    selectBlendMode(c.blend);
    auto image = c.created ? createImage(4, 2) : loadImage(path);
    ASSERT_TRUE(image);
    if (c.lockedFirst) {
      ASSERT_TRUE(lockImage(image.get()));
      unlockImage(image.get());
    }
    if (c.drawn) drawImage(image.get(), 10, 10);
    EXPECT_EQ(ImageAccess::holdsPixels(*image), c.held);
  }
}

TEST_F(PictureMemory, APictureLockedAfterItsUploadReadsAndShowsItsPixels) {
  const std::vector<unsigned char> rgba = distinctPixels();
  const std::string path = writeTestPng("four.png", 4, 2, 4, rgba);
  struct Case {
    const char* what;
    bool animated;
  };
  for (const Case c : {Case{"one picture", false}, Case{"cells of two by two", true}}) {
    SCOPED_TRACE(c.what);
    selectBlendMode(kAlpha);
    auto image = c.animated ? loadAnimatedImage(path, 2, 2, 0, 2) : loadImage(path);
    ASSERT_TRUE(image);
    drawImage(image.get(), 10, 10);
    ASSERT_FALSE(ImageAccess::holdsPixels(*image));
    const int frame = c.animated ? 1 : 0;
    TPixmap* pixels = lockImage(image.get(), frame);
    ASSERT_TRUE(pixels);
    // Frame 1 of the cells is the right half of the file's picture.
    const int left = c.animated ? 2 : 0;
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < pixels->width(); ++x)
        EXPECT_EQ(pixels->ReadPixel(x, y), argbOf(rgba, y * 4 + left + x)) << x << "," << y;
    pixels->WritePixel(0, 0, static_cast<std::int32_t>(0xFF0000FF));
    unlockImage(image.get());
    EXPECT_TRUE(ImageAccess::holdsPixels(*image));  // written: its own from now on
  }
}

TEST_F(PictureMemory, ANewRendererGetsThePicturesAgain) {
  const std::string path =
      writeTestPng("green.png", 8, 8, 3, std::vector<unsigned char>(8 * 8 * 3, 0));
  std::vector<unsigned char> green;
  for (int i = 0; i < 64; ++i) green.insert(green.end(), {40, 200, 90});
  writeTestPng("green.png", 8, 8, 3, green);
  auto image = loadImage(path, kImageFiltered);
  ASSERT_TRUE(image);
  for (int window = 0; window < 2; ++window) {
    SCOPED_TRACE(window == 0 ? "first renderer" : "second renderer");
    if (window == 1) openGraphicsWindow(kWidth, kHeight, 0, 60, 0);
    selectBlendMode(kAlpha);
    clearFrame();
    drawImage(image.get(), 20, 20);  // covers 20-27
    expectPixel(frame(), 23, 23, Rgb{40, 200, 90}, 0);
    expectPixel(frame(), 40, 40, Rgb{0, 0, 0}, 0);
    EXPECT_FALSE(ImageAccess::holdsPixels(*image));
  }
}

// Once its pictures have their page, a frame of rectangles and pictures is one renderer call,
// whichever it draws first: a rectangle with no batch waiting takes the white block of the largest
// smooth page, not of the small page made for the block when a rectangle came before any picture.
TEST_F(PictureMemory, RectanglesAndPicturesShareAPage) {
  const std::string path = writeTestPng("four.png", 4, 2, 4, distinctPixels());
  struct Case {
    const char* what;
    int flags;
    bool rectangleFirst;
  };
  const Case cases[] = {
      {"smooth, rectangle first", kImageFiltered, true},
      {"smooth, picture first", kImageFiltered, false},
      {"sharp, picture first", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    openGraphicsWindow(kWidth, kHeight, 0, 60, 0);  // no pages yet
    auto image = loadImage(path, c.flags);
    ASSERT_TRUE(image);
    std::uint64_t calls = 0;
    for (int frame = 0; frame < 2; ++frame) {
      clearFrame();
      selectBlendMode(kAlpha);
      const std::uint64_t before = session_->renderCalls();
      if (c.rectangleFirst) drawRectangle(0, 0, 10, 10);
      drawImage(image.get(), 20, 20);
      if (!c.rectangleFirst) drawRectangle(0, 0, 10, 10);
      flipFrame(0);
      calls = session_->renderCalls() - before;
    }
    EXPECT_EQ(calls, 1u) << "in the second frame";
  }
}

}  // namespace
