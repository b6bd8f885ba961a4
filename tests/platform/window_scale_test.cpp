// A window smaller than the game shows the frame smoothed down, on every renderer: a line one
// pixel high still shows, the picture keeps its brightness, and a frame whose drawing targets
// were lost on the way is drawn again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/testing/session.h"

namespace {

using namespace platform;
using platform::testing::Frame;
using platform::testing::HeadlessSession;

constexpr int kWidth = 96, kHeight = 64;  // the game's own size
constexpr int kLineEvery = 4;             // white lines one pixel high at rows 1, 5, 9...

// Lines `first`, `first + 1`... of the pattern, on black when `clear`.
void drawLines(int first, int count, bool clear = true) {
  if (clear) clearFrame();
  selectBlendMode(kSolid);
  selectColour(255, 255, 255);
  for (int n = first; n < first + count; ++n) drawRectangle(0, 1 + kLineEvery * n, kWidth, 1);
}
constexpr int kLines = kHeight / kLineEvery;

// Opens the game's window on the renderer named.
void openOn(const std::string& driver) {
  ::setenv("SDL_RENDER_DRIVER", driver.c_str(), 1);
  openGraphicsWindow(kWidth, kHeight, 0, 60, 0);
  ::unsetenv("SDL_RENDER_DRIVER");
  EXPECT_EQ(platform::testing::rendererName(), driver);
}

// How bright each row of the window is, 0 to 1, over its middle half (inside the picture
// whatever the bars).
std::vector<double> rowBrightness(const Frame& window) {
  std::vector<double> rows(window.height);
  for (int y = 0; y < window.height; ++y) {
    double sum = 0;
    for (int x = window.width / 4; x < 3 * window.width / 4; ++x) sum += window.at(x, y).r;
    rows[y] = sum / (window.width / 2) / 255;
  }
  return rows;
}

struct ScaleCase {
  std::string driver;
  int windowWidth, windowHeight;  // the height sets the scale: the bars are at the sides
};

[[maybe_unused]] void PrintTo(const ScaleCase& c, std::ostream* os) {
  *os << c.driver << " at " << c.windowWidth << "x" << c.windowHeight;
}

class WindowScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(WindowScaleTest, EveryLineShowsAndBrightnessIsKept) {
  const ScaleCase& c = GetParam();
  HeadlessSession session;
  openOn(c.driver);
  session.setWindowSize(c.windowWidth, c.windowHeight);
  drawLines(0, kLines);
  flipFrame(0);
  const Frame& window = session.grabWindow();
  ASSERT_EQ(window.width, c.windowWidth);
  ASSERT_EQ(window.height, c.windowHeight);
  const double scale = static_cast<double>(c.windowHeight) / kHeight;
  const std::vector<double> rows = rowBrightness(window);
  // A quarter of the rows are white: so is a quarter of the picture, smoothed or not.
  double mean = 0;
  for (double row : rows) mean += row;
  mean /= rows.size();
  EXPECT_NEAR(mean, 1.0 / kLineEvery, 0.05);
  // Each line falls on one or two rows of the window; smoothing leaves it at least about half
  // the strength an exact average of its area gives.
  for (int n = 0; n < kLines; ++n) {
    const int y = 1 + kLineEvery * n;
    const int first = static_cast<int>(y * scale);
    const int last = std::min(c.windowHeight - 1, static_cast<int>((y + 1) * scale));
    const double brightest = *std::max_element(rows.begin() + first, rows.begin() + last + 1);
    EXPECT_GT(brightest, 0.35 * scale)
        << "the line at row " << y << ", in window rows " << first << " to " << last;
  }
}

std::vector<ScaleCase> scaleCases() {
  std::vector<ScaleCase> all;
  for (const std::string& driver : platform::testing::renderDrivers())
    for (auto [width, height] : {std::pair{72, 48}, {40, 26}})
      all.push_back({driver, width, height});
  return all;
}

INSTANTIATE_TEST_SUITE_P(Renderers, WindowScaleTest, ::testing::ValuesIn(scaleCases()),
                         [](const auto& info) {
                           return info.param.driver + "_" + std::to_string(info.param.windowWidth) +
                                  "x" + std::to_string(info.param.windowHeight);
                         });

// Drawing targets lost while a frame is drawn into one: what reached it before is gone, so the
// frame shown may be unfinished and the next is drawn in full, even when it is unchanged.
class TargetLossTest : public ::testing::TestWithParam<bool> {};

TEST_P(TargetLossTest, NextFrameIsDrawnWhole) {
  const bool device = GetParam();
  HeadlessSession session;
  openGraphicsWindow(kWidth, kHeight, 0, 60, 0);
  session.setWindowSize(72, 48);
  // The first frames show the new window at its new size; the next unchanged one is skipped.
  for (int frame = 0; frame < 2; ++frame) {
    drawLines(0, kLines);
    flipFrame(0);
  }
  const Frame want = session.grabWindow();
  const int drawn = session.framesDrawn();
  drawLines(0, kLines);
  flipFrame(0);
  ASSERT_EQ(session.framesDrawn(), drawn) << "an unchanged frame is not drawn at this size either";

  drawLines(0, kLines / 2);
  session.readCurrentFrame();  // the first half reaches the renderer
  session.loseRenderTargets(device);
  pumpMessages();
  drawLines(kLines / 2, kLines - kLines / 2, false);
  flipFrame(0);
  drawLines(0, kLines);
  flipFrame(0);
  EXPECT_EQ(session.framesDrawn(), drawn + 2);
  const Frame& got = session.grabWindow();
  ASSERT_EQ(got.rgba.size(), want.rgba.size());
  int differing = 0;
  for (std::size_t i = 0; i < got.rgba.size(); ++i)
    differing += std::abs(got.rgba[i] - want.rgba[i]) > 2;
  EXPECT_EQ(differing, 0) << "the frame after the loss shows the whole picture";
}

INSTANTIATE_TEST_SUITE_P(Renderer, TargetLossTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Device" : "Targets"; });

}  // namespace
