// Play without a pointer: focus keys from the keyboard and a pad, Enter at the focus as the left
// button, the mouse taking over, and help over the screen with the game's clock held.
#include "platform/focus.h"

#include <functional>
#include <string>
#include <vector>

#include "headless_fixture.h"
#include "platform/clock.h"
#include "platform/help.h"
#include "platform/input.h"

namespace {

using namespace platform;
using platform::testing::HeadlessSession;
using platform_test::HeadlessTest;
using PadButton = HeadlessSession::PadButton;

class Focus : public HeadlessTest {};

TEST_F(Focus, TheFirstKeyShowsTheFocusAndMovesNothing) {
  EXPECT_FALSE(focusShown());
  session_->tapKey(kKeyRight);
  EXPECT_TRUE(focusShown());
  EXPECT_TRUE(takeFocusMoves().empty());
  session_->tapKey(kKeyRight);
  session_->tapKey(kKeyUp);
  session_->tapKey(kKeyLeft);
  session_->tapKey(kKeyDown);
  EXPECT_EQ(takeFocusMoves(), (std::vector<FocusMove>{FocusMove::kRight, FocusMove::kUp,
                                                      FocusMove::kLeft, FocusMove::kDown}));
  EXPECT_TRUE(takeFocusMoves().empty()) << "taking them clears them";
}

TEST_F(Focus, AHeldArrowWalksOnAtTheKeyRepeatRate) {
  session_->pressKey(kKeyLeft, true);  // a repeat while hidden shows nothing
  EXPECT_FALSE(focusShown());
  session_->releaseKey(kKeyLeft);
  session_->tapKey(kKeyLeft);
  session_->pressKey(kKeyLeft);
  session_->pressKey(kKeyLeft, true);
  session_->pressKey(kKeyLeft, true);
  EXPECT_EQ(takeFocusMoves().size(), 3u);
  EXPECT_EQ(keyHits(kKeyLeft), 2) << "repeats are no key hits";
}

TEST_F(Focus, ThePointerReadsAtTheFocusUntilTheMouseMoves) {
  session_->moveMouse(10, 20);
  setFocusPoint(50, 40);
  EXPECT_EQ(mouseX(), 10) << "a hidden focus leaves the pointer alone";
  session_->tapKey(kKeyDown);
  EXPECT_EQ(mouseX(), 50);
  EXPECT_EQ(mouseY(), 40);
  hideFocus();          // a new screen: the pointer stays where the focus left it
  setFocusPoint(5, 6);  // while the new screen names its first place
  EXPECT_FALSE(focusShown());
  EXPECT_EQ(mouseX(), 50);
  EXPECT_EQ(mouseY(), 40);
  session_->tapKey(kKeyUp);
  EXPECT_EQ(mouseX(), 5) << "shown again, on the new screen's place";
  session_->moveMouse(12, 22);
  EXPECT_FALSE(focusShown());
  EXPECT_EQ(mouseX(), 12);
  EXPECT_EQ(mouseY(), 22);
}

TEST_F(Focus, TheMouseHidesTheFocusAndTheNextKeyOnlyShowsItAgain) {
  struct Case {
    const char* name;
    void (HeadlessSession::*act)(int);
  };
  for (const Case& c : {Case{"a press", &HeadlessSession::pressMouse},
                        Case{"a release too", &HeadlessSession::releaseMouse}}) {
    SCOPED_TRACE(c.name);
    hideFocus();
    session_->tapKey(kKeyDown);
    session_->tapKey(kKeyDown);
    ASSERT_EQ(takeFocusMoves().size(), 1u);
    session_->moveMouse(c.act == &HeadlessSession::pressMouse ? 30 : 31, 30);
    (session_.get()->*c.act)(1);
    EXPECT_FALSE(focusShown());
    session_->tapKey(kKeyDown);
    EXPECT_TRUE(focusShown());
    EXPECT_TRUE(takeFocusMoves().empty());
    mouseHits(1);
  }
}

TEST_F(Focus, EnterAndSpacePressTheLeftButtonAtTheFocusWhileHeld) {
  for (int key : {kKeyEnter, kKeySpace}) {
    SCOPED_TRACE(key);
    hideFocus();
    setFocusPoint(70, 33);
    session_->tapKey(key);  // shows the focus, clicks nothing
    EXPECT_TRUE(focusShown());
    EXPECT_EQ(mouseHits(kMouseLeft), 0);
    session_->pressKey(key);
    EXPECT_EQ(mouseHits(kMouseLeft), 1);
    EXPECT_TRUE(mouseButtonHeld(kMouseLeft));
    EXPECT_EQ(mouseX(), 70);
    EXPECT_EQ(mouseY(), 33);
    session_->pressKey(key, true);
    EXPECT_EQ(mouseHits(kMouseLeft), 0) << "key repeat is no new press";
    session_->releaseKey(key);
    EXPECT_FALSE(mouseButtonHeld(kMouseLeft));
  }
}

TEST_F(Focus, EnterAndSpaceHeldTogetherAreOneHeldButton) {
  session_->tapKey(kKeyDown);
  session_->pressKey(kKeyEnter);
  session_->pressKey(kKeySpace);
  EXPECT_EQ(mouseHits(kMouseLeft), 1);
  session_->releaseKey(kKeyEnter);
  EXPECT_TRUE(mouseButtonHeld(kMouseLeft)) << "Space still holds it";
  session_->releaseKey(kKeySpace);
  EXPECT_FALSE(mouseButtonHeld(kMouseLeft));
}

// What a frame's game sees: its press first (as the pointer is read), then the moves to take.
struct FrameSeen {
  int hits;
  std::vector<FocusMove> moves;
};

// Keys typed faster than frames act in the order typed, each frame reading the press before it
// takes the moves: a press waits for the frame after the moves typed before it, and moves
// typed after a press wait for the frame after it.
TEST_F(Focus, KeysOfOneFrameActInTheOrderTyped) {
  struct Case {
    const char* name;
    std::vector<int> keys;  // tapped in one frame
    std::vector<FrameSeen> frames;
  };
  const FocusMove right = FocusMove::kRight, left = FocusMove::kLeft;
  const std::vector<Case> cases = {
      {"RightThenEnter", {kKeyRight, kKeyEnter}, {{0, {right}}, {1, {}}, {0, {}}}},
      {"EnterThenRight", {kKeyEnter, kKeyRight}, {{1, {}}, {0, {right}}, {0, {}}}},
      {"TwoRightsEnterLeft",
       {kKeyRight, kKeyRight, kKeySpace, kKeyLeft},
       {{0, {right, right}}, {1, {}}, {0, {left}}}},
      {"EnterRightEnter", {kKeyEnter, kKeyRight, kKeyEnter}, {{1, {}}, {0, {right}}, {1, {}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hideFocus();
    session_->tapKey(kKeyDown);  // shows the focus
    flipFrame(-1);
    for (int key : c.keys) session_->tapKey(key);
    for (std::size_t n = 0; n < c.frames.size(); ++n) {
      SCOPED_TRACE("frame " + std::to_string(n + 1));
      EXPECT_EQ(mouseHits(kMouseLeft), c.frames[n].hits);
      EXPECT_EQ(takeFocusMoves(), c.frames[n].moves);
      flipFrame(-1);
    }
    EXPECT_FALSE(mouseButtonHeld(kMouseLeft));
  }
}

TEST_F(Focus, APressWaitsTwoFramesAtMostForAScreenThatTakesNoMoves) {
  session_->tapKey(kKeyDown);
  flipFrame(-1);
  session_->tapKey(kKeyRight);
  session_->tapKey(kKeyEnter);
  for (int expected : {0, 0, 1}) {
    EXPECT_EQ(mouseHits(kMouseLeft), expected);
    flipFrame(-1);
  }
  EXPECT_EQ(takeFocusMoves(), std::vector<FocusMove>{FocusMove::kRight});
}

TEST_F(Focus, TheMouseTakesAWaitingPressAwayAndItsReleaseStillLetsGo) {
  session_->tapKey(kKeyDown);
  flipFrame(-1);
  session_->tapKey(kKeyRight);
  session_->pressKey(kKeyEnter);
  session_->moveMouse(40, 30);
  EXPECT_EQ(mouseHits(kMouseLeft), 0);
  flipFrame(-1);
  EXPECT_EQ(mouseHits(kMouseLeft), 0) << "the press was for the focus the mouse took away";
  EXPECT_FALSE(focusShown());
  session_->releaseKey(kKeyEnter);
  EXPECT_FALSE(mouseButtonHeld(kMouseLeft));
}

// Only the player moving the mouse hides the focus: a window resized under a still pointer
// sends motion with the pointer at another place of the game, at the same place on the desktop.
TEST_F(Focus, AWindowResizedUnderAStillPointerKeepsTheFocus) {
  session_->moveMouse(40, 30);
  session_->tapKey(kKeyDown);
  ASSERT_TRUE(focusShown());
  session_->setWindowSize(kWidth / 2, kHeight / 2);  // from the top-left: the pointer stays
  session_->moveMouse(40, 30);                       // in window pixels, now (80, 60) of the game
  EXPECT_TRUE(focusShown()) << "the pointer did not move on the desktop";
  flipFrame(-1);
  session_->setWindowSize(kWidth, kHeight);
  session_->moveMouse(40, 30);
  EXPECT_TRUE(focusShown()) << "and back";
  session_->moveMouse(41, 30);
  EXPECT_FALSE(focusShown()) << "the player moved it a pixel";
}

// Under Wayland no window's place is told: a window made full screen or resized around a still
// pointer moves it within the window, as if the player had. The pointer's reports just after a
// change of the window (F11 or a new size) keep the focus; later ones are the player's again.
TEST_F(Focus, WhereNoWindowPlaceIsToldAWindowChangedAroundAStillPointerKeepsTheFocus) {
  session_->hideWindowPlace();
  session_->moveMouse(40, 30);
  session_->tapKey(kKeyDown);
  ASSERT_TRUE(focusShown());
  struct Change {
    const char* what;
    std::function<void()> make;
  };
  const Change changes[] = {
      {"a new size", [&] { session_->setWindowSize(kWidth / 2, kHeight / 2); }},
      {"F11", [&] { session_->tapKey(kKeyF1 + 10); }},
      {"F11 again", [&] { session_->tapKey(kKeyF1 + 10); }},
      {"its own size again", [&] { session_->setWindowSize(kWidth, kHeight); }},
  };
  int x = 40;
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    change.make();
    session_->moveMouse(x += 100, 130);  // the still pointer, now elsewhere in the window
    session_->moveMouse(x, 131);         // and a second report of the same change
    EXPECT_TRUE(focusShown()) << "the window changed around the pointer";
    flipFrame(-1);
    session_->advanceClock(600);
  }
  session_->moveMouse(x, 132);
  EXPECT_FALSE(focusShown()) << "the player moved it, well after the change";
}

TEST_F(Focus, TheRingIsLightInsideDarkAroundTheBoxAndKeepsTheDrawingState) {
  selectColour(10, 20, 30);
  selectRotationAndScale(30, 2, 3);
  selectBlendMode(kShade);
  selectAlpha(0.25);
  const TCanvas before = currentCanvas();
  drawFocusRing(30, 20, 30, 20, Rgb{250, 250, 250}, Rgb{0, 0, 120});
  EXPECT_EQ(currentCanvas(), before);
  const auto f = frame();
  expectPixel(f, 45, 18, {250, 250, 250});  // light, just above the box
  expectPixel(f, 45, 15, {0, 0, 120});      // dark, outside the light
  expectPixel(f, 45, 30, {0, 0, 0});        // the box itself is left alone
  expectPixel(f, 61, 30, {250, 250, 250});  // right edge
  expectPixel(f, 27, 30, {250, 250, 250});  // left edge
  expectPixel(f, 45, 41, {250, 250, 250});  // bottom edge
}

class Pad : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ASSERT_TRUE(session_->plugInPad()) << "SDL made no virtual pad";
    flipFrame(-1);  // the pad arrives at the next query
  }
};

TEST_F(Pad, DpadAndLeftStickMoveTheFocusAsTheArrowsDo) {
  session_->tapPadButton(PadButton::kDpadDown);
  EXPECT_TRUE(focusShown());
  EXPECT_TRUE(takeFocusMoves().empty());
  session_->tapPadButton(PadButton::kDpadLeft);
  session_->tapPadButton(PadButton::kDpadRight);
  session_->tapPadButton(PadButton::kDpadUp);
  session_->tapPadButton(PadButton::kDpadDown);
  // The stick counts once past half way, and again only after coming back below a quarter.
  session_->pushPadStick(20000, 0);
  session_->pushPadStick(30000, 0);
  session_->pushPadStick(12000, 0);
  session_->pushPadStick(20000, 0);
  session_->pushPadStick(0, 0);
  session_->pushPadStick(0, -20000);
  session_->pushPadStick(-20000, 0);
  EXPECT_EQ(
      takeFocusMoves(),
      (std::vector<FocusMove>{FocusMove::kLeft, FocusMove::kRight, FocusMove::kUp, FocusMove::kDown,
                              FocusMove::kRight, FocusMove::kUp, FocusMove::kLeft}));
}

TEST_F(Pad, AIsEnterBIsEscape) {
  setFocusPoint(12, 13);
  session_->tapPadButton(PadButton::kA);  // shows the focus
  session_->pressPadButton(PadButton::kA);
  EXPECT_EQ(mouseHits(kMouseLeft), 1);
  EXPECT_TRUE(mouseButtonHeld(kMouseLeft));
  EXPECT_EQ(mouseX(), 12);
  session_->releasePadButton(PadButton::kA);
  EXPECT_FALSE(mouseButtonHeld(kMouseLeft));
  session_->tapPadButton(PadButton::kB);
  EXPECT_EQ(keyHits(kKeyEscape), 1);
}

TEST_F(Pad, UnpluggedWhileHeldLetsGoAndAnotherPadWorksAtOnce) {
  session_->tapPadButton(PadButton::kA);
  session_->pressPadButton(PadButton::kA);
  session_->pressPadButton(PadButton::kB);
  EXPECT_TRUE(mouseButtonHeld(kMouseLeft));
  session_->unplugPad();
  EXPECT_FALSE(mouseButtonHeld(kMouseLeft));
  EXPECT_FALSE(keyHeld(kKeyEscape));
  EXPECT_TRUE(focusShown()) << "nothing else is lost";
  ASSERT_TRUE(session_->plugInPad());
  session_->tapPadButton(PadButton::kDpadRight);
  EXPECT_EQ(takeFocusMoves(), std::vector<FocusMove>{FocusMove::kRight});
}

// Help: opened by F1 or the pad's Back as a frame is shown, closed by F1, Escape, a click or any
// pad button; frames go on meanwhile, the game's clock holds.
class Help : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    setHelp([] {
      HelpPage page;
      page.title = "T";
      page.lines = {"rule"};
      page.panel = {0, 0, 200};
      page.border = page.heading = page.text = {255, 255, 255};
      return page;
    });
  }

  // Draws the game's frame: a green field; help shows over it, and after `closeAfter` frames of
  // it the hook calls `close`. Returns the frames of help: what `close` does is seen in the
  // next one.
  int frameWithHelp(int closeAfter, const std::function<void()>& close) {
    int helpFrames = 0;
    session_->setFrameHook([&](int) {
      if (!helpShown()) return;
      if (++helpFrames == closeAfter) close();
    });
    selectColour(0, 160, 0);
    drawRectangle(0, 0, kWidth, kHeight);
    flipFrame(-1);
    session_->setFrameHook(nullptr);
    return helpFrames;
  }
};

