// Velmir played by keys and a pad through the real frames: the focus on each screen, Enter at
// the focus as a click, a whole game against the computer without the mouse, and help.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/input.h"
#include "tests/support/case_name.h"
#include "tests/support/focus_ring.h"
#include "tests/velmir/headless.h"
#include "velmir/game.h"
#include "velmir/globals.h"
#include "velmir/rules.h"

namespace velmir::test {
namespace {

using platform::kKeyDown;
using platform::kKeyEnter;
using platform::kKeyEscape;
using platform::kKeyF1;
using platform::kKeyLeft;
using platform::kKeyRight;
using platform::kKeySpace;
using platform::kKeyUp;
using PadButton = platform::testing::HeadlessSession::PadButton;

// The box inside the focus ring of a shown frame.
struct Ring : draw_test::RingBox {
  bool Holds(Point p) const { return holds(p.x, p.y); }
};

std::optional<Ring> RingShown(const std::vector<platform::testing::DrawCall>& calls) {
  const auto ring = draw_test::focusRing(calls, {225, 225, 255});
  if (!ring) return std::nullopt;
  return Ring{*ring};
}

// The display place (1-8) of seat 1's hand that a ring stands on.
int HandPlaceOf(const Ring& ring) {
  return (ring.x + 52) / 90;
}

bool TextShown(const std::vector<platform::testing::DrawCall>& calls, const std::string& text) {
  for (const auto& call : calls)
    if (call.kind == platform::testing::DrawCall::Kind::kText && call.text == text) return true;
  return false;
}

class KeyboardTest : public HeadlessTest {
 protected:
  std::optional<Ring> RingNow() const { return RingShown(session.drawnCalls()); }
};

struct StartCase {
  const char* name;
  std::vector<int> keys;
  int screen;  // -1: the program ended
};
PRINT_CASE_BY_NAME(StartCase)

class StartScreenKeys : public KeyboardTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartScreenKeys, EnterPressesTheFocusedButton) {
  const StartCase& c = GetParam();
  const int after = Keys(2, c.keys);
  if (c.screen < 0) {
    EXPECT_EQ(RunToEnd(after + 4), 0);
    return;
  }
  At(after + 2, [&c] { EXPECT_EQ(scr, c.screen); });
  RunTo(after + 2);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, StartScreenKeys,
    ::testing::Values(
        StartCase{"FirstDownOnlyShows", {kKeyDown, kKeyEnter}, kOnePlayerGame},
        StartCase{"SecondDownMoves", {kKeyDown, kKeyDown, kKeyEnter}, kTwoPlayerGame},
        StartCase{"Exit", {kKeyDown, kKeyDown, kKeyDown, kKeyEnter}, -1},
        StartCase{"StopsAtTheEnds",
                  {kKeyUp, kKeyUp, kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyUp, kKeyEnter},
                  kTwoPlayerGame},
        StartCase{"EnterFirstOnlyShows", {kKeyEnter, kKeyEnter}, kOnePlayerGame},
        StartCase{"Space", {kKeyDown, kKeyDown, kKeySpace}, kTwoPlayerGame},
        StartCase{
            "LeftAndRightGoNowhere", {kKeyDown, kKeyRight, kKeyLeft, kKeyEnter}, kOnePlayerGame}),
    support::caseName);

// Keys typed faster than frames act in the order typed: both keys come in one frame.
class OneFrameStartKeys : public KeyboardTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(OneFrameStartKeys, ActInTheOrderTyped) {
  const StartCase& c = GetParam();
  Keys(2, {kKeyDown});  // shows the ring on 1Pl
  At(4, [this, &c] {
    for (int key : c.keys) session.tapKey(key);
  });
  At(8, [&c] { EXPECT_EQ(scr, c.screen); });
  RunTo(8);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, OneFrameStartKeys,
    ::testing::Values(StartCase{"EnterThenDown", {kKeyEnter, kKeyDown}, kOnePlayerGame},
                      StartCase{"DownThenEnter", {kKeyDown, kKeyEnter}, kTwoPlayerGame},
                      StartCase{"DownEnterUp", {kKeyDown, kKeyEnter, kKeyUp}, kTwoPlayerGame}),
    support::caseName);

// The ring goes under the labels: on the first hand place it crosses "<-" and must not hide it.
TEST_F(KeyboardTest, TheRingOnTheFirstHandPlaceHidesNoLabel) {
  using platform::testing::DrawCall;
  ClickAt(1, kTwoPlayerButton);
  At(4, [this] { session.tapKey(kKeyRight); });  // shows the focus on place 1
  At(6, [this] {
    const std::vector<DrawCall>& calls = session.drawnCalls();
    const std::optional<Ring> ring = RingNow();
    ASSERT_TRUE(ring);
    ASSERT_EQ(HandPlaceOf(*ring), 1);
    // The ring's outer edge, 5 pixels around its box.
    const double left = ring->x - 5, top = ring->y - 5, right = ring->x + ring->w + 5,
                 bottom = ring->y + ring->h + 5;
    std::size_t lastRingCall = 0;
    for (std::size_t i = 0; i < calls.size(); ++i) {
      const platform::TCanvas& st = calls[i].style;
      const bool light = st.red == 225 && st.green == 225 && st.blue == 255;
      const bool dark = st.red == 0 && st.green == 0 && st.blue == 100;
      if (calls[i].kind == DrawCall::Kind::kRectangle && (light || dark)) lastRingCall = i;
    }
    int crossed = 0;
    for (std::size_t i = 0; i < calls.size(); ++i) {
      const DrawCall& call = calls[i];
      if (call.kind != DrawCall::Kind::kText) continue;
      const double w = 8.0 * static_cast<double>(call.text.size()) * call.style.scaleX;
      const double h = 16.0 * call.style.scaleY;
      if (call.x >= right || call.x + w <= left || call.y >= bottom || call.y + h <= top) continue;
      ++crossed;
      EXPECT_GT(i, lastRingCall) << "\"" << call.text << "\" is drawn under the ring";
    }
    EXPECT_GE(crossed, 1) << "the ring crosses \"<-\"";
  });
  RunTo(6);
}

TEST_F(KeyboardTest, TheRingShowsOnlyOnceAKeyIsUsedAndTheMouseHidesIt) {
  At(3, [this] { EXPECT_FALSE(RingNow()) << "no key yet"; });
  Keys(3, {kKeyDown});
  At(5, [this] {
    ASSERT_TRUE(RingNow());
    EXPECT_TRUE(RingNow()->Holds(kOnePlayerButton));
  });
  Keys(5, {kKeyDown});
  At(7, [this] {
    ASSERT_TRUE(RingNow());
    EXPECT_TRUE(RingNow()->Holds(kTwoPlayerButton));
    session.moveMouse(100, 100);
  });
  At(9, [this] { EXPECT_FALSE(RingNow()) << "the mouse hides it"; });
  Keys(9, {kKeyUp});
  At(11, [this] {
    ASSERT_TRUE(RingNow());
    EXPECT_TRUE(RingNow()->Holds(kTwoPlayerButton)) << "back where it was, not moved";
  });
  RunTo(11);
}

// The game draws its pointer where the keys left it: on the button pressed, also once the new
// screen has begun with the focus hidden.
TEST_F(KeyboardTest, ANewScreenLeavesThePointerWhereTheKeysLeftIt) {
  Keys(2, {kKeyDown, kKeyEnter});
  At(12, [this] {
    ASSERT_EQ(scr, kOnePlayerGame);
    EXPECT_FALSE(RingNow());
    const auto& calls = session.drawnCalls();
    auto pointer = std::find_if(calls.begin(), calls.end(), [](const auto& call) {
      return call.kind == platform::testing::DrawCall::Kind::kPolygon;
    });
    ASSERT_NE(pointer, calls.end());
    const double q = pointer->style.scaleX;  // the polygon's points are given divided by it
    EXPECT_NEAR(pointer->points[0] * q, kOnePlayerButton.x, 0.5);
    EXPECT_NEAR(pointer->points[1] * q, kOnePlayerButton.y, 0.5);
  });
  RunTo(12);
}

TEST_F(KeyboardTest, ArrowsWalkTheHandAndScrollItPastItsEnds) {
  ClickAt(1, kTwoPlayerButton);
  // Seat 1 holds 0..10 in order: display place n shows value n - 1 until the hand scrolls.
  Keys(4, {kKeyLeft, kKeyRight, kKeyRight});
  At(10, [this] {
    ASSERT_TRUE(RingNow());
    EXPECT_EQ(HandPlaceOf(*RingNow()), 3);
    EXPECT_EQ(plrs[1].sc, 0);
  });
  Keys(10, {kKeyLeft, kKeyLeft, kKeyLeft, kKeyLeft});
  At(18, [this] {
    EXPECT_EQ(HandPlaceOf(*RingNow()), 1);
    EXPECT_EQ(plrs[1].sc, -2) << "two steps past the left end scroll twice";
  });
  Keys(18, std::vector<int>(9, kKeyRight));
  At(36, [this] {
    EXPECT_EQ(HandPlaceOf(*RingNow()), 8);
    EXPECT_EQ(plrs[1].sc, 0) << "seven steps to the right end, two scroll back";
    SaveShot("focus");
  });
  Keys(36, {kKeyEnter});
  At(38, [] {
    // Scrolled back to the start, place 8 shows the eighth card: value 7.
    ASSERT_EQ(cnt[1], 1);
    EXPECT_EQ(tbl[1][1], objs[8]);
  });
  RunTo(38);
}

TEST_F(KeyboardTest, AHeldEnterPlaysOneCard) {
  ClickAt(1, kTwoPlayerButton);
  At(4, [this] { session.tapKey(kKeyRight); });  // shows the focus on place 1
  At(6, [this] { session.pressKey(kKeyEnter); });
  // Still held, the focus goes on to seat 2's second card (value 1, not blocked by seat 1's 0),
  // and the desktop repeats the key.
  At(8, [this] { session.tapKey(kKeyRight); });
  for (int frame = 10; frame < 22; frame += 2)
    At(frame, [this] { session.pressKey(kKeyEnter, true); });
  At(22, [this] {
    EXPECT_EQ(cnt[1], 1) << "held, the press plays once";
    EXPECT_EQ(cnt[2], 0) << "nor does the hold play the other seat's card under it";
    EXPECT_EQ(turn, 2);
    session.releaseKey(kKeyEnter);
  });
  RunTo(23);
}

// A whole game against the computer, by keys alone: the player looks at the screen (which
// cards the rules let it play, where the ring stands) and taps one key every other frame.
TEST_F(KeyboardTest, AWholeGameAgainstTheComputerByKeysAlone) {
  constexpr int kFrameLimit = 6000;
  bool over = false, again = false;
  int plays = 0, tricks = 0;
  std::function<void(int)> step = [&](int frame) {
    At(frame, [&, frame] {
      if (frame > kFrameLimit) {
        ADD_FAILURE() << "no game over by frame " << kFrameLimit;
        session.stop();
      }
      const std::optional<Ring> ring = RingNow();
      int key = kKeyDown;
      if (scr == kStartScreen) {
        if (ring && ring->Holds(kOnePlayerButton)) key = kKeyEnter;
      } else if (scr == kGameOver) {
        over = true;
        key = kKeyEnter;
      } else if (over) {
        again = true;  // a new game against the computer
        session.stop();
      } else if (cnt[1] == 4 && cnt[2] == 4) {
        key = ring && ring->Holds({400, 300}) ? kKeyEnter : kKeyUp;
        tricks += key == kKeyEnter;
      } else if (turn == 1) {
        Blkd(1);
        int wanted = 0;
        for (int s = 1; s <= 110 && !wanted; ++s) {
          const o* card = plrs[1].crd[s];
          if (card && card->a > 0 && card->py == 500 && Playable(card))
            wanted = (static_cast<int>(card->px) + 5) / 90;
        }
        const int at = ring ? HandPlaceOf(*ring) : 0;
        if (!ring || !wanted) {
          key = kKeyRight;  // shows the ring, or walks on: past the end the hand scrolls
        } else if (at == wanted) {
          key = kKeyEnter;
          ++plays;
        } else {
          key = at < wanted ? kKeyRight : kKeyLeft;
        }
      }
      session.tapKey(key);
      step(frame + 2);
    });
  };
  step(2);
  EXPECT_EQ(session.run(velmir::Main), kStopped);
  EXPECT_TRUE(over) << "the game never ended";
  EXPECT_TRUE(again) << "Enter on the game-over screen started no new game";
  EXPECT_GT(plays, 20);
  EXPECT_GT(tricks, 3);
  EXPECT_EQ(scr, kOnePlayerGame);
  EXPECT_EQ(cnt[1] + cnt[2], 0) << "a fresh game";
}

TEST_F(KeyboardTest, APadPlaysAsTheKeysDoAndUnpluggingItLosesNothing) {
  At(1, [this] { ASSERT_TRUE(session.plugInPad()); });  // while the program runs
  At(2, [this] { session.tapPadButton(PadButton::kDpadDown); });
  At(4, [this] { session.tapPadButton(PadButton::kA); });
  At(6, [] { EXPECT_EQ(scr, kOnePlayerGame); });
  At(7, [this] { session.tapPadButton(PadButton::kDpadRight); });  // shows the focus
  At(9, [this] { session.pushPadStick(30000, 0); });               // one place right
  At(10, [this] { session.pushPadStick(0, 0); });
  At(12, [this] { session.tapPadButton(PadButton::kA); });
  At(14, [this] {
    EXPECT_EQ(tbl[1][1], objs[2]) << "place 2 of seat 1's hand";
    session.tapPadButton(PadButton::kB);
  });
  At(16, [this] {
    EXPECT_EQ(scr, kStartScreen) << "B is Escape";
    session.unplugPad();
  });
  Keys(18, {kKeyDown, kKeyEnter});
  At(22, [] { EXPECT_EQ(scr, kOnePlayerGame); });
  RunTo(22);
}

struct HelpCase {
  const char* name;
  int screen;
  const char* line;  // a line of the keys of that screen
};
PRINT_CASE_BY_NAME(HelpCase)

class HelpOnEachScreen : public KeyboardTest, public ::testing::WithParamInterface<HelpCase> {};

TEST_P(HelpOnEachScreen, NamesTheKeysOfTheScreen) {
  const HelpCase& c = GetParam();
  if (c.screen != kStartScreen) ClickAt(1, kTwoPlayerButton);
  if (c.screen == kGameOver) At(3, [] { plrs[1].crd.fill(nullptr); });  // an empty hand ends it
  At(5, [this] {
    session.setWindowSize(800, 600);  // read back too, for the screenshot with the page
    session.tapKey(kKeyF1);
  });
  At(7, [this, &c] {
    EXPECT_EQ(scr, c.screen);
    EXPECT_TRUE(TextShown(session.drawnCalls(), "Velmir"));
    EXPECT_TRUE(TextShown(session.drawnCalls(), "On this screen:"));
    EXPECT_TRUE(TextShown(session.drawnCalls(), c.line)) << c.line;
    SaveShot(std::string("help-") + c.name);
  });
  RunTo(7);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, HelpOnEachScreen,
    ::testing::Values(
        HelpCase{"Start", kStartScreen,
                 "  1Pl: against the computer.  2Pl: two players.  Exit: leave."},
        HelpCase{"Game", kTwoPlayerGame,
                 "  Left, Right (D-pad, left stick): along the hand, scrolling at its ends."},
        HelpCase{"GameOver", kGameOver,
                 "  A click, Enter, Space or A: a new game against the computer."}),
    support::caseName);

// The start screen moves by itself: cards glide onto their arc, the emblem sways. Help holds
// all of it for ten seconds; the Escape that closes it does not end the program.
TEST_F(KeyboardTest, HelpHoldsTheScreenStillForTenSecondsAndEscapeOnlyClosesIt) {
  float shift = 0, sway = 0;
  int game = 0, system = 0;
  At(2, [this] { session.tapKey(kKeyF1); });
  At(4, [&] {
    ASSERT_TRUE(TextShown(session.drawnCalls(), "On this screen:"));
    shift = objs[1]->ox;
    sway = objs[kEmblem]->rot;
    game = platform::millisecondClock();
    system = session.clockNow();
  });
  At(604, [&] {
    EXPECT_EQ(objs[1]->ox, shift) << "no frame of the game ran";
    EXPECT_GE(platform::millisecondsBetween(system, session.clockNow()), 9900);
    session.tapKey(kKeyEscape);
  });
  At(606, [&] {
    EXPECT_FALSE(TextShown(session.drawnCalls(), "On this screen:"));
    EXPECT_EQ(scr, kStartScreen);
    EXPECT_LE(platform::millisecondsBetween(game, platform::millisecondClock()), 40)
        << "the game's clock held";
    EXPECT_NEAR(objs[kEmblem]->rot, sway, 0.2) << "the sway goes on where it was";
    EXPECT_NE(objs[1]->ox, shift) << "the cards glide on";
    EXPECT_NEAR(objs[1]->ox, shift * 0.91f * 0.91f, std::abs(shift) * 0.1f);
  });
  RunTo(606);
}

TEST_F(KeyboardTest, AClickThatClosesHelpOverExitIsNotAPressOfExit) {
  At(2, [this] {
    session.moveMouse(kExitButton.x, kExitButton.y);
    session.tapKey(kKeyF1);
  });
  At(6, [this] { session.pressMouse(); });
  At(12, [this] {
    EXPECT_FALSE(TextShown(session.drawnCalls(), "On this screen:"));
    session.releaseMouse();
  });
  RunTo(16);  // still running: Exit never fired
}

}  // namespace
}  // namespace velmir::test
