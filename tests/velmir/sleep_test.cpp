// A still table sleeps through frames: the same input, with sleeping on and off, shows the same
// frames at the same frame numbers and leaves the same game, and the sleeping run does sleep.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "platform/input.h"
#include "tests/support/asleep_against_awake.h"
#include "tests/support/case_name.h"
#include "tests/support/shown_pictures.h"
#include "tests/velmir/headless.h"
#include "velmir/globals.h"

namespace velmir::test {
namespace {

constexpr int kLastFrame = 1500;
constexpr Point kRestingPointer{600, 300};  // over the table's empty middle

struct Outcome {
  support::StillRun run;
  std::vector<float> objects;  // every object's place, shift and alpha
  std::vector<int> game;       // screen, turn, sums and scores
};

class SleepTest;
struct GameCase {
  std::string name;
  std::function<void(SleepTest&)> play;
  int clockStart = platform::testing::kDefaultClockStart;
};

class SleepTest : public support::AsleepAgainstAwake<HeadlessTest>,
                  public ::testing::WithParamInterface<GameCase> {
 public:
  using HeadlessTest::At;
  using HeadlessTest::ClickAt;
  using HeadlessTest::session;

 protected:
  Outcome play() {
    Outcome out;
    session.setClock(GetParam().clockStart);
    support::ShownPictures pictures(session);
    for (int frame = 1; frame < kLastFrame; ++frame) {
      At(frame, [frame, &pictures] { pictures.note(frame); });
    }
    GetParam().play(*this);
    RunTo(kLastFrame);
    out.run = stillRun(pictures);
    for (const o* obj : objs) {
      if (!obj) continue;
      out.objects.insert(out.objects.end(), {obj->px, obj->py, obj->ox, obj->oy, obj->a});
    }
    out.game = {scr, turn, sums[1], sums[2], plrs[1].u, plrs[2].u};
    return out;
  }
};

TEST_P(SleepTest, ShowsTheSameFramesAndEndsTheSameAsAnAwakeRun) {
  const auto [awake, asleep] = awakeThenAsleep([this] { return play(); });

  support::expectSameAsAwake(awake.run, asleep.run);
  EXPECT_GT(asleep.run.slept, kLastFrame / 4) << "frames slept of " << kLastFrame;
  EXPECT_EQ(asleep.game, awake.game);
  EXPECT_EQ(asleep.objects, awake.objects);
}

void PlayFourCards(SleepTest& t) {
  t.ClickAt(20, kOnePlayerButton);
  t.At(21, [&t] { t.session.moveMouse(kRestingPointer.x, kRestingPointer.y); });
  // Each play: the card, the computer's answer, then the table settles.
  for (int i = 0; i < 4; ++i) {
    const int frame = 300 + 250 * i;
    t.ClickAt(frame, HandPlace(1, 1 + 2 * i));
    t.At(frame + 1, [&t] { t.session.moveMouse(kRestingPointer.x, kRestingPointer.y); });
  }
  // Resting on a hand card: it rises and stays up.
  t.At(1310, [&t] { t.session.moveMouse(HandPlace(1, 2).x, HandPlace(1, 2).y); });
  t.At(1400, [&t] { t.session.tapKey(platform::kKeyRight); });
}

const GameCase kGames[] = {
    {"OnePlayer", PlayFourCards},
    // The clock wraps about ten seconds in, halfway through the plays.
    {"OnePlayerAcrossTheWrap", PlayFourCards, INT_MAX - 10'000},
    {"TwoPlayersAndHelp",
     [](SleepTest& t) {
       t.ClickAt(20, kTwoPlayerButton);
       t.At(21, [&t] { t.session.moveMouse(kRestingPointer.x, kRestingPointer.y); });
       t.ClickAt(300, HandPlace(1, 4));
       t.At(301, [&t] { t.session.moveMouse(kRestingPointer.x, kRestingPointer.y); });
       t.ClickAt(600, HandPlace(2, 6));
       t.At(601, [&t] { t.session.moveMouse(kRestingPointer.x, kRestingPointer.y); });
       t.At(900, [&t] { t.session.tapKey(platform::kKeyF1); });
       t.At(1100, [&t] { t.session.tapKey(platform::kKeyF1); });
       t.At(1300, [&t] { t.session.tapKey(platform::kKeyLeft); });
     }},
};

INSTANTIATE_TEST_SUITE_P(Games, SleepTest, ::testing::ValuesIn(kGames), support::caseName);

// A two-player game begun with the pointer where "2Pl" was, between the mover's fourth and fifth
// hand cards, whose boxes overlap there. The card drawn later is the hovered one: it rises and
// stays up; the other glides home like every card the pointer does not hover, and the table,
// once settled, sleeps.
class OverlapTest;
struct OverlapCase {
  std::string name;
  std::function<void(OverlapTest&)> start;
};

class OverlapTest : public HeadlessTest, public ::testing::WithParamInterface<OverlapCase> {
 public:
  using HeadlessTest::ClickAt;
  using HeadlessTest::Keys;
};

TEST_P(OverlapTest, TheCardUnderTheHoveredOneSettlesAndTheTableSleeps) {
  session.setSleepWhenStill(true);
  GetParam().start(*this);
  int sleptBefore = -1;
  At(400, [&] { sleptBefore = session.framesSlept(); });
  RunTo(600);
  EXPECT_GT(session.framesSlept() - sleptBefore, 150) << "frames slept of the last 200";

  // The mover's hand as the last frame drew it: every card rests in its place but the hovered
  // one, which is one of the two under the pointer and drawn after the other.
  std::vector<int> resting;  // display places whose card is drawn right there, in drawing order
  int hovered = -1;          // where in that order the one card off its place came
  for (const platform::testing::DrawCall& call : session.drawnCalls()) {
    if (call.kind != platform::testing::DrawCall::Kind::kImage || call.x < 0 || call.x > 800 ||
        call.y < 400 || call.y > 600)
      continue;
    bool atPlace = false;
    for (int n = 1; n <= 8; ++n) {
      if (call.x == HandPlace(1, n).x && call.y == HandPlace(1, n).y) {
        resting.push_back(n);
        atPlace = true;
      }
    }
    if (!atPlace) {
      EXPECT_EQ(hovered, -1) << "a second card off its place at " << call.x << ", " << call.y;
      hovered = static_cast<int>(resting.size());
    }
  }
  std::vector<int> others;
  for (int n : resting) {
    if (n != 4 && n != 5) others.push_back(n);
  }
  EXPECT_EQ(others, (std::vector<int>{1, 2, 3, 6, 7, 8}));
  ASSERT_EQ(resting.size(), 7u) << "one of the two cards under the pointer rests in its place";
  const auto under =
      std::find_if(resting.begin(), resting.end(), [](int n) { return n == 4 || n == 5; });
  EXPECT_LT(under - resting.begin(), hovered) << "the resting one is drawn before the hovered one";
}

const OverlapCase kOverlaps[] = {
    {"ByClick", [](OverlapTest& t) { t.ClickAt(20, kTwoPlayerButton); }},
    {"ByKeyboard",
     [](OverlapTest& t) {
       t.Keys(20, {platform::kKeyDown, platform::kKeyDown, platform::kKeyEnter});
     }},
};

INSTANTIATE_TEST_SUITE_P(Pointer, OverlapTest, ::testing::ValuesIn(kOverlaps), support::caseName);

}  // namespace
}  // namespace velmir::test
