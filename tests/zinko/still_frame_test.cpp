// A still screen costs nothing: the menu and a Zinko-Memory grid at rest are not drawn again,
// while every step of a turning card is.
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/zinko/zinko_session.h"
#include "zinko/globals.h"

namespace zinko_test {
namespace {

TEST_F(ZinkoSessionTest, StillScreensAreNotDrawnAgainButEveryCardStepIs) {
  // These carry values from one step to a later one, so the steps capture them by reference.
  int drawn = 0, steps = 0, lastAngle = 0;
  Script script(session);
  // The first frames let the opening draws pass before the count is taken; after that, 30 more
  // frames must leave it unchanged.
  script.frames(5)
      .check([&] { drawn = session.framesDrawn(); })
      .frames(30)
      .check([&] { EXPECT_EQ(session.framesDrawn(), drawn) << "a still menu"; })
      .click(kMemoryZone)
      .waitForScreen(Screen::kMemory)
      .waitFor([] { return zinko::ready == zinko::kAccepting; }, "the grid at rest")
      .frames(2)
      .check([&] { drawn = session.framesDrawn(); })
      .frames(30)
      .check([&] { EXPECT_EQ(session.framesDrawn(), drawn) << "a grid at rest"; })
      .click(cellCentre(4, 4))
      .check([&] {
        // The draw count and the starting angle are taken in the same step, so both counts below
        // begin at the same frame.
        drawn = session.framesDrawn();
        lastAngle = zinko::deck[zinko::pick1].r;
      })
      .then(
          [&] {
            const int angle = zinko::deck[zinko::pick1].r;
            // Adds 1 only when the angle differs from the previous frame's, so a frame without
            // movement is not counted.
            steps += angle != lastAngle;
            lastAngle = angle;
            return angle == 180 ? Script::kNext : Script::kAgain;
          },
          "the card turning over")
      .check([&] {
        EXPECT_EQ(steps, 20);
        // A difference above 20 would mean a frame drawn without a step, and one below 20 a step
        // that was not drawn.
        EXPECT_EQ(session.framesDrawn() - drawn, steps) << "each step drawn, nothing else";
      })
      .escape()
      .waitForScreen(Screen::kMenu)
      .escape();
  EXPECT_EQ(runProgram(script), 0);
}

// A frame's poll and its focus read the window's messages once between them.
TEST_F(ZinkoSessionTest, AFrameReadsTheWindowsMessagesOnce) {
  std::uint64_t reads = 0;
  Script script(session);
  script.frames(5)
      .check([&] { reads = session.messageReads(); })
      .frames(30)
      .check([&] { EXPECT_EQ(session.messageReads() - reads, 30u) << "30 menu frames"; })
      .click(kMemoryZone)
      .waitForScreen(Screen::kMemory)
      .check([&] { reads = session.messageReads(); })
      .frames(30)
      .check([&] { EXPECT_EQ(session.messageReads() - reads, 30u) << "30 Zinko-Memory frames"; })
      .escape()
      .waitForScreen(Screen::kMenu)
      .escape();
  EXPECT_EQ(runProgram(script), 0);
}

}  // namespace
}  // namespace zinko_test
