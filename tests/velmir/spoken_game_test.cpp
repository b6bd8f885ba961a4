// Velmir by ear through the real frames, where a key could go unanswered: a refused card, the
// end of a game and why it ended, the reading keys on the game-over screen, the game-over Enter,
// keys typed before a screen showed, and the screens' lines said in full once a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/speech.h"
#include "platform/testing/session.h"
#include "tests/support/case_name.h"
#include "tests/support/spoken_lines.h"
#include "tests/velmir/headless.h"
#include "tests/velmir/spoken_texts.h"
#include "velmir/globals.h"
#include "velmir/rules.h"

namespace platform::testing {
void PrintTo(const SpokenLine& line, std::ostream* os);  // in speech_test.cpp
}  // namespace platform::testing

namespace velmir::test {
namespace {

using platform::kKeyDown;
using platform::kKeyEnter;
using platform::kKeyEscape;
using platform::kKeyRight;
using platform::testing::SpokenLine;
using Lines = std::vector<SpokenLine>;

constexpr auto Event = support::event;
constexpr auto Focus = support::focus;
constexpr auto Shown = support::shown;

class SpokenGameTest : public support::WithSpeech<HeadlessTest> {
 protected:
  // What was said from now on, taken after frame `frame`.
  void Said(int frame, Lines& into) {
    At(frame, [&into] {
      const Lines lines = platform::testing::takeSpoken();
      into.insert(into.end(), lines.begin(), lines.end());
    });
  }
  // Forgets what was said until after frame `frame`.
  void Forget(int frame) {
    At(frame, [] { platform::testing::takeSpoken(); });
  }

