// Every renderer SDL offers draws what OpenGL draws: blend modes, and pictures turned and scaled
// until they reach out of the window or far past it (which must reach no renderer whole).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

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

}  // namespace
