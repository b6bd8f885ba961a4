// Timers and frame pacing on the session's manual clock.
#include "platform/clock.h"

#include <time.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "headless_fixture.h"
#include "tests/support/case_name.h"

namespace {

using namespace platform;
using platform_test::HeadlessTest;

// Every timing test runs at an ordinary clock value and across the counter's wrap, where the
// millisecond counter goes from 2^31 - 1 to -2^31 within the test.
struct ClockStart {
  std::string name;
  int reading;
};

class Timing : public HeadlessTest, public ::testing::WithParamInterface<ClockStart> {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    session_->setClock(GetParam().reading);
  }
  static int since(int start) { return millisecondsBetween(start, millisecondClock()); }
};

INSTANTIATE_TEST_SUITE_P(Clock, Timing,
                         ::testing::Values(ClockStart{"ThreeDaysUp", 259'200'000},
                                           ClockStart{"AcrossTheWrap", INT_MAX - 30},
                                           ClockStart{"AcrossZero", -30}),
                         support::caseName);

// Read between two readings of the monotonic counter: no later than the second, however long the
// machine kept the test from running in between.
TEST(SystemClock, IsTheMonotonicCounterSinceBootInMilliseconds) {
  auto monotonic = [] {
    timespec now{};
    EXPECT_EQ(clock_gettime(CLOCK_MONOTONIC, &now), 0);
    const auto millis = static_cast<std::uint64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
    return static_cast<int>(static_cast<std::uint32_t>(millis));
  };
  const int before = monotonic();
  const int got = millisecondClock();
  const int after = monotonic();
  EXPECT_GE(millisecondsBetween(before, got), 0) << "expected from " << before << " to " << after;
  EXPECT_GE(millisecondsBetween(got, after), 0) << "expected from " << before << " to " << after;
}

struct BetweenCase {
  int earlier, later, want;
};

TEST(ClockDifference, IsRightAcrossTheWrap) {
  for (const BetweenCase& c :
       {BetweenCase{0, 16, 16}, BetweenCase{-10, 5, 15}, BetweenCase{INT_MAX - 5, INT_MIN + 10, 16},
        BetweenCase{INT_MAX, INT_MIN, 1}, BetweenCase{INT_MIN, INT_MAX, -1},
        BetweenCase{100, 40, -60}}) {
    EXPECT_EQ(millisecondsBetween(c.earlier, c.later), c.want) << c.earlier << " to " << c.later;
  }
}

// A sum of a reading and a time lands where the counter will read, and a difference taken back
// from it gives the time again.
TEST(ClockSum, IsRightAcrossTheWrap) {
  for (const BetweenCase& c :
       {BetweenCase{0, 16, 16}, BetweenCase{INT_MAX - 100, INT_MIN, 101},
        BetweenCase{INT_MAX - 5, INT_MIN + 10, 16}, BetweenCase{INT_MAX, INT_MIN, 1},
        BetweenCase{INT_MIN, INT_MAX, -1}, BetweenCase{-10, 5, 15}, BetweenCase{100, 40, -60}}) {
    EXPECT_EQ(millisecondsAfter(c.earlier, c.want), c.later) << c.earlier << " + " << c.want;
    EXPECT_EQ(millisecondsBetween(c.earlier, millisecondsAfter(c.earlier, c.want)), c.want);
  }
}

TEST(ClockFollower, GoesOnUnbrokenAcrossTheWrap) {
  TClockFollower follower;
  EXPECT_EQ(follower.follow(INT_MAX - 10), INT_MAX - 10LL);
  EXPECT_EQ(follower.follow(INT_MAX), INT_MAX + 0LL);
  EXPECT_EQ(follower.follow(INT_MIN + 5), INT_MAX + 6LL);
  EXPECT_EQ(follower.follow(INT_MIN + 21), INT_MAX + 22LL);
}

TEST(TimerPeriod, IsAThousandDividedByTheRateTruncated) {
  EXPECT_EQ(TTimer(60).period(), 16);
  EXPECT_EQ(TTimer(30).period(), 33);
  EXPECT_EQ(TTimer(1000).period(), 1);
}

TEST_P(Timing, WaitTakesAllWaitingTicksWithoutMakingThemUp) {
  const int start = millisecondClock();
  EXPECT_EQ(start, GetParam().reading);
  TTimer timer(60);
  EXPECT_EQ(timer.Ticks(), 0);
  timer.Wait();
  EXPECT_EQ(since(start), 16);
  EXPECT_EQ(timer.Ticks(), 1);
  session_->advanceClock(50);  // now at 66: ticks 2, 3 and 4 have come
  EXPECT_EQ(timer.Ticks(), 4);
  timer.Wait();  // returns at once and takes them all
  EXPECT_EQ(since(start), 66);
  timer.Wait();  // the next wait lasts until tick 5
  EXPECT_EQ(since(start), 80);
  EXPECT_EQ(timer.Ticks(), 5);
}

TEST_P(Timing, ThirtyHertzTicksComeEvery33Milliseconds) {
  const int start = millisecondClock();
  TTimer timer(30);
  std::vector<int> ticks;
  for (int i = 0; i < 4; ++i) {
    session_->advanceClock(20);
    ticks.push_back(timer.Ticks());
  }
  EXPECT_EQ(ticks, (std::vector<int>{0, 1, 1, 2}));
  EXPECT_EQ(since(start), 80);
}

TEST_P(Timing, SleepMovesTheManualClock) {
  const int start = millisecondClock();
  platform::sleep(100);
  platform::sleep(-5);
  EXPECT_EQ(since(start), 100);
}

std::vector<int> flipSteps(int sync, int frames, int lateFrame = -1, int lateBy = 0) {
  std::vector<int> steps;
  int previous = millisecondClock();
  for (int i = 0; i < frames; ++i) {
    if (i == lateFrame) platform::sleep(lateBy);
    flipFrame(sync);
    steps.push_back(millisecondsBetween(previous, millisecondClock()));
    previous = millisecondClock();
  }
  return steps;
}

TEST_P(Timing, SoftwarePacingShowsSixtyFramesASecond) {
  const int start = millisecondClock();
  flipFrame(-1);  // the first frame shows at once and starts the pace
  EXPECT_EQ(millisecondClock(), start);
  auto steps = flipSteps(-1, 60);
  EXPECT_EQ(since(start), 1000);
  EXPECT_EQ(std::vector<int>(steps.begin(), steps.begin() + 6),
            (std::vector<int>{16, 17, 17, 16, 17, 17}));
}

TEST_P(Timing, ALateFrameDoesNotCatchUp) {
  flipFrame(-1);  // starts the pace
  // Frame 2 is due 17 ms later; the program takes 40: it shows at once and the pace restarts.
  auto steps = flipSteps(-1, 4, 0, 40);
  EXPECT_EQ(steps, (std::vector<int>{40, 16, 17, 17}));
}

TEST_F(HeadlessTest, VerticalBlankFlipsAndFrameHookCounting) {
  std::vector<int> seen;
  session_->setFrameHook([&](int frame) { seen.push_back(frame); });
  const int start = millisecondClock();
  flipFrame(1);
  flipFrame(1);
  EXPECT_EQ(millisecondClock(), start);  // the headless display has no blank to wait for
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
  EXPECT_EQ(session_->framesShown(), 2);
}

TEST_F(HeadlessTest, GrabbedFrameIsTheOneShown) {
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
