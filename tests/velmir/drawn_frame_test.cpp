// Whole frames as drawn, call by call: each checked frame is worked out from the scene as the
// frame before left it and compared with what the game drew.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/mathx.h"
#include "platform/random.h"
#include "tests/support/case_name.h"
#include "tests/support/draw_calls.h"
#include "tests/velmir/headless.h"
#include "velmir/globals.h"

namespace velmir::test {
namespace {

using draw_test::DrawCall;
using draw_test::Style;

// Each case's script only schedules input through At and ClickAt, and the checks are queued after
// it. Nothing runs until RunTo plays the frames in order, firing the input and comparisons as
// their frames come up.
class DrawnFrameTest;

struct FrameCase {
  std::string name;
  // Takes the fixture by reference, which is why the class is declared ahead: its own base needs
  // this struct complete.
  std::function<void(DrawnFrameTest&)> script;  // input, all sent before the first checked frame
  // Ascending and not empty, since the last entry ends the run. Input sent after frame 30 is seen
  // by frame 31, so 32 is the earliest frame that may be checked.
  std::vector<int> frames;                      // frames worked out and compared
};
PRINT_CASE_BY_NAME(FrameCase)

class DrawnFrameTest : public HeadlessTest, public ::testing::WithParamInterface<FrameCase> {
 public:
  using HeadlessTest::At;
  using HeadlessTest::ClickAt;
  // The session is protected in the base, and the scripts are lambdas outside the class.
  platform::testing::HeadlessSession& Session() { return session; }
};

TEST_P(DrawnFrameTest, EveryCallAsWorkedOutFromTheSceneBefore) {
  const FrameCase& c = GetParam();
  c.script(*this);
  for (int frame : c.frames) ExpectDrawnAsWorkedOut(frame);
  RunTo(c.frames.back());
}

void Move(DrawnFrameTest& t, int frame, Point p) {
  // The point is captured by value because the action runs during RunTo, long after this call has
  // returned.
  t.At(frame, [&t, p] { t.Session().moveMouse(p.x, p.y); });
}

INSTANTIATE_TEST_SUITE_P(
    Screens, DrawnFrameTest,
    ::testing::Values(FrameCase{"StartScreenCardsGliding", [](DrawnFrameTest&) {}, {2, 5, 20}},
                      FrameCase{"StartScreenButtonHighlighted",
                                [](DrawnFrameTest& t) { Move(t, 30, kTwoPlayerButton); },
                                {32, 45, 90}},
                      FrameCase{"StartScreenOverlappingLabelAndCard",
                                [](DrawnFrameTest& t) {
                                  Move(t, 30, {400, 560});
                                },
                                {33}},
                      FrameCase{"GameMidTrickWithARisingCard",
                                [](DrawnFrameTest& t) {
                                  t.ClickAt(1, kTwoPlayerButton);
                                  t.ClickAt(3, HandPlace(1, 3));
                                  t.ClickAt(5, HandPlace(2, 5));
                                  // Both seats have played, so seat 1 is to move again and its
                                  // hovered card rises 3.5 a frame from frame 8: 7 up after frame
                                  // 9, 17.5 after frame 12, and resting at 21 by frame 30.
                                  Move(t, 7, HandPlace(1, 1));
                                },
                                {9, 12, 30}},
                      FrameCase{"GameOverScreen",
                                [](DrawnFrameTest& t) {
                                  t.ClickAt(1, kTwoPlayerButton);
                                  // This card, face value 2, is still on the table when the game
                                  // ends, so scoring it puts seat 1 ahead 2 to 0.
                                  t.ClickAt(3, HandPlace(1, 3));
                                  t.At(5,
                                       [] { plrs[2].crd.fill(nullptr); });  // an empty hand ends it
                                  Move(t, 6, {600, 120});
                                },
                                {9, 15}}),
    support::caseName);

}  // namespace
}  // namespace velmir::test
