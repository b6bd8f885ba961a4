// The frame loop on the system's clock: the generator is seeded with the clock of the frame
// before, and frames, sways and highlights run on unchanged where the counter wraps.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/random.h"
#include "tests/support/case_name.h"
#include "tests/velmir/headless.h"
#include "velmir/globals.h"

namespace velmir::test {
namespace {

// Escape during a game deals a new fly-in in the frame that sees it. The generator was seeded at
// the top of that frame, before its wait, so with the clock the frame before read.
TEST_F(HeadlessTest, EscapeDealsTheFlyInFromTheClockOfTheFrameBefore) {
  int before = 0;
  ClickAt(1, kTwoPlayerButton);
  At(5, [&] {
    ASSERT_EQ(scr, kTwoPlayerGame);
    before = tms;
    session.tapKey(27);
  });
  At(6, [&] {
    ASSERT_EQ(scr, kStartScreen);
    ASSERT_NE(tms, before);
    platform::seedRandom(before);
    for (int i = 1; i <= 14; ++i) {
      const auto ox = static_cast<float>(platform::randomReal(-500, 500));
      const auto oy = static_cast<float>(platform::randomReal(-500, 500));
      // The shifts have decayed once, in this frame's walk over the objects.
      EXPECT_EQ(objs[i]->ox, ox * 0.91f) << "card " << i;
      EXPECT_EQ(objs[i]->oy, oy * 0.91f) << "card " << i;
    }
  });
  RunTo(6);
}

struct StartCase {
  std::string name;
  int start;
};
PRINT_CASE_BY_NAME(StartCase)

class FrameClockTest : public HeadlessTest, public ::testing::WithParamInterface<StartCase> {};

// Frames come a timer period apart, and the emblem and a button's highlight sway smoothly: from
// one frame to the next the turn changes by at most the sway's top speed, and that change itself
// changes only as a cosine's slope does (a sway that turned back at the wrap would show there).
TEST_P(FrameClockTest, FramesAndSwaysRunOnSmoothly) {
  constexpr int kFrames = 200;
  session.setClock(GetParam().start);
  std::vector<int> clocks;
  std::vector<double> emblem, highlight;
  At(2, [this] { session.moveMouse(kTwoPlayerButton.x, kTwoPlayerButton.y); });
  for (int frame = 4; frame <= kFrames; ++frame) {
    At(frame, [&] {
      clocks.push_back(tms);
      emblem.push_back(objs[kEmblem]->rot);
      for (const auto& call : session.drawnCalls()) {
        if (call.image == imgs[0].get() && call.style.blendMode == 4) {
          highlight.push_back(call.style.rotation);
        }
      }
    });
  }
  RunTo(kFrames);
  ASSERT_EQ(highlight.size(), clocks.size()) << "one highlight a frame";
  const double degree = M_PI / 180;
  for (std::size_t i = 1; i < clocks.size(); ++i) {
    SCOPED_TRACE("clock " + std::to_string(clocks[i]));
    EXPECT_EQ(platform::millisecondsBetween(clocks[i - 1], clocks[i]), 16);
    EXPECT_LE(std::abs(emblem[i] - emblem[i - 1]), 2 * 0.1 * degree * 16 + 1e-4);
    EXPECT_LE(std::abs(highlight[i] - highlight[i - 1]), 2 * 0.08 * degree * 16 + 1e-4);
    if (i < 2) continue;
    auto bend = [i](const std::vector<double>& turn) {
      return std::abs(turn[i] - 2 * turn[i - 1] + turn[i - 2]);
    };
    EXPECT_LE(bend(emblem), 2 * std::pow(0.1 * degree * 16, 2) + 1e-4);
    EXPECT_LE(bend(highlight), 2 * std::pow(0.08 * degree * 16, 2) + 1e-4);
  }
  if (GetParam().start > INT_MAX - 10'000) {
    EXPECT_GT(clocks.front(), 0);
    EXPECT_LT(clocks.back(), 0) << "the run crosses the wrap";
  }
}

INSTANTIATE_TEST_SUITE_P(Clock, FrameClockTest,
                         ::testing::Values(StartCase{"ThreeDaysUp", 259'200'000},
                                           StartCase{"AcrossTheWrap", INT_MAX - 1500}),
                         support::caseName);

}  // namespace
}  // namespace velmir::test
