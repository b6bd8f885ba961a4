// The game on the system's clock: where the clock stands at start-up decides the deals, and
// pacing, card turns and the running points go on unchanged where the counter wraps.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "tests/support/case_name.h"
#include "tests/zinko/zinko_session.h"
#include "zinko/globals.h"
#include "zinko/speed.h"

namespace zinko_test {
namespace {

struct Deals {
  std::array<int, 6> speed{};  // top pair and offer of the first Zinko-Speed round
  std::vector<int> memory;     // the first Zinko-Memory grid, column by column
  bool operator==(const Deals&) const = default;
};

class ClockStartTest : public ZinkoSessionTest {
 protected:
  // Starts the whole program with the clock at `start`, opens each mode once and leaves.
  Deals dealsFrom(int start) {
    zinko::reset();
    session.setClock(start);
    Deals deals;
    Script script(session);
    script.click(kSpeedZone)
        .waitForScreen(Screen::kSpeed)
        .check([&deals] {
          deals.speed = {zinko::topA,     zinko::topB,     zinko::offer[0],
                         zinko::offer[1], zinko::offer[2], zinko::offer[3]};
        })
        .escape()
        .waitForScreen(Screen::kMenu)
        .click(kMemoryZone)
        .waitForScreen(Screen::kMemory)
        .check([&deals] {
          for (const auto& column : zinko::grid)
            deals.memory.insert(deals.memory.end(), std::begin(column), std::end(column));
        })
        .escape()
        .waitForScreen(Screen::kMenu)
        .escape();
    EXPECT_EQ(runProgram(script), 0);
    return deals;
  }
};

TEST_F(ClockStartTest, DifferentStartsDealDifferentGamesAndTheSameStartTheSame) {
  const int starts[] = {platform::testing::kDefaultClockStart,
                        platform::testing::kDefaultClockStart + 1, INT_MIN + 5};
  std::vector<Deals> seen;
  for (int start : starts) seen.push_back(dealsFrom(start));
  for (std::size_t i = 0; i < seen.size(); ++i) {
    for (std::size_t j = i + 1; j < seen.size(); ++j) {
      EXPECT_NE(seen[i].speed, seen[j].speed) << "starts " << starts[i] << " and " << starts[j];
      EXPECT_NE(seen[i].memory, seen[j].memory) << "starts " << starts[i] << " and " << starts[j];
    }
  }
  EXPECT_EQ(dealsFrom(starts[0]), seen[0]) << "the same start deals the same";
}

struct StartCase {
  std::string name;
  int start;
};

class PaceAcrossTheWrapTest : public ZinkoSessionTest,
                              public ::testing::WithParamInterface<StartCase> {};

// The top cards of a round open in 20 ticks of the 30 Hz timer (660 to 693 ms) while frames
// come 16, 17, 17 ms apart, 60 to the second, wherever the counter stands.
TEST_P(PaceAcrossTheWrapTest, RoundCardsOpenInTwentyTicksAtSixtyFramesASecond) {
  session.setClock(GetParam().start);
  std::vector<int> steps;
  int previous = 0, opened = 0;
  Script script(session);
  script.check([&] { previous = session.clockNow(); })
      .then(
          [&] {
            steps.push_back(platform::millisecondsBetween(previous, session.clockNow()));
            previous = session.clockNow();
            if (zinko::deck[zinko::topA].r == 180 && opened == 0) {
              opened = 0;
              for (int step : steps) opened += step;
            }
            return steps.size() < 61 ? Script::kAgain : Script::kNext;
          },
          "counting frames")
      .escape();
  EXPECT_EQ(runAfterStartUp(zinko::runSpeed, script), 0);
  ASSERT_EQ(steps.size(), 61u);
  int second = 0;
  for (std::size_t i = 1; i <= 60; ++i) {
    EXPECT_TRUE(steps[i] == 16 || steps[i] == 17) << "frame " << i << " took " << steps[i];
    second += steps[i];
  }
  EXPECT_EQ(second, 1000) << "60 frames a second";
  EXPECT_GE(opened, 660);
  EXPECT_LE(opened, 700);
}

INSTANTIATE_TEST_SUITE_P(Clock, PaceAcrossTheWrapTest,
                         ::testing::Values(StartCase{"ThreeDaysUp", 259'200'000},
                                           StartCase{"AcrossTheWrap", INT_MAX - 300}),
                         support::caseName);

}  // namespace
}  // namespace zinko_test
