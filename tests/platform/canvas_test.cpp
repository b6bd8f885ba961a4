// Drawing through the real renderer of a headless session, checked at probe pixels.
#include <array>

#include "headless_fixture.h"
#include "platform/font.h"
#include "platform/image.h"
#include "tests/support/case_name.h"

namespace {

using namespace platform;
using platform_test::HeadlessTest;
using platform_test::Rgb;

// Each test selects drawing state, draws through the platform's free functions, then reads pixels
// back with frame() and probes them. The selected colour, alpha, blend mode and matrix stay in
// force from one call to the next, so a selection has to come before the drawing it is meant for.
// Probes sit just inside and just outside the expected edges, so a shape that is shifted or
// wrongly sized fails. The fixture adds nothing to HeadlessTest but a suite name.
class Canvas : public HeadlessTest {};

TEST_F(Canvas, StateIsClampedAndScaleStaysInForce) {
  selectColour(300, -5, 128);
  selectAlpha(2.5);
  // The checks further down read the new matrix through this same reference, so currentCanvas()
  // has to give the live state, not a copy.
  const TCanvas& c = currentCanvas();
  EXPECT_EQ(c.red, 255);
  EXPECT_EQ(c.green, 0);
  EXPECT_EQ(c.blue, 128);
  EXPECT_EQ(c.alpha, 1.0);
  selectAlpha(-1);
  EXPECT_EQ(currentCanvas().alpha, 0.0);

  selectRotationAndScale(30, 2, 3);
  // The matrix is the turn with each column scaled: ix = cos 30 * 2 = 1.732, iy = -sin 30 * 3 =
  // -1.5, jx = sin 30 * 2 = 1, jy = cos 30 * 3 = 2.598.
  EXPECT_NEAR(c.ix, 0.8660254 * 2, 1e-6);
  EXPECT_NEAR(c.iy, -0.5 * 3, 1e-6);
  EXPECT_NEAR(c.jx, 0.5 * 2, 1e-6);
  EXPECT_NEAR(c.jy, 0.8660254 * 3, 1e-6);
  selectScale(1, 1);  // keeps the turn
  EXPECT_NEAR(c.ix, 0.8660254, 1e-6);
  EXPECT_EQ(c.rotation, 30);
}

TEST_F(Canvas, RectangleByItsTopLeftCornerAlongTheMatrix) {
  selectColour(255, 0, 0);
  drawRectangle(10, 10, 20, 10);
  // Turned a quarter clockwise, the rectangle's width runs downwards from its corner.
  selectRotationAndScale(90, 1, 1);
  selectColour(0, 255, 0);
  // A point (u, v) of the rectangle lands at (60 - v, 10 + u), so the height of 5 runs leftwards
  // from the corner.
  drawRectangle(60, 10, 20, 5);
  auto f = frame();
  expectPixel(f, 15, 15, {255, 0, 0});
  expectPixel(f, 29, 19, {255, 0, 0});
  expectPixel(f, 31, 15, {0, 0, 0});
  expectPixel(f, 15, 21, {0, 0, 0});
  expectPixel(f, 57, 25, {0, 255, 0});  // x from 55 to 60, y from 10 to 30
  expectPixel(f, 62, 25, {0, 0, 0});
  expectPixel(f, 57, 32, {0, 0, 0});
}

TEST_F(Canvas, PolygonScaledAboutTheWindowCorner) {
  // The scale applies to the polygon's own coordinates, so its distance from the window corner
  // doubles too: (30, 10) becomes (60, 20).
  selectRotationAndScale(0, 2, 2);
  selectColour(0, 0, 255);
  const std::array<float, 6> triangle{10, 10, 30, 10, 10, 25};
  drawPolygon(triangle);  // lands on (20, 20), (60, 20), (20, 50)
  auto f = frame();
  expectPixel(f, 23, 23, {0, 0, 255});
  expectPixel(f, 55, 22, {0, 0, 255});
  expectPixel(f, 21, 46, {0, 0, 255});
  expectPixel(f, 15, 23, {0, 0, 0});
  // The slanted edge from (60, 20) to (20, 50) passes x = 55 at y = 23.75, so y = 22 is inside and
  // y = 40 outside.
  expectPixel(f, 55, 40, {0, 0, 0});
}

// A 4 x 2 image whose left half is red and right half blue, top row bright, bottom dark.
std::unique_ptr<TImage> quadrantImage() {
  // The handle depends on the automatic mid handle setting, so a test that wants it in the middle
  // selects that before calling this.
  auto image = createImage(4, 2, 1, 0);
  TPixmap* pixels = lockImage(image.get(), 0);
  for (int x = 0; x < 4; ++x) {
    // Pixels are packed as alpha, red, green, blue from the top byte down; the casts keep the bits
    // while giving the signed type.
    pixels->WritePixel(
        x, 0,
        x < 2 ? static_cast<std::int32_t>(0xFFFF0000u) : static_cast<std::int32_t>(0xFF0000FFu));
    pixels->WritePixel(
        x, 1,
        x < 2 ? static_cast<std::int32_t>(0xFF800000u) : static_cast<std::int32_t>(0xFF000080u));
  }
  unlockImage(image.get());
  return image;
}

TEST_F(Canvas, ImagePlacedByItsHandleTurnedAndScaledAboutIt) {
  selectAutoMidHandle(true);
  auto image = quadrantImage();
  ASSERT_TRUE(image);
  EXPECT_EQ(image->handleX(), 2.0f);
  selectBlendMode(kAlpha);
  selectRotationAndScale(0, 5, 5);
  // The handle (2, 1) lands on (24, 32), so the left edge is 24 - 2 * 5 = 14 and the top 32 - 1 *
  // 5 = 27.
  drawImage(image.get(), 24, 32);  // covers x 14-34, y 27-37
  selectRotationAndScale(90, 5, 5);
  // Now x = 70 - 5v and y = 32 + 5u, measured from the handle, which covers x 65-75 and y 22-42.
  drawImage(image.get(), 70, 32);  // turned clockwise: the red half on top, bright half right
  auto f = frame();
  expectPixel(f, 16, 29, {255, 0, 0});
  expectPixel(f, 32, 29, {0, 0, 255});
  expectPixel(f, 16, 35, {128, 0, 0});
  expectPixel(f, 12, 32, {0, 0, 0});
  expectPixel(f, 72, 24, {255, 0, 0});
  expectPixel(f, 68, 24, {128, 0, 0});
  expectPixel(f, 72, 40, {0, 0, 255});
}

TEST_F(Canvas, PicturesAndTextAreTintedByTheColour) {
  auto image = createImage(1, 1, 1, 0);
  lockImage(image.get(), 0)
      ->WritePixel(0, 0, static_cast<std::int32_t>(0xFFC86432u));  // 200, 100, 50
  unlockImage(image.get());
  selectBlendMode(kAlpha);
  selectColour(128, 255, 0);
  selectRotationAndScale(0, 10, 10);
  drawImage(image.get(), 10, 10);  // handle at the top-left corner: covers 10-20
  auto f = frame();
  // Each channel is multiplied by the colour over 255: 200 * 128 / 255 = 100, 100 * 255 / 255 =
  // 100, 50 * 0 = 0.
  expectPixel(f, 15, 15, {100, 100, 0});
}

TEST_F(Canvas, LockedPixelsReachTheScreenAfterUnlock) {
  selectAutoMidHandle(true);
  auto image = createImage(1, 1, 1, 15);
  TPixmap* pixels = lockImage(image.get(), 0);
  ASSERT_TRUE(pixels);
  EXPECT_EQ(lockImage(image.get(), 0), nullptr);  // already locked
  pixels->WritePixel(0, 0, -1);
  EXPECT_EQ(pixels->ReadPixel(0, 0), -1);
  unlockImage(image.get());
  EXPECT_EQ(lockImage(image.get(), 1), nullptr);  // no such frame
  selectBlendMode(kAlpha);
  selectRotationAndScale(0, 10, 6);
  // The handle of a single pixel is its centre, 0.5, so the picture covers x 15-25 and y 17-23.
  drawImage(image.get(), 20, 20);
  auto before = frame();
  expectPixel(before, 20, 20, {255, 255, 255});
  expectPixel(before, 24, 22, {255, 255, 255});
  expectPixel(before, 26, 20, {0, 0, 0});

  // The picture has already been drawn once, so this passes only if unlocking replaces the pixels
  // used by the earlier drawing.
  lockImage(image.get(), 0)->WritePixel(0, 0, static_cast<std::int32_t>(0xFF00FF00u));
  unlockImage(image.get());
  drawImage(image.get(), 20, 20);
  expectPixel(frame(), 20, 20, {0, 255, 0});
}

struct BlendCase {
  const char* name;
  int mode;
  Rgb expected;
};

class BlendModes : public HeadlessTest, public ::testing::WithParamInterface<BlendCase> {};

// Source (200, 50, 0) at alpha 0.5 over a (100, 100, 100) background.
TEST_P(BlendModes, OverAKnownBackground) {
  // The background is painted solid and before the alpha is selected, so its value is exactly 100
  // in each channel.
  selectBlendMode(kSolid);
  selectColour(100, 100, 100);
  drawRectangle(0, 0, kWidth, kHeight);
  selectBlendMode(GetParam().mode);
  selectColour(200, 50, 0);
  selectAlpha(0.5);
  drawRectangle(10, 10, 20, 20);
  auto f = frame();
  expectPixel(f, 20, 20, GetParam().expected);
  expectPixel(f, 40, 40, {100, 100, 100});
}

// Alpha mixes halves: 200 / 2 + 100 / 2 = 150. Light adds the source weighted by alpha: 100 + 50 /
// 2 = 125 in green. Shade multiplies and ignores alpha: 100 * 200 / 255 = 78. Masked and solid put
// down the full colour despite the alpha of 0.5.
INSTANTIATE_TEST_SUITE_P(Canvas, BlendModes,
                         ::testing::Values(BlendCase{"masked", kMasked, {200, 50, 0}},
                                           BlendCase{"solid", kSolid, {200, 50, 0}},
                                           BlendCase{"alpha", kAlpha, {150, 75, 50}},
                                           BlendCase{"light", kLight, {200, 125, 100}},
                                           BlendCase{"shade", kShade, {78, 20, 0}}),
                         support::caseName);

TEST_F(Canvas, MaskedModeSkipsPixelsBelowHalfAlpha) {
  auto image = createImage(2, 1, 1, 0);
  TPixmap* pixels = lockImage(image.get(), 0);
  pixels->WritePixel(0, 0, static_cast<std::int32_t>(0x7FFFFFFFu));  // alpha 127: skipped
  pixels->WritePixel(1, 0, static_cast<std::int32_t>(0x80FFFFFFu));  // alpha 128: drawn whole
  unlockImage(image.get());
  selectBlendMode(kMasked);
  selectRotationAndScale(0, 10, 10);
  drawImage(image.get(), 0, 0);
  auto f = frame();
  expectPixel(f, 5, 5, {0, 0, 0});
  expectPixel(f, 15, 5, {255, 255, 255});
}

TEST_F(Canvas, TextGlyphsAtTheirPixels) {
  selectBlendMode(kAlpha);
  selectRotationAndScale(0, 2, 2);
  drawText("A", 4, 4);
  auto f = frame();
  const auto& rows = glyphRows('A');
  int lit = 0;
  for (int row = 0; row < kGlyphHeight; ++row)
    for (int column = 0; column < kGlyphWidth; ++column) {
      // The top bit of a row is its leftmost pixel.
      bool on = rows[row] & (0x80 >> column);
      lit += on;
      // At scale 2 a glyph pixel covers a 2 x 2 block; the added 1 probes the block's lower right
      // pixel.
      auto p = f.at(4 + 2 * column + 1, 4 + 2 * row + 1);
      EXPECT_EQ(p.r > 128, on) << "glyph pixel " << column << "," << row;
    }
  // Without this, a glyph with no bits set would match an empty frame and pass.
  EXPECT_GT(lit, 10);
}

TEST_F(Canvas, TextSkipsCodesOutsideTheFontAndAdvancesOverBlank) {
  EXPECT_EQ(textWidth("Velmir"), 48);
  // A, B and 127 take 8 pixels each. The literal is split because a hex escape takes in every hex
  // digit after it: unsplit, "\x01B" would be the single code 0x1B.
  EXPECT_EQ(textWidth("A\x01"
                      "B\x7f\xc3\xa4"),
            24);  // 1 and the UTF-8 bytes take no place
  EXPECT_EQ(textHeight(), 16);

  selectBlendMode(kAlpha);
  drawText("AB", 0, 0);
  auto plain = frame();
  clearFrame();
  drawText(
      "A\x02\x03"
      "B",
      0, 0);  // the skipped codes do not move the pen
  auto skipped = frame();
  clearFrame();
  drawText(
      "A\x7f"
      "B",
      0, 0);  // 127 is blank but takes its place
  auto blank = frame();
  EXPECT_EQ(plain.rgba, skipped.rgba);
  // With 127 between them, A fills x 0-8, the blank 8-16 and B 16-24.
  for (int y = 0; y < 16; ++y)
    for (int x = 8; x < 16; ++x) ASSERT_EQ(blank.at(x, y).r, 0) << x << "," << y;
  // B moved one place right: its pixels equal those of B in the plain text.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(blank.at(16 + x, y).r, plain.at(8 + x, y).r);
}

TEST_F(Canvas, TextRunsAlongATurnedMatrix) {
  selectBlendMode(kAlpha);
  drawText("MM", 0, 0);
  auto straight = frame();
  clearFrame();
  // Turned a quarter clockwise about its top-left corner at (40, 0): glyphs run downwards.
  selectRotationAndScale(90, 1, 1);
  drawText("MM", 40, 0);
  auto turned = frame();
  int compared = 0;
  for (int u = 0; u < 16; ++u)
    for (int v = 0; v < 16; ++v) {
      // (u, v) of the text lands at (40 - v, u) once turned.
      bool on = straight.at(u, v).r > 128;
      // Pixel v spans v to v + 1, which turns into 39 - v to 40 - v, hence the extra 1: the text's
      // top row v = 0 lands in column 39.
      auto p = turned.at(40 - v - 1, u);
      EXPECT_EQ(p.r > 128, on) << u << "," << v;
      ++compared;
    }
  EXPECT_EQ(compared, 256);
}

}  // namespace

