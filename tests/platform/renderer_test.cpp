// Every renderer SDL offers draws what OpenGL draws: blend modes, and pictures turned and scaled
// until they reach out of the window or far past it (which must reach no renderer whole). On the
// software renderer, a picture far larger than a full-screen window shows its own pixels only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "headless_fixture.h"
#include "platform/canvas.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/testing/session.h"

namespace {

using namespace platform;
using platform::testing::Frame;

constexpr int kWidth = 800, kHeight = 600;

struct Scene {
  std::string name;
  int blend = kAlpha;
  double alpha = 1;
  double turn = 0, scaleX = 1, scaleY = 1;
  bool rectangle = false;  // a plain rectangle instead of the picture
};

[[maybe_unused]] void PrintTo(const Scene& s, std::ostream* os) {
  *os << s.name;
}

// A one-colour picture over a two-colour ground, drawn in the scene's style on the named
// renderer; the frame read back.
Frame drawOn(const std::string& driver, const Scene& s) {
  ::setenv("SDL_RENDER_DRIVER", driver.c_str(), 1);
  Frame frame;
  {
    platform::testing::HeadlessSession session;
    openGraphicsWindow(kWidth, kHeight, 0, 60, 0);
    EXPECT_EQ(platform::testing::rendererName(), driver);
    selectAutoMidHandle(true);
    std::unique_ptr<TImage> picture = createImage(800, 600, 1, kImageFiltered);
    TPixmap* pixels = lockImage(picture.get());
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x) pixels->WritePixel(x, y, static_cast<std::int32_t>(0xFFC86432));
    unlockImage(picture.get());
    clearFrame();
    selectBlendMode(kSolid);
    selectColour(40, 90, 200);
    drawRectangle(0, 0, kWidth / 2.0, kHeight);
    selectColour(230, 210, 120);
    drawRectangle(kWidth / 2.0, 0, kWidth / 2.0, kHeight);
    selectBlendMode(s.blend);
    selectAlpha(s.alpha);
    selectColour(s.rectangle ? 140 : 255, s.rectangle ? 140 : 255, s.rectangle ? 160 : 255);
    selectRotationAndScale(s.turn, s.scaleX, s.scaleY);
    if (s.rectangle)
      drawRectangle(100, 100, 600, 400);
    else
      drawImage(picture.get(), kWidth / 2.0, kHeight / 2.0);
    frame = session.readCurrentFrame();
    picture.reset();
  }
  ::unsetenv("SDL_RENDER_DRIVER");
  return frame;
}

struct RendererCase {
  std::string driver;
  Scene scene;
};

[[maybe_unused]] void PrintTo(const RendererCase& c, std::ostream* os) {
  *os << c.scene.name << " on " << c.driver;
}

class RendererTest : public ::testing::TestWithParam<RendererCase> {};

// Whether the picture is flat around a pixel: every channel of its 3 x 3 neighbourhood within
// 16 levels. An edge may lie a pixel apart between renderers (the software one places at whole
// pixels and does not smooth), so only flat places are compared.
bool flatAround(const Frame& f, int x, int y) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const Frame::Pixel p = f.at(x, y), q = f.at(x + dx, y + dy);
      if (std::abs(p.r - q.r) > 8 || std::abs(p.g - q.g) > 8 || std::abs(p.b - q.b) > 8)
        return false;
    }
  return true;
}

// Probes on the picture's or rectangle's flat colour and on both grounds, where the renderers'
// rounding and smoothing differ by a few levels at most.
TEST_P(RendererTest, DrawsAsOpenGlDoes) {
  const RendererCase& c = GetParam();
  const Frame want = drawOn("opengl", c.scene);
  const Frame got = drawOn(c.driver, c.scene);
  ASSERT_EQ(got.rgba.size(), want.rgba.size());
  for (int y = 10; y < kHeight; y += 40) {
    for (int x = 10; x < kWidth; x += 40) {
      if (!flatAround(want, x, y)) continue;
      const Frame::Pixel a = want.at(x, y), b = got.at(x, y);
      EXPECT_NEAR(b.r, a.r, 4) << "red at " << x << "," << y;
      EXPECT_NEAR(b.g, a.g, 4) << "green at " << x << "," << y;
      EXPECT_NEAR(b.b, a.b, 4) << "blue at " << x << "," << y;
    }
  }
}