TEST_F(Help, HoldsTheGameClockWhileFramesGoOnAndClosesOnEachCloser) {
  struct Case {
    const char* name;
    std::function<void(HeadlessSession&)> close;
  };
  const std::vector<Case> closers = {
      {"F1", [](HeadlessSession& s) { s.tapKey(kKeyF1); }},
      {"Escape", [](HeadlessSession& s) { s.tapKey(kKeyEscape); }},
      {"a click", [](HeadlessSession& s) { s.clickMouse(5, 5); }},
      {"a pad button", [](HeadlessSession& s) { s.tapPadButton(PadButton::kX); }},
  };
  ASSERT_TRUE(session_->plugInPad());
  for (const Case& c : closers) {
    SCOPED_TRACE(c.name);
    session_->tapKey(kKeyF1);
    const int gameBefore = millisecondClock(), systemBefore = session_->clockNow();
    hideFocus();
    const int helpFrames = frameWithHelp(600, [&] {
      session_->tapKey('A');  // keys pressed while help shows are not the game's either
      session_->tapKey(kKeyRight);
      session_->tapKey(kKeyEnter);
      session_->pushPadStick(0, 32767);
      session_->pushPadStick(0, 0);
      c.close(*session_);
    });
    EXPECT_EQ(helpFrames, 601);
    EXPECT_FALSE(helpShown());
    EXPECT_GE(millisecondsBetween(systemBefore, session_->clockNow()), 9900);
    EXPECT_LE(millisecondsBetween(gameBefore, millisecondClock()), 17) << "the game's clock held";
    EXPECT_EQ(keyHits(kKeyEscape), 0) << "what closed help is not the game's";
    EXPECT_EQ(keyHits('A'), 0);
    EXPECT_TRUE(takeFocusMoves().empty());
    EXPECT_FALSE(focusShown()) << "nothing help swallowed shows the focus";
    EXPECT_EQ(mouseHits(kMouseLeft), 0);
    EXPECT_FALSE(mouseButtonHeld(kMouseLeft));
  }
}

