// Keys typed faster than frames across a change of screen: a key typed after the key that
// changed the screen acts on the new screen, one typed before it on the old one, whichever
// frame the two come in. Help opening and closing count as changes of screen.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "platform/input.h"
#include "tests/support/case_name.h"
#include "tests/support/focus_ring.h"
#include "tests/velmir/headless.h"
#include "velmir/globals.h"

namespace velmir::test {
namespace {

using platform::kKeyDown;
using platform::kKeyEnter;
using platform::kKeyEscape;
using platform::kKeyF1;
using platform::kKeyRight;

// Where the ring stands after the keys: nowhere, on a start-screen button, on a place of seat
// 1's hand or around the verdict.
struct RingAt {
  enum class Kind { kNone, kButton, kHand, kVerdict } kind = Kind::kNone;
  int index = 0;  // the button (1Pl 0, 2Pl 1, Exit 2) or the hand place (1-8)
};
constexpr RingAt kNoRing{};
constexpr RingAt Button(int index) {
  return {RingAt::Kind::kButton, index};
}
constexpr RingAt Hand(int place) {
  return {RingAt::Kind::kHand, place};
}
constexpr RingAt kVerdict{RingAt::Kind::kVerdict, 0};

constexpr Point kButtons[] = {kOnePlayerButton, kTwoPlayerButton, kExitButton};

class ScreenChangeKeys;

// How a case reaches the screen it starts from; returns the frame after which its keys come.
using Reach = int (*)(ScreenChangeKeys&);

struct ChangeCase {
  const char* name;
  Reach reach;
  std::vector<int> keys;  // tapped in one frame, in this order
  int screen;             // the screen shown after them
  RingAt ring;
  bool closeHelpAfter = false;  // help is open after the keys; Escape closes it before the check
};
PRINT_CASE_BY_NAME(ChangeCase)

class ScreenChangeKeys : public HeadlessTest, public ::testing::WithParamInterface<ChangeCase> {
 public:
  // The start screen with the ring on 1Pl.
  int StartWithRing() { return Keys(2, {kKeyDown}); }
  // A one-player game, seat 1 to move, with the ring on its first hand place.
  int GameWithRing() {
    ClickAt(1, kOnePlayerButton);
    return Keys(4, {kKeyRight});
  }
  // The game-over screen with the ring on the verdict: a two-player game whose seat 1 holds a
  // single card, played by a click; its hand is then empty.
  int OverWithRing() {
    ClickAt(1, kTwoPlayerButton);
    At(3, [] {
      for (int s = 2; s <= 110; ++s) plrs[1].crd[s] = nullptr;
    });
    ClickAt(5, HandPlace(1, 1));
    At(8, [] { ASSERT_EQ(scr, kGameOver); });
    return Keys(8, {kKeyDown});
  }
  // A one-player game with help open over it, the ring on the first hand place beneath.
  int HelpWithRing() {
    const int after = GameWithRing();
    return Keys(after, {kKeyF1});
  }