std::vector<RendererCase> cases() {
  const std::vector<Scene> scenes = {
      {.name = "Alpha", .alpha = 0.5},
      {.name = "Light", .blend = kLight, .alpha = 0.5},
      {.name = "ShadedRectangle", .blend = kShade, .alpha = 0.5, .rectangle = true},
      {.name = "Solid", .blend = kSolid},
      {.name = "Masked", .blend = kMasked},
      {.name = "TurnedInside", .turn = 30, .scaleX = 0.5, .scaleY = 0.5},
      {.name = "TurnedPastTheEdges", .turn = 85, .scaleX = 1.2, .scaleY = 1.2},
      {.name = "FarPastTheWindow", .turn = 85, .scaleX = 9, .scaleY = 18},
      {.name = "Mirrored", .turn = 10, .scaleX = -0.6, .scaleY = 0.7},
  };
  std::vector<RendererCase> all;
  for (const std::string& driver : platform::testing::renderDrivers())
    if (driver != "opengl")
      for (const Scene& scene : scenes) all.push_back({driver, scene});
  return all;
}

INSTANTIATE_TEST_SUITE_P(Renderers, RendererTest, ::testing::ValuesIn(cases()),
                         [](const auto& info) {
                           return info.param.scene.name + "_" + info.param.driver;
                         });

// A picture loaded after another, so that it lies away from its page's corner, drawn far larger
// than a 1920 x 1080 window on the software renderer: all of the game's part of the window shows
// the picture's one colour. Pieces of hundreds of thousands of pixels once made SDL's software
// renderer take its texels from elsewhere in the page.
struct LargePictureCase {
  int besideWidth, besideHeight;    // the picture loaded first, green
  int pictureWidth, pictureHeight;  // the one drawn
  double turn;
};

[[maybe_unused]] void PrintTo(const LargePictureCase& c, std::ostream* os) {
  *os << c.pictureWidth << "x" << c.pictureHeight << " after " << c.besideWidth << "x"
      << c.besideHeight << ", turned " << c.turn;
}

class LargePictureTest : public ::testing::TestWithParam<LargePictureCase> {};

TEST_P(LargePictureTest, FillsAFullScreenWindowWithItsOwnColour) {
  const LargePictureCase& c = GetParam();
  const platform_test::Rgb beside{0, 255, 0}, picture{200, 100, 50};
  const auto plain = [](int width, int height, platform_test::Rgb colour) {
    std::vector<unsigned char> pixels;
    for (int i = 0; i < width * height; ++i)
      pixels.insert(pixels.end(),
                    {static_cast<unsigned char>(colour.r), static_cast<unsigned char>(colour.g),
                     static_cast<unsigned char>(colour.b)});
    return pixels;
  };
  const std::string besidePath = platform_test::writeTestPng(
      "beside.png", c.besideWidth, c.besideHeight, 3, plain(c.besideWidth, c.besideHeight, beside));
  const std::string picturePath =
      platform_test::writeTestPng("picture.png", c.pictureWidth, c.pictureHeight, 3,
                                  plain(c.pictureWidth, c.pictureHeight, picture));
  ::setenv("SDL_RENDER_DRIVER", "software", 1);
  platform::testing::HeadlessSession session;
  openGraphicsWindow(kWidth, kHeight, 0, 60, 0);
  ::unsetenv("SDL_RENDER_DRIVER");
  ASSERT_EQ(platform::testing::rendererName(), "software");
  session.setWindowSize(1920, 1080);  // 1.8 times the game's size, bars 240 wide at the sides
  selectAutoMidHandle(true);
  const std::unique_ptr<TImage> first = loadImage(besidePath);
  const std::unique_ptr<TImage> drawn = loadImage(picturePath);
  ASSERT_TRUE(first && drawn);
  clearFrame();
  selectBlendMode(kSolid);
  // Eighteen times the game's height whatever the picture's size.
  selectRotationAndScale(c.turn, 18.0 * kHeight / c.pictureWidth, 18.0 * kHeight / c.pictureHeight);
  drawImage(drawn.get(), kWidth / 2.0, kHeight / 2.0);
  flipFrame(0);
  const Frame& window = session.grabWindow();
  ASSERT_EQ(window.width, 1920);
  int wrong = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < window.height; ++y)
    for (int x = 240; x < 1680; ++x) {
      const Frame::Pixel p = window.at(x, y);
      if (std::abs(p.r - picture.r) > 4 || std::abs(p.g - picture.g) > 4 ||
          std::abs(p.b - picture.b) > 4) {
        if (wrong++ == 0) firstX = x, firstY = y;
      }
    }
  EXPECT_EQ(wrong, 0) << "first at " << firstX << "," << firstY << ": "
                      << window.at(firstX, firstY).r << " " << window.at(firstX, firstY).g << " "
                      << window.at(firstX, firstY).b;
}

