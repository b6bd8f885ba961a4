// Loading pictures: the mask colour, animated-image cells, handles and failed loads.
#include "platform/image.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "headless_fixture.h"
#include "tests/support/case_name.h"

namespace {

using namespace platform;
using platform_test::HeadlessTest;
using platform_test::Rgb;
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

// Filtered or not, at any scale or turn, the pixels drawn for a frame take colour only from its
// own cell: every channel its cell lacks stays dark.
struct CellView {
  const char* name;
  int flags;
  int blend;
  double turn, scaleX, scaleY;
  double offset;  // of the drawing point from the window's middle
};

[[maybe_unused]] void PrintTo(const CellView& v, std::ostream* os) {
  *os << v.name;
}

class CellsApart : public HeadlessTest, public ::testing::WithParamInterface<CellView> {};

// Three cells a row, two rows, each one pure colour; its neighbours differ in a channel it
// lacks.
constexpr Rgb kCellColours[6] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255},
                                 {0, 255, 0}, {0, 0, 255}, {255, 0, 0}};
constexpr int kCell = 6;

std::string colourCells() {
  std::vector<unsigned char> pixels;
  for (int y = 0; y < 2 * kCell; ++y)
    for (int x = 0; x < 3 * kCell; ++x) {
      const Rgb& c = kCellColours[(y / kCell) * 3 + x / kCell];
      pixels.insert(pixels.end(), {static_cast<unsigned char>(c.r), static_cast<unsigned char>(c.g),
                                   static_cast<unsigned char>(c.b)});
    }
  return writeTestPng("colour_cells.png", 3 * kCell, 2 * kCell, 3, pixels);
}

// The largest level, over the frame, of a channel the colour lacks; and how many pixels show it.
struct Stray {
  int level = 0, lit = 0;
};
Stray strayAndLit(const platform::testing::Frame& f, const Rgb& own) {
  Stray s;
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x) {
      const auto p = f.at(x, y);
      if (own.r == 0) s.level = std::max(s.level, p.r);
      if (own.g == 0) s.level = std::max(s.level, p.g);
      if (own.b == 0) s.level = std::max(s.level, p.b);
      s.lit += std::max({p.r, p.g, p.b}) > 100;
    }
  return s;
}

TEST_P(CellsApart, EveryFrameShowsOnlyItsOwnCell) {
  const CellView& v = GetParam();
  selectAutoMidHandle(true);
  auto image = loadAnimatedImage(colourCells(), kCell, kCell, 0, 6, v.flags);
  ASSERT_TRUE(image);
  for (int cell = 0; cell < 6; ++cell) {
    SCOPED_TRACE(cell);
    clearFrame();
    selectBlendMode(v.blend);
    selectRotationAndScale(v.turn, v.scaleX, v.scaleY);
    drawImage(image.get(), kWidth / 2 + v.offset, kHeight / 2 + v.offset, cell);
    const Stray s = strayAndLit(frame(), kCellColours[cell]);
    EXPECT_LE(s.level, 2) << "a neighbouring cell's colour shows";
    EXPECT_GT(s.lit, 0) << "the frame is drawn";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Images, CellsApart,
    ::testing::Values(CellView{"FilteredEnlarged", kImageFiltered, kAlpha, 0, 9, 9, 0.3},
                      CellView{"FilteredTurned", kImageDefault, kAlpha, 33, 7.5, 4.25, 0.3},
                      CellView{"FilteredSlightlyLarger", kImageFiltered, kAlpha, 0, 1.37, 1.37,
                               0.3},
                      CellView{"FilteredShrunk", kImageFiltered, kAlpha, 10, 0.45, 0.6, 0.3},
                      CellView{"FilteredMasked", kImageDefault, kMasked, 85, 9, 18, 0.3},
                      CellView{"SharpTurned", 0, kAlpha, 200, 6.3, 5.1, 0.3},
                      CellView{"SharpShrunk", 0, kSolid, 45, 0.7, 0.7, 0.3},
                      // Edges through pixel centres: the pixels on the left and top edges are
                      // drawn, and turned half round they sample the cell's far edge.
                      CellView{"SharpHalfRoundOnPixelCentres", 0, kSolid, 180, 1, 1, 0.5}),
    support::caseName);

// Pixels written into a frame reach its edges in the texture too: the frame stays solid up to
// its edges, drawn upright, and the neighbouring frame's colour never comes in, drawn turned.
TEST_F(Images, WrittenFramesStayApart) {
  auto image = createImage(4, 4, 2, kImageFiltered | kImageDynamic);
  ASSERT_TRUE(image);
  auto fill = [&](int frame, std::uint32_t argb) {
    TPixmap* pixels = lockImage(image.get(), frame);
    ASSERT_TRUE(pixels);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) pixels->WritePixel(x, y, static_cast<std::int32_t>(argb));
    unlockImage(image.get());
  };
  fill(0, 0xFFFF0000u);
  fill(1, 0xFF0000FFu);
  selectBlendMode(kAlpha);
  selectRotationAndScale(20, 12, 12);
  drawImage(image.get(), 10, 8, 0);  // the texture is made here, with the first pixels
  fill(0, 0xFF00FF00u);              // and updated in place here
  clearFrame();
  drawImage(image.get(), 10, 8, 0);
  const Stray s = strayAndLit(frame(), {0, 255, 0});
  EXPECT_LE(s.level, 2);
  EXPECT_GT(s.lit, 100);

  clearFrame();
  selectRotationAndScale(0, 12, 12);
  drawImage(image.get(), 10, 8, 0);  // covers x 10 to 58, y 8 to 56
  const auto f = frame();
  for (auto [x, y] : {std::pair{10, 30}, {57, 30}, {30, 8}, {30, 55}, {30, 30}})
    expectPixel(f, x, y, {0, 255, 0});
}

