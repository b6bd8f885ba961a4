// Timers and frame pacing on the session's manual clock.
#include "platform/clock.h"

#include <vector>

#include "headless_fixture.h"

namespace {

using namespace platform;
using platform_test::HeadlessTest;

class Timing : public HeadlessTest {};

TEST(TimerPeriod, IsAThousandDividedByTheRateTruncated) {
  EXPECT_EQ(TTimer(60).period(), 16);
  EXPECT_EQ(TTimer(30).period(), 33);
  EXPECT_EQ(TTimer(1000).period(), 1);
}

TEST_F(Timing, WaitTakesAllWaitingTicksWithoutMakingThemUp) {
  const int start = millisecondClock();
  TTimer timer(60);
  EXPECT_EQ(timer.Ticks(), 0);
  timer.Wait();
  EXPECT_EQ(millisecondClock() - start, 16);
  EXPECT_EQ(timer.Ticks(), 1);
  session_->advanceClock(50);  // now at 66: ticks 2, 3 and 4 have come
  EXPECT_EQ(timer.Ticks(), 4);
  timer.Wait();  // returns at once and takes them all
  EXPECT_EQ(millisecondClock() - start, 66);
  timer.Wait();  // the next wait lasts until tick 5
  EXPECT_EQ(millisecondClock() - start, 80);
  EXPECT_EQ(timer.Ticks(), 5);
}

TEST_F(Timing, SleepMovesTheManualClock) {
  const int start = millisecondClock();
  platform::sleep(100);
  platform::sleep(-5);
  EXPECT_EQ(millisecondClock() - start, 100);
}

std::vector<int> flipSteps(int sync, int frames, int lateFrame = -1, int lateBy = 0) {
  std::vector<int> steps;
  int previous = millisecondClock();
  for (int i = 0; i < frames; ++i) {
    if (i == lateFrame) platform::sleep(lateBy);
    flipFrame(sync);
    steps.push_back(millisecondClock() - previous);
    previous = millisecondClock();
  }
  return steps;
}

TEST_F(Timing, SoftwarePacingShowsSixtyFramesASecond) {
  const int start = millisecondClock();
  flipFrame(-1);  // the first frame shows at once and starts the pace
  EXPECT_EQ(millisecondClock(), start);
  auto steps = flipSteps(-1, 60);
  EXPECT_EQ(millisecondClock() - start, 1000);
  EXPECT_EQ(std::vector<int>(steps.begin(), steps.begin() + 6),
            (std::vector<int>{16, 17, 17, 16, 17, 17}));
}

TEST_F(Timing, ALateFrameDoesNotCatchUp) {
  flipFrame(-1);  // starts the pace
  // Frame 2 is due 17 ms later; the program takes 40: it shows at once and the pace restarts.
  auto steps = flipSteps(-1, 4, 0, 40);
  EXPECT_EQ(steps, (std::vector<int>{40, 16, 17, 17}));
}

TEST_F(Timing, VerticalBlankFlipsAndFrameHookCounting) {
  std::vector<int> seen;
  session_->setFrameHook([&](int frame) { seen.push_back(frame); });
  const int start = millisecondClock();
  flipFrame(1);
  flipFrame(1);
  EXPECT_EQ(millisecondClock(), start);  // the headless display has no blank to wait for
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
  EXPECT_EQ(session_->framesShown(), 2);
}

TEST_F(Timing, GrabbedFrameIsTheOneShown) {
  selectColour(0, 200, 0);
  drawRectangle(0, 0, 10, 10);
  flipFrame(1);
  clearFrame();
  const auto& shown = session_->grabFrame();
  expectPixel(shown, 5, 5, {0, 200, 0});
  expectPixel(frame(), 5, 5, {0, 0, 0});  // the next frame, cleared
  EXPECT_TRUE(shown.savePng(std::string(TEST_OUTPUT_DIR) + "/grabbed.png"));
}

}  // namespace