INSTANTIATE_TEST_SUITE_P(Software, LargePictureTest,
                         ::testing::Values(LargePictureCase{500, 500, 200, 200, 85},
                                           LargePictureCase{900, 900, 100, 100, 30},
                                           LargePictureCase{50, 50, 800, 600, 85},
                                           LargePictureCase{100, 100, 400, 300, 0}));

// Pictures upright, mirrored either way, turned half way, a quarter or a little, drawn inside
// the game's part of the window, past each of its edges, large and at coordinates far beyond any
// screen, at several window sizes, on the software renderer. The picture, four flat quarters, is
// loaded after a large green one so that it lies away from its page's corner: a piece whose
// texture arithmetic overflows, or which SDL copies from the wrong texels, shows green, the
// ground or another quarter. What each window pixel should show is worked out from where the
// test drew the picture; pixels within a few of any edge are left alone (renderers place edges
// and smooth scaled frames differently). Each case is one frame; drawing it must end.
enum class Pose { kUpright, kMirrored, kFlipped, kHalfTurn, kQuarterTurn, kTurned };

struct EdgeCase {
  Pose pose;
  std::string place;  // named for the test's name
  double x, y;        // where the picture's middle is drawn, in the game's pixels
  double scale;       // of the picture's 100 pixels
  int windowWidth, windowHeight;
};

[[maybe_unused]] void PrintTo(const EdgeCase& c, std::ostream* os) {
  *os << c.place << " at " << c.windowWidth << "x" << c.windowHeight;
}

constexpr int kQuarter = 50;  // the picture is 2 x 2 quarters of 50 x 50 pixels
const platform_test::Rgb kQuarters[4] = {
    {200, 40, 40}, {40, 40, 200}, {230, 200, 60}, {120, 60, 160}};
const platform_test::Rgb kLeftGround{40, 90, 200}, kRightGround{230, 210, 120}, kBar{0, 0, 0};

double degreesOf(Pose pose) {
  switch (pose) {
    case Pose::kHalfTurn:
      return 180;
    case Pose::kQuarterTurn:
      return 90;
    case Pose::kTurned:
      return 30;
    default:
      return 0;
  }
}

// The colour the case puts at a point of the window (in window pixels, not rounded).
platform_test::Rgb expectedAt(const EdgeCase& c, double windowX, double windowY) {
  const double fit = std::min(c.windowWidth / double(kWidth), c.windowHeight / double(kHeight));
  const double gameX = (windowX - (c.windowWidth - kWidth * fit) / 2) / fit;
  const double gameY = (windowY - (c.windowHeight - kHeight * fit) / 2) / fit;
  if (gameX < 0 || gameY < 0 || gameX >= kWidth || gameY >= kHeight) return kBar;
  // Back from the window to the picture: the drawing turns (u, v) scaled by (sx, sy) by the
  // angle, clockwise on the screen, about the picture's middle.
  const double sx = c.pose == Pose::kMirrored ? -c.scale : c.scale;
  const double sy = c.pose == Pose::kFlipped ? -c.scale : c.scale;
  const double a = degreesOf(c.pose) * std::numbers::pi / 180;
  const double dx = gameX - c.x, dy = gameY - c.y;
  const double u = (std::cos(a) * dx + std::sin(a) * dy) / sx + kQuarter;
  const double v = (-std::sin(a) * dx + std::cos(a) * dy) / sy + kQuarter;
  if (u >= 0 && v >= 0 && u < 2 * kQuarter && v < 2 * kQuarter)
    return kQuarters[(v < kQuarter ? 0 : 2) + (u < kQuarter ? 0 : 1)];
  return gameX < kWidth / 2.0 ? kLeftGround : kRightGround;
}

