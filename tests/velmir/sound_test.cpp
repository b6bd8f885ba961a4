// What velmir plays, through the real frames: each action of a table of cases and the sounds
// it must give, each from the place the test clicked or moved the focus to; and a whole game
// against the computer in which every play and every trick sounds once.
#include "platform/sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/testing/session.h"
#include "tests/support/case_name.h"
#include "tests/support/heard_sounds.h"
#include "tests/velmir/headless.h"
#include "velmir/game.h"
#include "velmir/globals.h"
#include "velmir/rules.h"

namespace velmir::test {
namespace {

using platform::testing::takeSounds;
using test_support::WantSound;

constexpr int kWidth = 800;
// Seat 2 sits at the top and sounds higher.
constexpr double kSeat1 = 1.0, kSeat2 = 1.26;

// Column n (1-4) of the table row, across the window.
int ColumnX(int n) {
  return 90 * n + 175;
}

// One step of a script: after frame `frame`, a click at a place, a key tapped, or the left
// button pressed at a place or let go.
struct Act {
  enum Kind { kClick, kKey, kPress, kRelease } kind;
  int frame;
  Point at{};
  int key = 0;
};
Act Click(int frame, Point at) {
  return {Act::kClick, frame, at};
}
Act Key(int frame, int key) {
  return {Act::kKey, frame, {}, key};
}
Act Press(int frame, Point at) {
  return {Act::kPress, frame, at};
}
Act Release(int frame) {
  return {Act::kRelease, frame};
}

struct SoundCase {
  std::string name;
  std::vector<Act> acts;
  int frames;
  std::vector<WantSound> want;
};

// The hands are dealt unshuffled: display place n of either hand starts as face value n - 1.
// Keys come a frame apart at most every other frame; the first focus key shows the focus where
// it stands, the others move it.
const std::vector<SoundCase>& Cases() {
  using platform::kKeyDown, platform::kKeyUp, platform::kKeyLeft, platform::kKeyRight,
      platform::kKeyEnter, platform::kKeyEscape;
  static const std::vector<SoundCase> cases = {
      {"OnePlayerButton", {Click(1, kOnePlayerButton)}, 4, {{"button", kOnePlayerButton.x, 1, 2}}},
      {"TwoPlayerButton", {Click(1, kTwoPlayerButton)}, 4, {{"button", kTwoPlayerButton.x, 1, 2}}},
      {"CardsLaidAndABlockedCardRefused",
       {Click(1, kTwoPlayerButton),
        Click(3, HandPlace(1, 3)),   // seat 1 lays a 2 in its first column
        Click(5, HandPlace(2, 3)),   // seat 2's 2 repeats it: refused
        Click(7, HandPlace(2, 8)),   // seat 2 lays a 7 in its first column
        Click(9, HandPlace(1, 1))},  // seat 1 lays a 0 in its second column
       11,
       {{"button", kTwoPlayerButton.x, 1, 2},
        {"laid", ColumnX(1), kSeat1, 4},
        {"blocked", HandPlace(2, 3).x, 1, 6},
        {"laid", ColumnX(1), kSeat2, 8},
        {"laid", ColumnX(2), kSeat1, 10}}},
      // Frame 4 sees the press on "->"; frames 5 to 7 see it held and scroll; 8 the release.
      {"HandScrolledACardAFrameWhileTheArrowIsHeld",
       {Click(1, kTwoPlayerButton), Press(3, kRightArrowSeat1), Release(7)},
       10,
       {{"button", kTwoPlayerButton.x, 1, 2},
        {"scroll", kRightArrowSeat1.x, kSeat1, 5},
        {"scroll", kRightArrowSeat1.x, kSeat1, 6},
        {"scroll", kRightArrowSeat1.x, kSeat1, 7}}},
      {"EscapeBackToTheStartScreen",
       {Click(1, kTwoPlayerButton), Key(4, kKeyEscape)},
       7,
       {{"button", kTwoPlayerButton.x, 1, 2}, {"back", 400, 1, 5}}},
      // Down past the last button moves nothing, and nothing is heard.
      {"FocusOnTheStartScreenPitchedByButton",
       {Key(1, kKeyDown), Key(3, kKeyDown), Key(5, kKeyDown), Key(7, kKeyDown), Key(9, kKeyUp)},
       12,
       {{"focus", 400, 1.0, 4}, {"focus", 400, 0.89, 6}, {"focus", 400, 1.0, 10}}},
      {"FocusAlongTheHandsPannedByPlacePitchedBySeat",
       {Click(1, kTwoPlayerButton), Key(3, kKeyRight), Key(5, kKeyRight), Key(7, kKeyRight),
        Key(9, kKeyEnter), Key(11, kKeyLeft)},
       14,
       {{"button", kTwoPlayerButton.x, 1, 2},
        {"focus", HandPlace(1, 2).x, kSeat1, 6},
        {"focus", HandPlace(1, 3).x, kSeat1, 8},
        {"laid", ColumnX(1), kSeat1, 10},
        // Seat 2's hand: the focus keeps its place there, and moves left from it.
        {"focus", HandPlace(2, 2).x, kSeat2, 12}}},
  };
  return cases;
}

void PrintTo(const SoundCase& c, std::ostream* out) {
  *out << c.name;
}

class SoundTable : public HeadlessTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(SoundTable, ActionsSoundFromWhereTheyHappen) {
  takeSounds();
  for (const Act& act : GetParam().acts) {
    switch (act.kind) {
      case Act::kClick:
        ClickAt(act.frame, act.at);
        break;
      case Act::kKey:
        At(act.frame, [this, key = act.key] { session.tapKey(key); });
        break;
      case Act::kPress:
        At(act.frame, [this, at = act.at] {
          session.moveMouse(at.x, at.y);
          session.pressMouse();
        });
        break;
      case Act::kRelease:
        At(act.frame, [this] { session.releaseMouse(); });
        break;
    }
  }
  RunTo(GetParam().frames);
  test_support::ExpectHeard(takeSounds(), GetParam().want, kWidth);
}

INSTANTIATE_TEST_SUITE_P(Velmir, SoundTable, ::testing::ValuesIn(Cases()), support::caseName);

TEST_F(HeadlessTest, SoundOffPlaysNothingAndTheGameGoesOnAsBefore) {
  takeSounds();
  At(1, [this] { session.tapKey('M'); });
  ClickAt(3, kTwoPlayerButton);
  ClickAt(5, HandPlace(1, 3));
  At(7, [] { EXPECT_EQ(cnt[1], 1) << "the card was laid all the same"; });
  RunTo(8);
  EXPECT_TRUE(takeSounds().empty());
  EXPECT_FALSE(platform::soundOn());
}

// A whole game against the computer: the player lays a card it may lay whenever it can and
// ends each full trick with a press on the table. Every card laid, by either seat, sounds once
// from its column; every trick ended sounds once, at the pitch of the seat that took it (worked
// out from the values the test saw laid); the end sounds once, as the verdict drawn.
TEST_F(HeadlessTest, AWholeGameSoundsEveryPlayAndEveryTrickOnce) {
  takeSounds();
  std::vector<WantSound> want = {{"button", kOnePlayerButton.x, 1, 2}};
  int laid[3] = {};  // cards each seat laid this trick, as seen
  int sum[3] = {};
  bool playing = false;  // the test's last click was on a card it may lay
  bool over = false;
  auto note = [&](int p, int value, int frame) {
    ++laid[p];
    sum[p] += value;
    want.push_back({"laid", ColumnX(laid[p]), p == 1 ? kSeat1 : kSeat2, frame});
  };
  // Every frame: what it laid; every other frame: the next act.
  std::function<void(int)> watch = [&](int frame) {
    if (frame > 4000) session.stop();  // a game takes fewer than 400 frames
    if (scr == kGameOver) {
      // The last card may have gone from the table in the frame it was laid: the game ended
      // as the computer found no answer, and the end scored the table.
      if (playing && laid[1] == cnt[1] && cnt[1] == 0) note(1, 0, frame);
      over = true;
      session.stop();
    }
    for (int p = 1; p <= 2; ++p)
      while (laid[p] < cnt[p]) note(p, tbl[p][laid[p] + 1]->wrt, frame);
    At(frame + 1, [&watch, frame] { watch(frame + 1); });
    if (frame % 2 == 0) return;
    playing = false;
    if (laid[1] == 4 && laid[2] == 4) {
      session.clickMouse(400, 300);  // on the table, away from the hands
      if (sum[1] == sum[2])
        want.push_back({"trick_equal", 400, 1, frame + 1});
      else
        want.push_back({"trick_taken", 400, sum[1] > sum[2] ? kSeat1 : kSeat2, frame + 1});
      laid[1] = laid[2] = sum[1] = sum[2] = 0;
      return;
    }
    Blkd(1);
    for (int n = 1; n <= 8 && !playing; ++n) {
      for (int s = 1; s <= 110; ++s) {
        const o* card = plrs[1].crd[s];
        if (card && card->a > 0 && card->px == HandPlace(1, n).x && Playable(card)) {
          session.clickMouse(HandPlace(1, n).x, HandPlace(1, n).y);
          playing = true;
          break;
        }
      }
    }
    // No card it may lay: a click on its first card ends the game.
    if (!playing) session.clickMouse(HandPlace(1, 1).x, HandPlace(1, 1).y);
  };
  ClickAt(1, kOnePlayerButton);
  At(3, [&watch] { watch(3); });
  session.run(velmir::Main);
  ASSERT_TRUE(over) << "the game did not end";
  std::string verdict;
  for (const auto& call : session.drawnCalls())
    if (call.text == "PL1 Win" || call.text == "PL2 Win") verdict = call.text;
  ASSERT_FALSE(verdict.empty()) << "no verdict drawn";
  want.push_back({verdict == "PL1 Win" ? "game_won" : "game_lost", 400, 1, session.framesShown()});
  // Within one frame the computer's answer may come before the trick's sound.
  std::vector<platform::testing::HeardSound> heard = takeSounds();
  auto byFrame = [](const auto& a, const auto& b) { return a.frame < b.frame; };
  std::stable_sort(heard.begin(), heard.end(), byFrame);
  std::stable_sort(want.begin(), want.end(), byFrame);
  auto byName = [](auto& list) {
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
      return a.frame != b.frame ? a.frame < b.frame : a.name < b.name;
    });
  };
  byName(heard);
  byName(want);
  test_support::ExpectHeard(heard, want, kWidth);
  EXPECT_GT(want.size(), 60u) << "a whole game lays many cards";
}

}  // namespace
}  // namespace velmir::test
