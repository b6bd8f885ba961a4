// A still game screen costs nothing: once nothing glides and the pointer rests, frames that draw
// exactly what is on screen are not drawn again, and a one-pixel move of the pointer is.
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/velmir/headless.h"
#include "velmir/globals.h"

namespace velmir::test {
namespace {

TEST_F(HeadlessTest, StillGameScreenIsNotDrawnAgainButAPointerStepIs) {
  int drawn = 0;
  ClickAt(1, kTwoPlayerButton);
  At(3, [this] { session.moveMouse(600, 300); });
  // The fly-in's shifts have died away within a few seconds.
  At(300, [&] {
    ASSERT_EQ(scr, kTwoPlayerGame);
    drawn = session.framesDrawn();
  });
  At(330, [&] {
    EXPECT_EQ(session.framesDrawn(), drawn) << "30 still frames";
    session.moveMouse(601, 300);
  });
  At(331, [&] { EXPECT_EQ(session.framesDrawn(), drawn + 1) << "the pointer one pixel on"; });
  At(340, [&] { EXPECT_EQ(session.framesDrawn(), drawn + 1) << "still again"; });
  RunTo(340);
}

// The frame's queries (Escape, close, the button, the pointer, the focus) read the window's
// messages once between them.
TEST_F(HeadlessTest, AFrameReadsTheWindowsMessagesOnce) {
  std::uint64_t reads = 0;
  ClickAt(1, kTwoPlayerButton);
  At(300, [&] { reads = session.messageReads(); });
  At(330, [&] { EXPECT_EQ(session.messageReads() - reads, 30u) << "30 frames of a game"; });
  RunTo(330);
}

TEST_F(HeadlessTest, SwayingStartScreenIsDrawnEveryFrame) {
  int drawn = 0;
  At(300, [&] { drawn = session.framesDrawn(); });
  At(330, [&] { EXPECT_EQ(session.framesDrawn(), drawn + 30) << "the emblem sways"; });
  RunTo(330);
}

}  // namespace
}  // namespace velmir::test
