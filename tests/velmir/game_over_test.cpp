// The end of a game through the real frames: an empty hand ends it, the table is scored, the
// verdict and the larger score are drawn, and a press starts a one-player game.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/case_name.h"
#include "tests/velmir/headless.h"
#include "velmir/globals.h"

namespace velmir::test {
namespace {

class GameOverTest : public HeadlessTest {
 protected:
  // A two-player game in which seat 1 holds only the card of hand slot `slot`, which it plays
  // at frame 6; its hand is then empty and frame 7 is the first game-over frame.
  void PlayLastCard(int slot, int seat2Score) {
    ClickAt(1, kTwoPlayerButton);
    At(3, [slot, seat2Score] {
      for (int s = 1; s <= 110; ++s)
        if (s != slot) plrs[1].crd[s] = nullptr;
      plrs[2].u = seat2Score;
    });
    ClickAt(5, HandPlace(1, 1));
  }

  // The two texts of the game-over screen: white, turned -40 degrees, four times the font.
  static TextPixels Texts(const Frame& frame, const std::string& verdict,
                          const std::string& score) {
    return SampleText(frame, {{verdict, 300, 300, -40, 4, 4}, {score, 370, 310, -40, 4, 4}});
  }
  static bool White(const Frame::Pixel& p) { return p.r > 240 && p.g > 240 && p.b > 240; }
};

struct OverCase {
  std::string name;
  int slot;        // seat 1's last card: face value slot - 1
  int seat2Score;  // seat 2's points before the end
  int wantScore1;  // seat 1's points once the table is scored
  std::string verdict, shownScore;
};
PRINT_CASE_BY_NAME(OverCase)

class VerdictScreenTest : public GameOverTest, public ::testing::WithParamInterface<OverCase> {};

TEST_P(VerdictScreenTest, EmptyHandEndsGameAndShowsVerdict) {
  const OverCase& c = GetParam();
  PlayLastCard(c.slot, c.seat2Score);
  At(6, [&] {
    EXPECT_EQ(scr, kTwoPlayerGame) << "the last card is played with the hand";
    EXPECT_EQ(cnt[1], 1);
    session.moveMouse(700, 550);  // keep the pointer off the texts
  });
  // The first game-over frame already shows the verdict of the scored table; the next one too.
  auto expectScreen = [&](const char* which) {
    SCOPED_TRACE(which);
    ASSERT_EQ(scr, kGameOver);
    EXPECT_EQ(plrs[1].u, c.wantScore1) << "the card left on the table is scored once";
    EXPECT_EQ(cnt[1], 0);
    EXPECT_EQ(sums[1], 0);
    const Frame& frame = session.grabFrame();
    const TextPixels right = Texts(frame, c.verdict, c.shownScore);
    ASSERT_GT(right.on.size(), 200u);
    int notWhite = 0, strayWhite = 0;
    for (const Frame::Pixel& p : right.on) notWhite += !White(p);
    for (const Frame::Pixel& p : right.off) strayWhite += White(p);
    EXPECT_EQ(notWhite, 0);
    EXPECT_EQ(strayWhite, 0);
  };
  At(7, [&] { expectScreen("first game-over frame"); });
  At(8, [&] { expectScreen("second game-over frame"); });
  RunTo(8);
}

INSTANTIATE_TEST_SUITE_P(
    GameOver, VerdictScreenTest,
    ::testing::Values(OverCase{"SeatOneWins", 11, 0, 10, "PL1 Win", "10"},
                      OverCase{"TieGoesToSeatTwo", 11, 10, 10, "PL2 Win", "10"},
                      OverCase{"LargerScoreIsSeatTwos", 5, 25, 4, "PL2 Win", "25"},
                      // Behind before the table is scored, ahead after it.
                      OverCase{"TableTurnsTheGame", 11, 7, 10, "PL1 Win", "10"}),
    support::caseName);

TEST_F(GameOverTest, WrongTextsAreToldApart) {
  PlayLastCard(11, 0);
  At(6, [this] { session.moveMouse(700, 550); });
  At(8, [this] {
    for (auto [verdict, score] : {std::pair{"PL2 Win", "10"}, {"PL1 Win", "11"}}) {
      const TextPixels wrong = Texts(session.grabFrame(), verdict, score);
      int notWhite = 0;
      for (const Frame::Pixel& p : wrong.on) notWhite += !White(p);
      EXPECT_GT(notWhite, 0) << verdict << " " << score;
    }
  });
  RunTo(8);
}

TEST_F(GameOverTest, PressStartsAOnePlayerGame) {
  PlayLastCard(11, 0);
  ClickAt(8, {600, 100});
  At(9, [] {
    EXPECT_EQ(scr, kOnePlayerGame) << "whichever mode was played";
    EXPECT_EQ(plrs[1].u, 0);
    EXPECT_EQ(plrs[1].crd[1], objs[1]) << "a fresh deal";
    EXPECT_EQ(plrs[2].crd[55], objs[110]);
    EXPECT_EQ(turn, 1);
  });
  RunTo(9);
}

TEST_F(GameOverTest, GameOverScreenDrawsAsWorkedOut) {
  ClickAt(90, kTwoPlayerButton);
  At(92, [] {
    for (int s = 1; s <= 110; ++s)
      if (s != 11) plrs[1].crd[s] = nullptr;
    plrs[2].u = 37;
    plrs[1].u = 58;
  });
  ClickAt(94, HandPlace(1, 1));
  At(96, [this] { session.moveMouse(600, 120); });
  ExpectDrawnAsWorkedOut(100);
  At(100, [this] {
    EXPECT_EQ(scr, kGameOver);
    SaveShot("over");
  });
  RunTo(100);
}

}  // namespace
}  // namespace velmir::test
