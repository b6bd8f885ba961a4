// Loading pictures: the mask colour, animated-image cells, handles and failed loads.
#include "platform/image.h"

#include <filesystem>

#include "headless_fixture.h"

namespace {

using namespace platform;
using platform_test::HeadlessTest;
using platform_test::writeTestPng;

// Alpha of the sheet pixel (x, y).
int alphaAt(const TImage& image, int x, int y) {
  return image.sheet()[(y * image.sheetWidth() + x) * 4 + 3];
}

class Images : public HeadlessTest {};

TEST_F(Images, MaskColourAppliesOnlyToMaskedPicturesWithoutAlpha) {
  // red, black, blue
  const std::string rgb = writeTestPng("mask_rgb.png", 3, 1, 3, {255, 0, 0, 0, 0, 0, 0, 0, 255});
  const std::string rgba =
      writeTestPng("mask_rgba.png", 3, 1, 4, {255, 0, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255});
  struct Case {
    const char* what;
    bool selectRed;
    std::string path;
    int flags;
    int red, black, blue;  // expected alphas
  };
  const Case cases[] = {
      {"black is the mask until changed", false, rgb, kImageDefault, 255, 0, 255},
      {"a chosen mask colour", true, rgb, kImageMasked, 0, 255, 255},
      {"no mask without the flag", true, rgb, kImageFiltered, 255, 255, 255},
      {"a picture with alpha keeps it", true, rgba, kImageMasked | kImageFiltered, 255, 255, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    selectMaskColour(0, 0, 0);
    if (c.selectRed) selectMaskColour(255, 0, 0);
    auto image = loadImage(c.path, c.flags);
    ASSERT_TRUE(image);
    EXPECT_EQ(alphaAt(*image, 0, 0), c.red);
    EXPECT_EQ(alphaAt(*image, 1, 0), c.black);
    EXPECT_EQ(alphaAt(*image, 2, 0), c.blue);
  }
}

TEST_F(Images, FlagsAndHandles) {
  const std::string path = writeTestPng("flags.png", 4, 2, 4, std::vector<unsigned char>(32, 255));
  auto plain = loadImage(path, kImageDefault);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->flags(), kImageMasked | kImageFiltered);
  EXPECT_EQ(plain->handleX(), 0.0f);
  selectAutoMidHandle(true);
  auto centred = loadImage(path, 7);
  ASSERT_TRUE(centred);
  EXPECT_EQ(centred->flags(), 7);
  EXPECT_EQ(centred->handleX(), 2.0f);
  EXPECT_EQ(centred->handleY(), 1.0f);
}

// A 6 x 4 picture of 2 x 2 cells, three a row; cell n is grey level 10 * (n + 1).
std::string cellPicture() {
  std::vector<unsigned char> pixels;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) {
      const int cell = (y / 2) * 3 + x / 2;
      const auto level = static_cast<unsigned char>(10 * (cell + 1));
      pixels.insert(pixels.end(), {level, level, level, 255});
    }
  return writeTestPng("cells.png", 6, 4, 4, pixels);
}

TEST_F(Images, AnimatedCellsRunRowByRowFromTheTopLeft) {
  auto image = loadAnimatedImage(cellPicture(), 2, 2, 1, 5, 0);  // unfiltered: exact cells
  ASSERT_TRUE(image);
  EXPECT_EQ(image->frames(), 5);
  EXPECT_EQ(image->width(), 2);
  EXPECT_EQ(image->height(), 2);
  // Drawn 10 times enlarged, frame k shows cell k + 1.
  selectBlendMode(kSolid);
  selectRotationAndScale(0, 10, 10);
  for (int frame = 0; frame < 5; ++frame)
    drawImage(image.get(), frame * 18, 0, frame);  // 20 wide: overlaps
  auto f = frame();
  for (int frame = 0; frame < 5; ++frame) {
    const int level = 10 * (frame + 2);
    expectPixel(f, frame * 18 + 5, 5, {level, level, level}, 1);
    expectPixel(f, frame * 18 + 12, 15, {level, level, level}, 1);
  }
}

TEST_F(Images, FailedLoadsGiveNoImage) {
  const std::string cells = cellPicture();
  const std::string directory = std::string(TEST_OUTPUT_DIR) + "/images_a_directory.png";
  std::filesystem::create_directories(directory);
  EXPECT_FALSE(loadImage(std::string(TEST_OUTPUT_DIR) + "/missing.png"));
  EXPECT_FALSE(loadImage(directory));
  EXPECT_FALSE(loadAnimatedImage(cells, 2, 2, 0, 7, -1));  // only six cells
  EXPECT_FALSE(loadAnimatedImage(cells, 2, 2, 6, 1, -1));
  EXPECT_FALSE(loadAnimatedImage(cells, 7, 2, 0, 1, -1));  // cell wider than the picture
  EXPECT_FALSE(loadAnimatedImage(cells, 0, 2, 0, 1, -1));
  EXPECT_TRUE(loadAnimatedImage(cells, 2, 2, 0, 6, -1));
  EXPECT_FALSE(createImage(0, 4));
  EXPECT_FALSE(createImage(4, 4, 0));
  drawImage(nullptr, 10, 10);  // drawing no image draws nothing
  auto f = frame();
  expectPixel(f, 10, 10, {0, 0, 0});
}

}  // namespace
