// Game pads each keep what they hold, and a held direction walks on as a held arrow key does.
#include <functional>
#include <string>
#include <vector>

#include "headless_fixture.h"
#include "platform/focus.h"
#include "platform/input.h"
#include "tests/support/case_name.h"

namespace {

using namespace platform;
using platform::testing::HeadlessSession;
using platform_test::HeadlessTest;
using PadButton = HeadlessSession::PadButton;

class TwoPads : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ASSERT_TRUE(session_->plugInPad(0)) << "SDL made no virtual pad";
    ASSERT_TRUE(session_->plugInPad(1)) << "SDL made no second virtual pad";
    flipFrame(0);
    session_->tapPadButton(PadButton::kDpadDown, 0);  // shows the focus
    ASSERT_TRUE(focusShown());
  }
};

TEST_F(TwoPads, LettingGoOfAOnOnePadLeavesTheOthersHeld) {
  session_->pressPadButton(PadButton::kA, 0);
  EXPECT_EQ(mouseHits(kMouseLeft), 1);
  session_->tapPadButton(PadButton::kA, 1);
  EXPECT_TRUE(mouseButtonHeld(kMouseLeft)) << "the first pad still holds A";
  EXPECT_EQ(mouseHits(kMouseLeft), 0) << "held together, the pads' A is one press";
  session_->releasePadButton(PadButton::kA, 0);
  EXPECT_FALSE(mouseButtonHeld(kMouseLeft));
}

TEST_F(TwoPads, EachStickCountsForItself) {
  session_->pushPadStick(25000, 0, 0);
  session_->pushPadStick(300, 0, 1);  // the other stick resting near the middle
  session_->pushPadStick(30000, 0, 0);
  EXPECT_EQ(takeFocusMoves(), std::vector<FocusMove>{FocusMove::kRight})
      << "the first stick never came back, so it counts once";
  session_->pushPadStick(25000, 0, 1);
  EXPECT_EQ(takeFocusMoves(), std::vector<FocusMove>{FocusMove::kRight})
      << "the second stick counts although the first is out the same way";
}

// A held direction moves once, again after the delay, then at every interval, and stops as
// soon as it is let go, on the D-pad as on the stick. The clock is the test's own.
struct HeldDirection {
  std::string name;
  std::function<void(HeadlessSession&)> hold, letGo;
};

[[maybe_unused]] void PrintTo(const HeldDirection& d, std::ostream* os) {
  *os << d.name;
}

class PadRepeat : public HeadlessTest, public ::testing::WithParamInterface<HeldDirection> {
 protected:
  static constexpr int kDelay = 300, kInterval = 40;

  void SetUp() override {
    HeadlessTest::SetUp();
    ASSERT_TRUE(session_->plugInPad()) << "SDL made no virtual pad";
    session_->setKeyRepeat(kDelay, kInterval);
    flipFrame(0);
    session_->tapPadButton(PadButton::kDpadUp);  // shows the focus
    ASSERT_TRUE(focusShown());
  }

  // The moves a frame shown after the clock moved on takes.
  std::vector<FocusMove> movesAfter(int milliseconds) {
    session_->advanceClock(milliseconds);
    flipFrame(0);
    return takeFocusMoves();
  }
};

TEST_P(PadRepeat, WalksOnAtTheDesktopsRateUntilLetGo) {
  using Moves = std::vector<FocusMove>;
  const Moves one{FocusMove::kRight};
  GetParam().hold(*session_);
  EXPECT_EQ(takeFocusMoves(), one) << "the push itself";
  EXPECT_EQ(movesAfter(kDelay - 1), Moves{}) << "not before the delay";
  EXPECT_EQ(movesAfter(1), one) << "at the delay";
  EXPECT_EQ(movesAfter(kInterval - 1), Moves{});
  EXPECT_EQ(movesAfter(1), one) << "one interval on";
  EXPECT_EQ(movesAfter(3 * kInterval + 5),
            (Moves{FocusMove::kRight, FocusMove::kRight, FocusMove::kRight}))
      << "three intervals on in one frame";
  GetParam().letGo(*session_);
  EXPECT_EQ(movesAfter(kInterval), Moves{}) << "let go: no more";
  EXPECT_EQ(movesAfter(10 * kInterval), Moves{});
  GetParam().hold(*session_);
  EXPECT_EQ(takeFocusMoves(), one) << "pushed again";
  EXPECT_EQ(movesAfter(kDelay - 1), Moves{}) << "the delay starts anew";
  GetParam().letGo(*session_);
  EXPECT_EQ(movesAfter(kDelay), Moves{});
}

INSTANTIATE_TEST_SUITE_P(
    Pad, PadRepeat,
    ::testing::Values(
        HeldDirection{"Dpad", [](HeadlessSession& s) { s.pressPadButton(PadButton::kDpadRight); },
                      [](HeadlessSession& s) { s.releasePadButton(PadButton::kDpadRight); }},
        HeldDirection{"Stick", [](HeadlessSession& s) { s.pushPadStick(28000, 0); },
                      [](HeadlessSession& s) { s.pushPadStick(2000, 0); }}),
    support::caseName);

}  // namespace