 protected:
  void ExpectRing(const RingAt& want) {
    const auto ring = draw_test::focusRing(session.drawnCalls(), {225, 225, 255});
    if (want.kind == RingAt::Kind::kNone) {
      EXPECT_FALSE(ring) << "no ring shows on a screen that no key reached yet";
      return;
    }
    ASSERT_TRUE(ring) << "the ring shows";
    Point inside{};
    switch (want.kind) {
      case RingAt::Kind::kButton:
        inside = kButtons[want.index];
        break;
      case RingAt::Kind::kHand:
        inside = HandPlace(1, want.index);
        break;
      case RingAt::Kind::kVerdict:
        inside = {410, 255};
        break;
      case RingAt::Kind::kNone:
        break;
    }
    EXPECT_TRUE(ring->holds(inside.x, inside.y))
        << "the ring's box at " << ring->x << ", " << ring->y << " (" << ring->w << " x " << ring->h
        << ") holds " << inside.x << ", " << inside.y;
    if (want.kind == RingAt::Kind::kHand) {
      // Not the neighbouring places either: the boxes of two places overlap a little.
      for (int other : {want.index - 1, want.index + 1}) {
        if (other < 1 || other > 8) continue;
        const Point p = HandPlace(1, other);
        EXPECT_FALSE(ring->holds(p.x, p.y)) << "the ring stands on place " << other;
      }
    }
  }
};

TEST_P(ScreenChangeKeys, EachKeyActsOnTheScreenItWasTypedOn) {
  const ChangeCase& c = GetParam();
  const int after = c.reach(*this);
  At(after + 2, [this, &c] {
    for (int key : c.keys) session.tapKey(key);
  });
  int check = after + 8;
  if (c.closeHelpAfter) {
    At(after + 8, [this] { session.tapKey(kKeyEscape); });
    check += 4;
  }
  At(check, [this, &c] {
    EXPECT_EQ(scr, c.screen);
    ExpectRing(c.ring);
  });
  RunTo(check);
}

int Start(ScreenChangeKeys& t) {
  return t.StartWithRing();
}
int Game(ScreenChangeKeys& t) {
  return t.GameWithRing();
}
int Over(ScreenChangeKeys& t) {
  return t.OverWithRing();
}
int InHelp(ScreenChangeKeys& t) {
  return t.HelpWithRing();
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ScreenChangeKeys,
    ::testing::Values(
        // The first key on a new screen only shows its ring, on the screen's first place.
        ChangeCase{"StartEnterThenRight", Start, {kKeyEnter, kKeyRight}, kOnePlayerGame, Hand(1)},
        ChangeCase{"StartDownThenEnter", Start, {kKeyDown, kKeyEnter}, kTwoPlayerGame, kNoRing},
        ChangeCase{"StartEnterThenRightRight",
                   Start,
                   {kKeyEnter, kKeyRight, kKeyRight},
                   kOnePlayerGame,
                   Hand(2)},
        ChangeCase{"GameEscapeThenDown", Game, {kKeyEscape, kKeyDown}, kStartScreen, Button(0)},
        ChangeCase{"GameEscapeThenDownDown",
                   Game,
                   {kKeyEscape, kKeyDown, kKeyDown},
                   kStartScreen,
                   Button(1)},
        ChangeCase{"GameEscapeThenEnter", Game, {kKeyEscape, kKeyEnter}, kStartScreen, Button(0)},
        ChangeCase{"GameRightThenEscape", Game, {kKeyRight, kKeyEscape}, kStartScreen, kNoRing},
        ChangeCase{"OverEnterThenRight", Over, {kKeyEnter, kKeyRight}, kOnePlayerGame, Hand(1)},
        ChangeCase{"OverRightThenEnter", Over, {kKeyRight, kKeyEnter}, kOnePlayerGame, kNoRing},
        ChangeCase{"OverEscapeThenDown", Over, {kKeyEscape, kKeyDown}, kStartScreen, Button(0)},
        // Help takes the keys typed after the F1 that opens it, and gives back those typed after
        // the key that closes it.
        ChangeCase{"GameF1ThenRight", Game, {kKeyF1, kKeyRight}, kOnePlayerGame, Hand(1), true},
        ChangeCase{"OverF1ThenRight", Over, {kKeyF1, kKeyRight}, kGameOver, kVerdict, true},
        ChangeCase{"GameRightThenF1", Game, {kKeyRight, kKeyF1}, kOnePlayerGame, Hand(2), true},
        ChangeCase{"HelpEscapeThenRight", InHelp, {kKeyEscape, kKeyRight}, kOnePlayerGame, Hand(2)},
        ChangeCase{"HelpRightThenEscape", InHelp, {kKeyRight, kKeyEscape}, kOnePlayerGame, Hand(1)},
        ChangeCase{"HelpF1ThenRight", InHelp, {kKeyF1, kKeyRight}, kOnePlayerGame, Hand(2)}),
    support::caseName);

}  // namespace
}  // namespace velmir::test