  // A two-player game in which seat 1 holds only the cards of these hand slots from frame 3 on,
  // and seat 2 has `seat2Score` points.
  void TwoPlayersHolding(std::vector<int> slots, int seat2Score) {
    ClickAt(1, kTwoPlayerButton);
    At(3, [slots, seat2Score] {
      for (int s = 1; s <= 110; ++s)
        if (std::find(slots.begin(), slots.end(), s) == slots.end()) plrs[1].crd[s] = nullptr;
      plrs[2].u = seat2Score;
    });
  }
};

// A press on a blocked card says so, and the card stays in the hand: seat 1 plays its 0, so
// seat 2's first card, a 0 as well, is refused by Enter and by a click.
TEST_F(SpokenGameTest, ARefusedCardIsSaidAndStaysInTheHand) {
  ClickAt(1, kTwoPlayerButton);
  Forget(3);
  Keys(4, {kKeyRight, kKeyEnter, kKeyEnter});
  ClickAt(10, HandPlace(2, 1));
  Lines said;
  Said(13, said);
  At(13, [] {
    EXPECT_EQ(cnt[1], 1);
    EXPECT_EQ(cnt[2], 0) << "nothing played for seat 2";
    EXPECT_EQ(turn, 2) << "seat 2 still to move";
    int held = 0;
    for (o* card : plrs[2].crd) held += card != nullptr;
    EXPECT_EQ(held, 55);
  });
  RunTo(13);
  EXPECT_EQ(said, (Lines{Focus("Player 1: 0, card 1 of 8"), Event("Player 1 plays 0."),
                         Event("0 is blocked."), Event("0 is blocked.")}))
      << Shown(said);
}

struct EndCase {
  const char* name;
  int seat2Score;       // seat 1 ends with its last card, a 10, which takes 10 from the table
  const char* verdict;  // the screen shows "PL2 Win" on a tie
};
PRINT_CASE_BY_NAME(EndCase)

class GameEnd : public SpokenGameTest, public ::testing::WithParamInterface<EndCase> {};

// Seat 1 plays its last card by keys; the game-over line says why the game ended and who won,
// T, S and H read the screen, and one Enter starts a game against the computer.
TEST_P(GameEnd, IsSaidReadAndLeftWithOneEnter) {
  const EndCase& c = GetParam();
  TwoPlayersHolding({11}, c.seat2Score);
  Forget(5);
  const int after = Keys(4, {kKeyRight, kKeyEnter});  // frame 7 plays, frame 8 ends the game
  Lines said;
  Keys(after + 2, {'T', 'S', 'H', kKeyEnter});
  Said(after + 10, said);
  At(after + 10, [] { EXPECT_EQ(scr, kOnePlayerGame) << "the first Enter started the game"; });
  RunTo(after + 10);
  const std::string scores =
      "Scores: player 1 has 10 points, player 2 has " + std::to_string(c.seat2Score) + " points.";
  EXPECT_EQ(said,
            (Lines{Event("Player 1 plays 10."),
                   Event("Game over. Player 1's hand is empty. " + std::string(c.verdict) +
                         " Player 1 takes 10 from the table. " + scores + " " + kGameOverKeys),
                   Event("Trick empty."), Event(scores + " " + c.verdict),
                   Event("Player 1's hand is empty. " + HandLine("Player 2's", kFullHand)),
                   Event(kOnePlayer)}))
      << Shown(said);
}

INSTANTIATE_TEST_SUITE_P(Verdicts, GameEnd,
                         ::testing::Values(EndCase{"SeatOneAhead", 0, "Player 1 wins."},
                                           EndCase{"Tie", 10, "Player 2 wins on a tie."},
                                           EndCase{"SeatTwoAhead", 25, "Player 2 wins."}),
                         support::caseName);

// Seat 1 holds two 0s and plays one; seat 2 plays a 1; seat 1's other 0 repeats its own latest
// card, so trying it ends the game.
TEST_F(SpokenGameTest, TheSeatToMoveWithNoPlayableCardIsSaidToHaveEndedIt) {
  TwoPlayersHolding({1, 12}, 0);
  Forget(11);
  Keys(4, {kKeyRight, kKeyEnter, kKeyRight, kKeyEnter, kKeyEnter});
  Lines said;
  Said(16, said);
  RunTo(16);
  EXPECT_EQ(said, (Lines{Event("Game over. Player 1 has no playable card. Player 2 wins. Player 2 "
                               "takes 1 from the table. Scores: player 1 has 0 points, player 2 "
                               "has 1 point. " +
                               kGameOverKeys)}))
      << Shown(said);
}

// With two players a full trick's line names the key that ends it, Enter on the mover's hand
// ends it without playing that card, and the trick's end says who moves next. Seven plays are
// made by the rules at frame 3 (hand slot s holds value s - 1 in both hands): seat 1 lays 10,
// 9, 8, 7 and seat 2 lays 0, 1, 2; seat 2's first card is then its 3, which fills the trick.
TEST_F(SpokenGameTest, TwoPlayersHearATrickEndAndWhoMovesNext) {
  ClickAt(1, kTwoPlayerButton);
  At(3, [] {
    for (auto [seat, slot] : {std::pair{1, 11}, {2, 1}, {1, 10}, {2, 2}, {1, 9}, {2, 3}, {1, 8}})
      ASSERT_EQ(PlyCrd(seat, slot), 1) << "seat " << seat << " slot " << slot;
    platform::testing::takeSpoken();
  });
  Keys(4, {kKeyRight, kKeyEnter, kKeyEnter});
  Lines said;
  Said(11, said);
  At(11, [] {
    EXPECT_EQ(cnt[1] + cnt[2], 0) << "the trick ended";
    EXPECT_EQ(plrs[1].u, 40);
    int held = 0;
    for (o* card : plrs[1].crd) held += card != nullptr;
    EXPECT_EQ(held, 51) << "the Enter that ended the trick played no card of seat 1";
  });
  RunTo(11);
  EXPECT_EQ(said, (Lines{Focus("Player 2: 3, card 1 of 8"),
                         Event("Player 2 plays 3. Trick full, Enter ends it."),
                         Event("Player 1 takes 40, 34 to 6. Scores: player 1 has 40 points, "
                               "player 2 has 0 points. Player 2's turn.")}))
      << Shown(said);
}

// A reading key typed with the Enter that leaves the start screen is not read on the game's.
TEST_F(SpokenGameTest, AReadingKeyTypedBeforeTheScreenShowedIsForgotten) {
  Keys(4, {kKeyDown});
  At(6, [this] {
    session.tapKey(kKeyEnter);
    session.tapKey('H');
  });
  Keys(10, {'H'});
  Lines said;
  Said(14, said);
  RunTo(14);
  EXPECT_EQ(
      said,
      (Lines{Event(kStart), Focus("One player"), Event(kOnePlayer),
             Event(HandLine("Your", kFullHand) + " The computer shows 0, 1, 2, 3, 4, 5, 6, 7.")}))
      << Shown(said);
}

// Each screen's keys are said the first time it shows in the run; after that its name alone.
TEST_F(SpokenGameTest, AScreensKeysAreSaidTheFirstTimeOnly) {
  ClickAt(2, kOnePlayerButton);
  Keys(6, {kKeyEscape});
  ClickAt(10, kTwoPlayerButton);
  Keys(14, {kKeyEscape});
  ClickAt(18, kOnePlayerButton);
  Lines said;
  Said(22, said);
  RunTo(22);
  EXPECT_EQ(said, (Lines{Event(kStart), Event(kOnePlayer), Event("Start."), Event(kTwoPlayers),
                         Event("Start."), Event("Game against the computer.")}))
      << Shown(said);
}

}  // namespace
}  // namespace velmir::test
