// Polled input fed with real SDL events through the headless session.
#include "platform/input.h"

#include "headless_fixture.h"
#include "platform/clock.h"

namespace {

using namespace platform;
using platform_test::HeadlessTest;

class Input : public HeadlessTest {};

TEST_F(Input, KeyHitsCountPressesSinceThePreviousQuery) {
  EXPECT_EQ(keyHits(kKeyEscape), 0);
  session_->tapKey(kKeyEscape);
  session_->tapKey(kKeyEscape);
  session_->tapKey('A');
  EXPECT_EQ(keyHits(kKeyEscape), 2);
  EXPECT_EQ(keyHits(kKeyEscape), 0);  // the query cleared it
  EXPECT_EQ(keyHits('A'), 1);
}

TEST_F(Input, AHeldPressCountsOnceAndRepeatCountsNothing) {
  session_->pressKey(kKeyEscape);
  session_->pressKey(kKeyEscape, true);
  session_->pressKey(kKeyEscape, true);
  session_->pressKey(kKeyEscape);  // a second press while held is the same press
  EXPECT_EQ(keyHits(kKeyEscape), 1);
  EXPECT_TRUE(keyHeld(kKeyEscape));
  session_->releaseKey(kKeyEscape);
  EXPECT_FALSE(keyHeld(kKeyEscape));
  session_->pressKey(kKeyEscape);  // released, then pressed again: a new hit
  EXPECT_EQ(keyHits(kKeyEscape), 1);
}

TEST_F(Input, MouseButtonsCountAndHoldSeparately) {
  session_->pressMouse(1);
  EXPECT_TRUE(mouseButtonHeld(1));
  EXPECT_FALSE(mouseButtonHeld(2));
  EXPECT_EQ(mouseHits(1), 1);
  EXPECT_EQ(mouseHits(1), 0);
  EXPECT_TRUE(mouseButtonHeld(1));  // still held, not counted again
  session_->releaseMouse(1);
  session_->pressMouse(2);
  session_->releaseMouse(2);
  EXPECT_FALSE(mouseButtonHeld(1));
  EXPECT_EQ(mouseHits(1), 0);
  EXPECT_EQ(mouseHits(2), 1);
}

TEST_F(Input, PointerIsAtTheOriginUntilItFirstMoves) {
  session_->pressMouse(1);
  EXPECT_EQ(mouseX(), 0);
  EXPECT_EQ(mouseY(), 0);
  session_->moveMouse(30, 45);
  EXPECT_EQ(mouseX(), 30);
  EXPECT_EQ(mouseY(), 45);
}

TEST_F(Input, ActivationChangesForgetCountsAndHeldMarks) {
  for (bool lose : {true, false}) {
    SCOPED_TRACE(lose ? "focus lost" : "focus gained");
    session_->pressMouse(1);
    session_->pressKey(kKeyEscape);
    lose ? session_->loseFocus() : session_->gainFocus();
    EXPECT_EQ(mouseHits(1), 0);
    EXPECT_EQ(keyHits(kKeyEscape), 0);
    EXPECT_FALSE(mouseButtonHeld(1));
    EXPECT_FALSE(keyHeld(kKeyEscape));
    session_->releaseMouse(1);
    session_->releaseKey(kKeyEscape);
    // A press after the change counts again.
    session_->pressMouse(1);
    EXPECT_EQ(mouseHits(1), 1);
    session_->releaseMouse(1);
  }
}

TEST_F(Input, CloseRequestOnlyRaisesAFlagClearedByItsQuery) {
  EXPECT_FALSE(closeRequested());
  session_->requestClose();
  EXPECT_TRUE(closeRequested());
  EXPECT_FALSE(closeRequested());
}

TEST_F(Input, PressesMadeWhileSleepingCountAtTheNextQuery) {
  session_->clickMouse(5, 6);
  platform::sleep(100);
  EXPECT_EQ(mouseHits(1), 1);
  EXPECT_EQ(mouseX(), 5);
}

}  // namespace