TEST_F(Help, ShowsThePageOverTheFrameAndLeavesTheDrawingStateAsItWas) {
  session_->setWindowSize(kWidth, kHeight);  // the window read back as well
  session_->tapKey(kKeyF1);
  selectScale(2, 2);
  selectColour(0, 160, 0);
  const TCanvas before = currentCanvas();
  frameWithHelp(2, [&] {
    // The game's frame: the green field dimmed. The window: the panel over it in the middle.
    const auto edge = session_->grabFrame().at(1, 1);
    EXPECT_NEAR(edge.g, 64, 4);
    EXPECT_EQ(edge.r, 0);
    const auto middle = session_->grabWindow().at(kWidth / 2, kHeight - 22);
    EXPECT_GT(middle.b, 150);
    session_->tapKey(kKeyEscape);
  });
  EXPECT_EQ(currentCanvas(), before);
}

TEST_F(Help, PadBackOpensItAndWithoutAPageF1IsAnOrdinaryKey) {
  ASSERT_TRUE(session_->plugInPad());
  session_->tapPadButton(PadButton::kBack);
  EXPECT_EQ(frameWithHelp(3, [&] { session_->tapPadButton(PadButton::kBack); }), 4);
  setHelp(nullptr);
  session_->tapKey(kKeyF1);
  EXPECT_EQ(keyHits(kKeyF1), 1);
  EXPECT_EQ(frameWithHelp(1, [] {}), 0);
}

}  // namespace
