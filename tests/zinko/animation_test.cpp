// The animation tick and how a card draws itself at each flip angle, in a headless session.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/process.h"
#include "tests/support/case_name.h"
#include "tests/zinko/zinko_session.h"
#include "zinko/frame.h"
#include "zinko/globals.h"

namespace zinko_test {
namespace {

struct TickCall {
  int advance;  // ms the clock moves before the call
  int ticked;   // what timerTick reports
};

struct TickCase {
  const char* name;
  bool resetBefore;  // drop the timer after its first call, as a new run would
  std::vector<TickCall> calls;
};

class TimerTickTest : public ZinkoSessionTest, public ::testing::WithParamInterface<TickCase> {};

TEST_P(TimerTickTest, ReportsAtMostOneTickACall) {
  const TickCase& c = GetParam();
  std::vector<int> seen;
  const int status = session.run([&] {
    zinko::timerTick();  // makes the timer
    if (c.resetBefore) {
      session.advanceClock(500);
      zinko::reset();
    }
    for (const TickCall& call : c.calls) {
      session.advanceClock(call.advance);
      seen.push_back(zinko::timerTick());
    }
    platform::endProgram();
  });
  EXPECT_EQ(status, 0);
  std::vector<int> wanted;
  for (const TickCall& call : c.calls) wanted.push_back(call.ticked);
  EXPECT_EQ(seen, wanted);
}

INSTANTIATE_TEST_SUITE_P(
    Clocks, TimerTickTest,
    ::testing::Values(
        TickCase{"OnePeriodIs33Ms", false, {{0, 0}, {32, 0}, {1, 1}, {0, 0}, {33, 1}}},
        TickCase{"MissedTicksAreDropped", false, {{330, 1}, {0, 0}, {0, 0}, {33, 1}}},
        TickCase{"FramePacedCalls", false, {{17, 0}, {16, 1}, {17, 0}, {16, 1}, {17, 0}, {16, 1}}},
        TickCase{"ResetStartsAFreshTimer", true, {{0, 0}, {32, 0}, {1, 1}}}),
    support::caseName);

struct DrawCase {
  const char* name;
  int size;  // cardSize
  int r;
  bool face;  // the face shows rather than the back
};

double widthFactor(int r) {
  return 1.0 - std::sin(r * std::numbers::pi / 180.0);
}

// Width of the opaque part of a picture's middle row (the card's rounded outline leaves a
// transparent margin).
int opaqueWidth(const platform::TImage& image, int frame) {
  const int y = image.frameTop(frame) + image.height() / 2;
  int left = image.width(), right = -1;
  for (int x = 0; x < image.width(); ++x) {
    const auto alpha =
        image.sheet()[((y * image.sheetWidth()) + image.frameLeft(frame) + x) * 4 + 3];
    if (alpha >= 128) {
      left = std::min(left, x);
      right = std::max(right, x);
    }
  }
  return right - left + 1;
}

class CardDrawTest : public ZinkoSessionTest, public ::testing::WithParamInterface<DrawCase> {};

// Card 40 drawn alone at the window's centre: its width follows the flip angle, the face shows
// past 90 degrees, and the scale stays in force afterwards.
TEST_P(CardDrawTest, WidthFaceAndScale) {
  const DrawCase& c = GetParam();
  constexpr int kX = 512, kY = 384;
  Frame frame;
  platform::TCanvas canvas;
  int pictureWidth = 0;
  Script script(session);
  const int status = runAfterStartUp(
      [&] {
        ASSERT_NE(zinko::faceImage, nullptr);
        ASSERT_NE(zinko::backImage, nullptr);
        pictureWidth = opaqueWidth(c.face ? *zinko::faceImage : *zinko::backImage, c.face ? 40 : 0);
        zinko::cardSize = c.size;
        zinko::deck[40].r = zinko::deck[40].rt = c.r;
        zinko::deck[40].dr(kX, kY);
        canvas = platform::currentCanvas();
        frame = session.readCurrentFrame();
      },
      script);
  EXPECT_EQ(status, 0);

  const double s = c.size / 111.0;
  EXPECT_NEAR(canvas.scaleX, s * widthFactor(c.r), 1e-6);
  EXPECT_NEAR(canvas.scaleY, s, 1e-6);

  // The drawn width along the card's middle row.
  int left = kWindowWidth, right = -1;
  for (int x = 0; x < kWindowWidth; ++x) {
    if (!isBlack(frame.at(x, kY))) {
      left = std::min(left, x);
      right = std::max(right, x);
    }
  }
  const double width = pictureWidth * s * widthFactor(c.r);
  if (width < 0.5) {
    EXPECT_EQ(right, -1) << "an edge-on card shows nothing";
    return;
  }
  ASSERT_NE(right, -1) << "nothing drawn";
  EXPECT_NEAR(right - left + 1, width, 3.0);
  EXPECT_NEAR((left + right + 1) / 2.0, kX, 2.0) << "centred on its position";

  // Near the top edge the face is light paper and the back dark blue.
  const Frame::Pixel probe = frame.at(kX, kY - c.size * 4 / 10);
  if (c.face) {
    EXPECT_GT(std::min({probe.r, probe.g, probe.b}), 200) << "the face should show";
  } else {
    EXPECT_GT(probe.b - probe.r, 60) << "the back should show";
  }
}

INSTANTIATE_TEST_SUITE_P(Angles, CardDrawTest,
                         ::testing::Values(DrawCase{"ClosedFullWidth", 120, 0, false},
                                           DrawCase{"OpeningBack", 120, 45, false},
                                           DrawCase{"NarrowBack", 120, 81, false},
                                           DrawCase{"EdgeOn", 120, 90, false},
                                           DrawCase{"FaceSliver", 120, 99, true},
                                           DrawCase{"OpeningFace", 120, 135, true},
                                           DrawCase{"OpenFullWidth", 120, 180, true},
                                           DrawCase{"OpenAtGridSize", 80, 180, true},
                                           DrawCase{"ClosedAtGridSize", 80, 0, false}),
                         support::caseName);

TEST_F(ZinkoSessionTest, CardWithoutPicturesDrawsNothing) {
  std::filesystem::remove("d.png");
  Frame frame;
  Script script(session);
  const int status = runAfterStartUp(
      [&] {
        EXPECT_EQ(zinko::backImage, nullptr);
        zinko::cardSize = 120;
        for (int r : {0, 180}) {
          zinko::deck[0].r = zinko::deck[0].rt = r;
          zinko::deck[0].dr(512, 384);
        }
        frame = session.readCurrentFrame();
      },
      script);
  EXPECT_EQ(status, 0);
  for (int x = 440; x < 590; x += 3) {
    ASSERT_TRUE(isBlack(frame.at(x, 384))) << "x " << x;
  }
}

}  // namespace
}  // namespace zinko_test