// A picture without alpha on pure red, like the card pictures: smoothly scaled, its edges fade
// in its own colours, never towards the red cut out around it.
struct MaskedView {
  const char* name;
  double turn, scaleX, scaleY, x, y;
};

[[maybe_unused]] void PrintTo(const MaskedView& v, std::ostream* os) {
  *os << v.name;
}

class MaskedEdges : public HeadlessTest, public ::testing::WithParamInterface<MaskedView> {};

// 20 x 30: a red margin of 3 pixels around a dark blue frame of 2 and a pale blue-grey middle;
// every kept colour has no more red than green or blue.
std::string cardOnRed() {
  std::vector<unsigned char> pixels;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 20; ++x) {
      const int edge = std::min({x, y, 19 - x, 29 - y});
      if (edge < 3)
        pixels.insert(pixels.end(), {255, 0, 0});
      else if (edge < 5)
        pixels.insert(pixels.end(), {40, 40, 90});
      else
        pixels.insert(pixels.end(), {230, 232, 240});
    }
  return writeTestPng("card_on_red.png", 20, 30, 3, pixels);
}

TEST_P(MaskedEdges, EdgesFadeInTheirOwnColours) {
  const MaskedView& v = GetParam();
  selectAutoMidHandle(true);
  selectMaskColour(255, 0, 0);
  auto card = loadImage(cardOnRed(), kImageMasked | kImageFiltered | kImageMipmapped);
  ASSERT_TRUE(card);
  selectBlendMode(kAlpha);
  selectRotationAndScale(v.turn, v.scaleX, v.scaleY);
  drawImage(card.get(), v.x, v.y);
  const platform::testing::Frame f = frame();
  int reddish = 0, pale = 0, black = 0;
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x) {
      const auto p = f.at(x, y);
      reddish += p.r > std::max(p.g, p.b) + 2;
      pale += p.b > 200;
      black += p.b < 3;
    }
  EXPECT_EQ(reddish, 0) << "pixels redder than the picture";
  // Both sides of an edge are in view.
  EXPECT_GT(pale, 20) << "the middle shows";
  EXPECT_GT(black, 20) << "the cut-out shows";
}

INSTANTIATE_TEST_SUITE_P(Images, MaskedEdges,
                         ::testing::Values(MaskedView{"CardScale", -4, 0.6, 0.6, 48.3, 32.2},
                                           MaskedView{"CardOnTheTable", 10, 0.6, 0.6, 30.4, 20.7},
                                           // the top edge crosses the window
                                           MaskedView{"BackgroundScale", 85, 9, 18, 48, 95}),
                         support::caseName);

}  // namespace
