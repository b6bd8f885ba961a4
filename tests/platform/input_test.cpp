// Polled input fed with real SDL events through the headless session.
#include "platform/input.h"

#include <functional>
#include <string>
#include <vector>

#include "headless_fixture.h"
#include "platform/clock.h"
#include "platform/focus.h"
#include "platform/graphics.h"
#include "tests/support/case_name.h"

namespace {

using namespace platform;
using platform_test::HeadlessTest;
using Session = platform::testing::HeadlessSession;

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
  flipFrame(-1);                   // (seen by the next frame)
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

// The window system's messages are read once a frame. Pushed events are already inside SDL and
// are seen at once; a pad button changed on the device becomes an event only when the messages
// are read, as a real key or click does. Its B is Escape.
class OnDevice : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ASSERT_TRUE(session_->plugInPad());
    flipFrame(-1);
  }
};

// What happens between the press on the device and the next query of Escape.
struct PressMoment {
  std::string name;
  std::function<void()> meanwhile;
};

[[maybe_unused]] void PrintTo(const PressMoment& m, std::ostream* os) {
  *os << m.name;
}

class PressOnDevice : public OnDevice, public ::testing::WithParamInterface<PressMoment> {};

TEST_P(PressOnDevice, IsSeenByTheNextQuery) {
  EXPECT_EQ(keyHits('A'), 0);  // this frame's messages are read: the press comes after
  session_->pressPadButtonOnDevice(Session::PadButton::kB);
  GetParam().meanwhile();
  EXPECT_EQ(keyHits(kKeyEscape), 1);
  EXPECT_TRUE(keyHeld(kKeyEscape));
}

const PressMoment kPressMoments[] = {
    {"aFrameShown", [] { flipFrame(-1); }},
    {"aFrameShownAtTheBlank", [] { flipFrame(1); }},
    {"aSleep", [] { platform::sleep(100); }},
    {"aTimersWait",
     [] {
       TTimer timer(60);
       timer.Wait();
     }},
};

INSTANTIATE_TEST_SUITE_P(Input, PressOnDevice, ::testing::ValuesIn(kPressMoments),
                         support::caseName);

// One frame's queries see one moment: a press that comes between two of them waits for the next
// frame, so the held mark and the hit count never disagree within a frame.
TEST_F(OnDevice, QueriesOfOneFrameSeeTheInputOfOneMoment) {
  EXPECT_FALSE(keyHeld(kKeyEscape));
  session_->pressPadButtonOnDevice(Session::PadButton::kB);
  EXPECT_EQ(keyHits(kKeyEscape), 0);
  flipFrame(-1);
  EXPECT_TRUE(keyHeld(kKeyEscape));
  EXPECT_EQ(keyHits(kKeyEscape), 1);
}

// A loop that polls and shows no frames, waiting for Escape pressed on its fourth pass.
struct PollingLoop {
  std::string name;
  std::function<bool()> done;
};

[[maybe_unused]] void PrintTo(const PollingLoop& l, std::ostream* os) {
  *os << l.name;
}

class LoopWithoutFrames : public OnDevice, public ::testing::WithParamInterface<PollingLoop> {};

TEST_P(LoopWithoutFrames, SeesTheKeyItWaitsFor) {
  int passes = 0;
  while (!GetParam().done() && passes < 100) {
    if (++passes == 4) session_->pressPadButtonOnDevice(Session::PadButton::kB);
  }
  EXPECT_EQ(passes, 4) << "seen by the first poll after the press";
}

const PollingLoop kPollingLoops[] = {
    {"keyHits", [] { return keyHits(kKeyEscape) != 0; }},
    {"keyHeld", [] { return keyHeld(kKeyEscape); }},
    {"eitherOfTwoKeys", [] { return keyHits(kKeyEnter) + keyHits(kKeyEscape) != 0; }},
    {"pointerThenKey",
     [] {
       (void)mouseX();
       return keyHits(kKeyEscape) != 0;
     }},
};

INSTANTIATE_TEST_SUITE_P(Input, LoopWithoutFrames, ::testing::ValuesIn(kPollingLoops),
                         support::caseName);

// How often the messages are read: once for all the queries of a frame, again only after a
// wait or for a query asked twice.
TEST_F(Input, MessagesAreReadOnceAFrame) {
  auto reads = [this, last = session_->messageReads()]() mutable {
    const std::uint64_t now = session_->messageReads();
    const std::uint64_t since = now - last;
    last = now;
    return since;
  };
  auto pollOnce = [] {
    (void)mouseX();
    (void)mouseY();
    (void)mouseHits(1);
    (void)mouseButtonHeld(1);
    (void)keyHits(kKeyEscape);
    (void)keyHeld(kKeyEscape);
    (void)closeRequested();
    (void)focusShown();
    (void)takeFocusMoves();
  };
  pollOnce();
  EXPECT_EQ(reads(), 1u) << "a new window's first queries";
  for (int frame = 0; frame < 3; ++frame) {
    flipFrame(-1);
    pollOnce();
    EXPECT_EQ(reads(), 1u) << "frame " << frame;
  }
  flipFrame(-1);
  flipFrame(-1);
  EXPECT_EQ(reads(), 1u) << "a frame that asked nothing reads them as it is shown";
  platform::sleep(10);
  pollOnce();
  EXPECT_EQ(reads(), 1u) << "after a sleep";
  pollOnce();
  EXPECT_EQ(reads(), 1u) << "polled again without a frame";
}

}  // namespace
