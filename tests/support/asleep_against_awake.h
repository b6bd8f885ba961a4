#pragma once
// Sleeping when still must change nothing a player sees: the same input, played awake and then
// sleeping, shows the same picture after every frame and keeps the same clock, and only the
// sleeping run sleeps. Each game's test adds the state its runs leave, and how much the
// sleeping run must have slept.
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "tests/support/shown_pictures.h"

namespace support {

// What every run leaves for the comparison.
struct StillRun {
  std::vector<std::size_t> shown;  // the picture on screen after each frame, by hash
  int clock = 0;
  int slept = 0;
};

// Over a headless fixture with a `session`: plays a test's input twice.
template <typename Base>
class AsleepAgainstAwake : public Base {
 protected:
  // `play` plays the whole input once and gives what the run left; it runs awake, then, with
  // the fixture set up afresh on a restarted session, sleeping when still.
  // The sleeping run sleeps frame by frame, or as a player's run does, in the window system's
  // wait, woken on time or `lateWakeMicros` late.
  template <typename Play>
  auto awakeThenAsleep(Play play, std::optional<int> inTheWaitWokenLate = std::nullopt) {
    this->session.setSleepWhenStill(false);
    auto awake = play();
    this->TearDown();
    this->session.restart();
    this->SetUp();
    if (inTheWaitWokenLate) {
      this->session.setSleepInTheWait(*inTheWaitWokenLate);
    } else {
      this->session.setSleepWhenStill(true);
    }
    auto asleep = play();
    return std::pair{std::move(awake), std::move(asleep)};
  }

  // What the run that just ended left for the shared checks.
  StillRun stillRun(const ShownPictures& pictures) const {
    return {pictures.hashes(), this->session.clockNow(), this->session.framesSlept()};
  }
};

// The checks every game makes of its two runs.
inline void expectSameAsAwake(const StillRun& awake, const StillRun& asleep) {
  EXPECT_EQ(awake.slept, 0) << "frames slept by the awake run";
  EXPECT_EQ(asleep.clock, awake.clock);
  // After every frame, the same picture on screen.
  EXPECT_TRUE(sameFrameByFrame(asleep.shown, awake.shown));
}

}  // namespace support
