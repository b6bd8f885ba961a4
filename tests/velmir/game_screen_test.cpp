// The game screens through the real frames: playing by clicks, ending a full trick with a press,
// scrolling the mover's hand, the score boxes and the computer's answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/velmir/headless.h"
#include "velmir/globals.h"
#include "velmir/rules.h"
#include "velmir/screens.h"

namespace velmir::test {
namespace {

class GameTest : public HeadlessTest {
 protected:
  // Starts a game with the given button: the game screen is laid out from frame 3 on.
  void StartGame(Point button) { ClickAt(1, button); }

  // From frame `from` on, every other frame, clicks a shown card of the seat to move that the
  // rules allow, `plays` times.
  void ClickPlayable(int from, int plays) {
    if (plays == 0) return;
    At(from, [this, from, plays] {
      session.clickMouse(PlayableCard().x, PlayableCard().y);
      ClickPlayable(from + 2, plays - 1);
    });
  }

  static Point PlayableCard() {
    const int p = turn;
    Blkd(p);
    for (int s = 1; s <= 110; ++s) {
      const o* card = plrs[p].crd[s];
      if (card && card->a > 0 && Playable(card)) {
        return {static_cast<int>(card->px), static_cast<int>(card->py)};
      }
    }
    ADD_FAILURE() << "seat " << p << " shows no playable card";
    return {0, 0};
  }
};

TEST_F(GameTest, ClickedCardMovesToTheTableAndTheTurnPasses) {
  StartGame(kTwoPlayerButton);
  At(3, [] {
    EXPECT_EQ(turn, 1);
    for (int n = 1; n <= 8; ++n) {
      EXPECT_EQ(objs[n]->px, HandPlace(1, n).x);
      EXPECT_EQ(objs[n]->py, HandPlace(1, n).y);
      EXPECT_EQ(objs[55 + n]->py, HandPlace(2, n).y);
    }
    EXPECT_EQ(objs[9]->a, 0.0f) << "eight cards show at most";
  });
  ClickAt(3, HandPlace(1, 3));  // card 3, face value 2
  At(4, [] {
    EXPECT_EQ(cnt[1], 1);
    EXPECT_EQ(tbl[1][1], objs[3]);
    EXPECT_EQ(plrs[1].crd[3], nullptr);
    EXPECT_EQ(turn, 2);
  });
  At(5, [] {
    EXPECT_EQ(objs[3]->px, 265);
    EXPECT_EQ(objs[3]->py, 350);
    EXPECT_EQ(objs[3]->rot, 10);
    EXPECT_EQ(sums[1], 2);
    EXPECT_EQ(objs[kLeft]->py, 190) << "the arrows move to the seat to move";
    EXPECT_EQ(objs[4]->px, HandPlace(1, 3).x) << "the hand closes up";
  });
  ClickAt(5, HandPlace(1, 1));  // seat 1 is not to move: nothing happens
  At(6, [] {
    EXPECT_EQ(cnt[1], 1);
    EXPECT_EQ(turn, 2);
  });
  RunTo(6);
}

TEST_F(GameTest, HoveredCardOfTheMoverRisesAndStays) {
  StartGame(kTwoPlayerButton);
  ClickAt(3, HandPlace(1, 1));  // seat 2 to move from frame 4
  At(5, [this] { session.moveMouse(HandPlace(2, 3).x, HandPlace(2, 3).y); });
  At(7, [] {
    ASSERT_EQ(hov, objs[58]);
    EXPECT_EQ(objs[58]->oy, -7.0f) << "3.5 a frame";
  });
  At(20, [this] {
    EXPECT_EQ(objs[58]->oy, -21.0f) << "it stops once 20 or more up, and does not decay";
    session.moveMouse(HandPlace(2, 3).x, 300);
  });
  At(22, [] { EXPECT_EQ(objs[58]->oy, -21.0f * 0.91f * 0.91f) << "off the pointer it settles"; });
  RunTo(22);
}

TEST_F(GameTest, HoveredCardOfTheWaitingSeatStays) {
  StartGame(kTwoPlayerButton);
  At(3, [this] { session.moveMouse(HandPlace(2, 3).x, HandPlace(2, 3).y); });
  At(8, [] {
    ASSERT_EQ(hov, objs[58]);
    EXPECT_EQ(objs[58]->oy, 0.0f);
  });
  RunTo(8);
}

// --- a press on a full trick ---

struct TrickPressCase {
  std::string name;
  Point press;
  bool seat2Plays;  // the same press plays seat 2's card
};
PRINT_CASE_BY_NAME(TrickPressCase)

class TrickPressTest : public GameTest, public ::testing::WithParamInterface<TrickPressCase> {};

TEST_P(TrickPressTest, EndsTheTrickBeforeTheHitTest) {
  const TrickPressCase& c = GetParam();
  StartGame(kTwoPlayerButton);
  ClickPlayable(3, 8);
  int sum1 = 0, sum2 = 0;
  o* pressed = nullptr;
  At(19, [&] {
    ASSERT_EQ(cnt[1], 4);
    ASSERT_EQ(cnt[2], 4);
    ASSERT_EQ(turn, 1);
    sum1 = sums[1];
    sum2 = sums[2];
    ASSERT_NE(sum1, sum2) << "pick plays that score";
    for (int i = 56; i <= 110; ++i) {
      if (objs[i]->a > 0 && objs[i]->px == c.press.x && objs[i]->py == c.press.y) pressed = objs[i];
    }
  });
  ClickAt(19, c.press);
  At(20, [&] {
    EXPECT_EQ(plrs[1].u, sum1 > sum2 ? sum1 + sum2 : 0);
    EXPECT_EQ(plrs[2].u, sum2 > sum1 ? sum1 + sum2 : 0);
    EXPECT_EQ(cnt[1], 0);
    EXPECT_EQ(cnt[2], c.seat2Plays ? 1 : 0);
    if (c.seat2Plays) {
      EXPECT_EQ(tbl[2][1], pressed);
      EXPECT_EQ(turn, 1);
    } else {
      EXPECT_EQ(turn, 2) << "seat 2 leads the next trick";
    }
  });
  RunTo(20);
}

INSTANTIATE_TEST_SUITE_P(Game, TrickPressTest,
                         ::testing::Values(TrickPressCase{"OnEmptySpace", {400, 20}, false},
                                           TrickPressCase{"OnLeadsOwnCard", HandPlace(1, 1), false},
                                           TrickPressCase{"OnNextLeadsCardPlaysIt", HandPlace(2, 2),
                                                          true}),
                         support::caseName);

// --- scrolling ---

struct ScrollCase {
  std::string name;
  Point arrow;
  int heldFrames;  // frames the button is down, the press's own frame included
  int wantSc;
  int wantFirst;  // card shown in place 1; the next places follow round the hand of 55
};
PRINT_CASE_BY_NAME(ScrollCase)

class ScrollTest : public GameTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(ScrollTest, HeldArrowTurnsTheMoversHandRound) {
  const ScrollCase& c = GetParam();
  StartGame(kTwoPlayerButton);
  At(3, [&] {
    session.moveMouse(c.arrow.x, c.arrow.y);
    session.pressMouse();
  });
  At(3 + c.heldFrames, [this] { session.releaseMouse(); });
  const int check = 6 + c.heldFrames;
  At(check, [&] {
    EXPECT_EQ(plrs[1].sc, c.wantSc);
    EXPECT_EQ(plrs[2].sc, 0) << "only the mover's hand scrolls";
    int shown = 0;
    for (int i = 1; i <= 55; ++i) shown += objs[i]->a > 0;
    EXPECT_EQ(shown, 8);
    for (int n = 1; n <= 8; ++n) {
      const o* card = objs[(c.wantFirst - 1 + n - 1) % 55 + 1];
      EXPECT_EQ(card->a, 1.0f) << "place " << n;
      EXPECT_EQ(card->px, HandPlace(1, n).x) << "place " << n;
      EXPECT_EQ(card->py, HandPlace(1, n).y) << "place " << n;
    }
  });
  RunTo(check);
}

INSTANTIATE_TEST_SUITE_P(Game, ScrollTest,
                         ::testing::Values(ScrollCase{"PressAloneStays", kRightArrowSeat1, 1, 0, 1},
                                           ScrollCase{"RightFour", kRightArrowSeat1, 5, 4, 5},
                                           ScrollCase{"RightWraps", kRightArrowSeat1, 58, 57, 3},
                                           ScrollCase{"LeftOne", kLeftArrowSeat1, 2, -1, 55},
                                           ScrollCase{"LeftEight", kLeftArrowSeat1, 9, -8, 48},
                                           ScrollCase{"LeftWraps", kLeftArrowSeat1, 61, -60, 51}),
                         support::caseName);

// --- score boxes ---

TEST_F(GameTest, ScoreBoxesShowTableSumOverScore) {
  StartGame(kTwoPlayerButton);
  At(3, [] {
    plrs[1].u = 30;
    plrs[2].u = 7;
  });
  ClickAt(3, HandPlace(1, 8));  // face value 7
  ClickAt(5, HandPlace(2, 5));  // face value 4
  ClickAt(7, HandPlace(1, 6));  // face value 5
  At(9, [this] {
    ASSERT_EQ(ScoreText(1), "12/30");
    ASSERT_EQ(ScoreText(2), "4/7");
    session.moveMouse(300, 300);  // keep the pointer off the boxes
  });
  At(11, [this] {
    const Frame& frame = session.grabFrame();
    // Light text over the shaded box: text width 8 a character, drawn twice as wide from
    // 705 - width, 4 below the box's top.
    auto check = [&](const std::string& text, int boxTop) {
      const double x = 705 - 8.0 * text.size();
      return SampleText(frame, {{text, x, boxTop + 4.0, 0, 2, 0.9}});
    };
    for (auto [text, top] : {std::pair{std::string("12/30"), 570}, {std::string("4/7"), 10}}) {
      const TextPixels pixels = check(text, top);
      ASSERT_GT(pixels.on.size(), 20u) << text;
      for (const Frame::Pixel& p : pixels.on) EXPECT_GT(p.r, 170) << text;
      for (const Frame::Pixel& p : pixels.off) EXPECT_LT(p.r, 150) << text;
    }
    // The same check tells a wrong score apart.
    const TextPixels wrong = check("12/31", 570);
    int dark = 0;
    for (const Frame::Pixel& p : wrong.on) dark += p.r < 150;
    EXPECT_GT(dark, 0);
  });
  RunTo(11);
}

// A whole trick of cards whose values the test chose, ended by a press: the boxes show the
// table sums, then the larger sum's seat with both sums as its score and the table cleared.
TEST_F(GameTest, ScoreBoxesShowTheTrickTakenByTheLargerSum) {
  StartGame(kTwoPlayerButton);
  // From the right of each hand, so the places to the left keep their cards: seat 1 plays 7, 5,
  // 3 and 1 (16), seat 2 plays 6, 4, 2 and 0 (12); no value repeats a blocked one.
  int frame = 3;
  for (int place = 8; place >= 1; --place) {
    ClickAt(frame, HandPlace(place % 2 == 0 ? 1 : 2, place));
    frame += 2;
  }
  At(frame, [this] { session.moveMouse(300, 300); });
  auto expectBoxes = [this](const std::string& seat1, const std::string& seat2) {
    const Frame& shown = session.grabFrame();
    for (auto [text, top] : {std::pair{seat1, 570}, {seat2, 10}}) {
      const double x = 705 - 8.0 * text.size();
      const TextPixels pixels = SampleText(shown, {{text, x, top + 4.0, 0, 2, 0.9}});
      ASSERT_GT(pixels.on.size(), 10u) << text;
      int dark = 0, light = 0;
      for (const Frame::Pixel& p : pixels.on) dark += p.r <= 170;
      for (const Frame::Pixel& p : pixels.off) light += p.r >= 150;
      EXPECT_EQ(dark, 0) << "glyph pixels of " << text << " not lit";
      EXPECT_EQ(light, 0) << "pixels around the glyphs of " << text << " lit";
    }
  };
  At(frame + 2, [&] {
    expectBoxes("16/0", "12/0");
    session.clickMouse(400, 20);  // ends the trick
  });
  At(frame + 4, [&] { expectBoxes("0/28", "0/0"); });
  RunTo(frame + 4);
}

// --- the computer ---

TEST_F(GameTest, ComputerAnswersInTheFrameOfThePlay) {
  StartGame(kOnePlayerButton);
  ClickAt(3, HandPlace(1, 4));  // face value 3
  At(4, [] {
    EXPECT_EQ(cnt[1], 1);
    ASSERT_EQ(cnt[2], 1);
    EXPECT_NE(tbl[2][1]->wrt, 3) << "the opponent's latest value is blocked";
    EXPECT_EQ(turn, 1);
  });
  ClickPlayable(5, 3);  // three more each
  At(11, [] {
    EXPECT_EQ(cnt[1], 4);
    EXPECT_EQ(cnt[2], 4);
    EXPECT_EQ(turn, 1);
  });
  ClickAt(11, {400, 20});
  At(12, [] {
    EXPECT_EQ(cnt[1], 0);
    EXPECT_EQ(cnt[2], 1) << "the computer leads the second trick at once";
    EXPECT_EQ(turn, 1);
  });
  RunTo(12);
}

TEST_F(GameTest, GameAgainstTheComputerDrawsAsWorkedOut) {
  // After the fly-in has landed, as a player would start.
  ClickAt(90, kOnePlayerButton);
  ClickPlayable(92, 3);
  At(98, [this] { session.moveMouse(HandPlace(1, 4).x, HandPlace(1, 4).y); });
  ExpectDrawnAsWorkedOut(130);
  At(130, [this] {
    EXPECT_EQ(cnt[1], 3) << "seat 1 has three cards out";
    EXPECT_EQ(cnt[2], 3) << "and the computer answered each";
    SaveShot("game");
  });
  RunTo(130);
}

}  // namespace
}  // namespace velmir::test