namespace {

// The colour is taken unsigned so that callers can pass plain hex literals; it is cast once here,
// for WritePixel.
std::unique_ptr<platform::TImage> solidImage(int width, int height, std::uint32_t argb, int flags) {
  auto image = platform::createImage(width, height, 1, flags);
  platform::TPixmap* pixels = platform::lockImage(image.get(), 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels->WritePixel(x, y, static_cast<std::int32_t>(argb));
  platform::unlockImage(image.get());
  return image;
}

class Batching : public HeadlessTest {};

TEST_F(Batching, DifferentPicturesRectanglesAndPolygonsShareOneRendererCall) {
  using namespace platform;
  auto red = solidImage(3, 3, 0xFFFF0000u, kImageFiltered);
  auto blue = solidImage(5, 2, 0xFF0000FFu, kImageFiltered);
  selectBlendMode(kAlpha);
  const std::array<float, 6> triangle{0, 0, 4, 0, 0, 4};
  // Five drawings that would wait in the batch; reading the frame at the end forces them out, so
  // that the call count taken afterwards includes them.
  auto drawAll = [&] {
    drawImage(red.get(), 10, 10);
    drawImage(blue.get(), 20, 10);
    drawRectangle(30, 30, 4, 4);
    drawPolygon(triangle);
    drawImage(red.get(), 40, 10);
    session_->readCurrentFrame();  // sends what waits
  };
  drawAll();  // the first drawing places the pictures
  // renderCalls() is a running total, so each check compares it with a reading taken just before.
  const auto before = session_->renderCalls();
  drawAll();
  EXPECT_EQ(session_->renderCalls() - before, 1u);

  session_->setBatching(false);
  const auto unbatched = session_->renderCalls();
  drawAll();
  // One call for each of the five drawings.
  EXPECT_EQ(session_->renderCalls() - unbatched, 5u);

  // A change of blend mode starts a new call.
  session_->setBatching(true);
  const auto modes = session_->renderCalls();
  drawImage(red.get(), 10, 10);
  selectBlendMode(kLight);
  drawImage(blue.get(), 10, 10);
  session_->readCurrentFrame();
  EXPECT_EQ(session_->renderCalls() - modes, 2u);
}

TEST_F(Batching, SmoothScalingDoesNotBleedNeighbouringPictures) {
  using namespace platform;
  // Placed side by side in a shared page: the red one's smooth edges must stay red.
  auto red = solidImage(2, 2, 0xFFFF0000u, kImageFiltered);
  auto blue = solidImage(2, 2, 0xFF0000FFu, kImageFiltered);
  auto green = solidImage(2, 2, 0xFF00FF00u, kImageFiltered);
  selectBlendMode(kSolid);
  selectRotationAndScale(0, 20, 20);
  // Blue is drawn before red and green after it, so red is placed with other pictures on both
  // sides of it in time.
  drawImage(blue.get(), 200, 200);  // off screen: only placed
  drawImage(red.get(), 10, 10);     // covers 10 to 50
  drawImage(green.get(), 200, 200);
  auto f = frame();
  // The outermost two pixels at each edge are where smoothing would pull in a neighbour's colour;
  // 30 is the centre, as a control.
  for (int at : {10, 11, 30, 48, 49}) {
    expectPixel(f, at, 30, {255, 0, 0}, 2);
    expectPixel(f, 30, at, {255, 0, 0}, 2);
  }
}

}  // namespace