// The window as the software renderer shows the case, after one frame.
Frame softwareWindow(const EdgeCase& c, const std::string& besidePath,
                     const std::string& picturePath) {
  ::setenv("SDL_RENDER_DRIVER", "software", 1);
  platform::testing::HeadlessSession session;
  openGraphicsWindow(kWidth, kHeight, 0, 60, 0);
  ::unsetenv("SDL_RENDER_DRIVER");
  EXPECT_EQ(platform::testing::rendererName(), "software");
  session.setWindowSize(c.windowWidth, c.windowHeight);
  selectAutoMidHandle(true);
  const std::unique_ptr<TImage> beside = loadImage(besidePath);
  const std::unique_ptr<TImage> picture = loadImage(picturePath);
  EXPECT_TRUE(beside && picture);
  if (!beside || !picture) return {};
  clearFrame();
  selectBlendMode(kSolid);
  selectColour(kLeftGround.r, kLeftGround.g, kLeftGround.b);
  drawRectangle(0, 0, kWidth / 2.0, kHeight);
  selectColour(kRightGround.r, kRightGround.g, kRightGround.b);
  drawRectangle(kWidth / 2.0, 0, kWidth / 2.0, kHeight);
  selectColour(255, 255, 255);
  selectRotationAndScale(degreesOf(c.pose), c.pose == Pose::kMirrored ? -c.scale : c.scale,
                         c.pose == Pose::kFlipped ? -c.scale : c.scale);
  drawImage(picture.get(), c.x, c.y);
  flipFrame(0);
  return session.grabWindow();
}

class EdgeShapeTest : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(EdgeShapeTest, SoftwareShowsThePictureWhereItWasDrawn) {
  const EdgeCase& c = GetParam();
  // Written once for the whole table: the large one takes a while.
  static const std::pair<std::string, std::string> paths = [] {
    std::vector<unsigned char> green, quarters;
    for (int i = 0; i < 2000 * 1000; ++i) green.insert(green.end(), {0, 255, 0});
    for (int y = 0; y < 2 * kQuarter; ++y)
      for (int x = 0; x < 2 * kQuarter; ++x) {
        const platform_test::Rgb q = kQuarters[(y / kQuarter) * 2 + x / kQuarter];
        quarters.insert(quarters.end(),
                        {static_cast<unsigned char>(q.r), static_cast<unsigned char>(q.g),
                         static_cast<unsigned char>(q.b)});
      }
    return std::pair{
        platform_test::writeTestPng("beside.png", 2000, 1000, 3, green),
        platform_test::writeTestPng("quarters.png", 2 * kQuarter, 2 * kQuarter, 3, quarters)};
  }();
  const Frame got = softwareWindow(c, paths.first, paths.second);
  ASSERT_EQ(got.width, c.windowWidth);
  ASSERT_EQ(got.height, c.windowHeight);
  constexpr double kMargin = 3;  // window pixels around an edge left alone
  const auto same = [](platform_test::Rgb a, platform_test::Rgb b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
  };
  int compared = 0, wrong = 0, firstX = -1, firstY = -1;
  platform_test::Rgb firstWant{};
  for (int y = 0; y < got.height; y += 2)
    for (int x = 0; x < got.width; x += 2) {
      const double cx = x + 0.5, cy = y + 0.5;
      const platform_test::Rgb want = expectedAt(c, cx, cy);
      // Eight points around, so that a turned picture's corner cannot poke in between them.
      bool nearAnEdge = false;
      for (const auto& [dx, dy] :
           {std::pair{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}})
        nearAnEdge = nearAnEdge || !same(want, expectedAt(c, cx + dx * kMargin, cy + dy * kMargin));
      if (nearAnEdge) continue;
      ++compared;
      const Frame::Pixel p = got.at(x, y);
      if (std::abs(p.r - want.r) > 6 || std::abs(p.g - want.g) > 6 || std::abs(p.b - want.b) > 6)
        if (wrong++ == 0) firstX = x, firstY = y, firstWant = want;
    }
  EXPECT_GT(compared, got.width * got.height / 4 / 2);
  EXPECT_EQ(wrong, 0) << "of " << compared << ", first at " << firstX << "," << firstY << ": "
                      << got.at(firstX, firstY).r << " " << got.at(firstX, firstY).g << " "
                      << got.at(firstX, firstY).b << " instead of " << firstWant.r << " "
                      << firstWant.g << " " << firstWant.b;
}

std::vector<EdgeCase> edgeCases() {
  struct Place {
    std::string name;
    double x, y, scale;
  };
  // Far out, the middle is put 24.5 of the picture's pixels from the window, so that the window
  // lies inside one of its pixels, well within a quarter, whichever way the picture is turned.
  const auto far = [](double scale) { return 24.5 * scale; };
  const std::vector<Place> places = {
      {"Inside", 400, 300, 1.5},
      {"PastLeft", 20, 300, 1.5},
      {"PastRight", 790, 300, 1.5},
      {"PastTop", 400, 15, 1.5},
      {"PastBottom", 400, 610, 1.5},
      {"PastTheCorner", 790, 610, 1},
      {"Large", 400, 300, 20},
      {"Huge", 400 + far(1e12), 300 + far(1e12), 1e12},
      {"Vast", 400 + far(1e30), 300 + far(1e30), 1e30},
  };
  const std::pair<Pose, std::string> poses[] = {
      {Pose::kUpright, "Upright"},           {Pose::kMirrored, "Mirrored"},
      {Pose::kFlipped, "Flipped"},           {Pose::kHalfTurn, "HalfTurned"},
      {Pose::kQuarterTurn, "QuarterTurned"}, {Pose::kTurned, "Turned"}};
  // Smaller than the game (drawn aside and scaled down), its size, and larger (scaled up, with
  // bars at the sides).
  const std::pair<int, int> windows[] = {{600, 450}, {800, 600}, {1920, 1080}};
  std::vector<EdgeCase> all;
  for (const auto& [pose, poseName] : poses)
    for (const Place& p : places)
      for (const auto& [w, h] : windows)
        all.push_back({pose, poseName + p.name, p.x, p.y, p.scale, w, h});
  // A large picture loaded first, and an upright one drawn past the corner of a full-screen
  // window: once 1.5 million pixels came from elsewhere in its page.
  all.push_back({Pose::kUpright, "UprightPastTheCornerOfAFullScreen", 790, 610, 1, 1920, 1080});
  return all;
}

std::string edgeCaseName(const ::testing::TestParamInfo<EdgeCase>& info) {
  return info.param.place + "_" + std::to_string(info.param.windowWidth) + "x" +
         std::to_string(info.param.windowHeight);
}

INSTANTIATE_TEST_SUITE_P(Software, EdgeShapeTest, ::testing::ValuesIn(edgeCases()), edgeCaseName);

// In the everyday run, a few of these: a picture turned a little and enlarged until each of its
// pixels covers four window pixels or more, where SDL's own triangles once showed texels one off.
INSTANTIATE_TEST_SUITE_P(
    TurnedEnlarged, EdgeShapeTest,
    ::testing::Values(EdgeCase{Pose::kTurned, "TurnedFourTimes", 400, 300, 4, 800, 600},
                      EdgeCase{Pose::kTurned, "TurnedTwentyTimes", 400, 300, 20, 800, 600},
                      EdgeCase{Pose::kTurned, "TurnedFourTimesScaledUp", 400, 300, 4, 1920, 1080}),
    edgeCaseName);

}  // namespace
