// The rules of play as tables: blocked values, refused and accepted plays, scoring a trick,
// the lead passing trick by trick, the verdict and the scrolled hand display.
#include "velmir/rules.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/velmir/deal.h"
#include "velmir/globals.h"
#include "velmir/screens.h"

namespace velmir::test {
namespace {

// --- Blkd ---

struct BlkdCase {
  std::string name;
  int p;
  std::vector<int> own, opponent;  // table rows, oldest first
  // Places 1 to 3 hold the seat's own latest value, then the other seat's latest and second
  // latest. Place 0 is -1 in each row of the table. A missing card gives -1 and not 0, because 0
  // is a face value.
  std::array<int, 4> want;
};
PRINT_CASE_BY_NAME(BlkdCase)

class BlkdTest : public DealTest, public ::testing::WithParamInterface<BlkdCase> {};

TEST_P(BlkdTest, BlocksOwnLatestAndOpponentsTwoLatest) {
  const BlkdCase& c = GetParam();
  Lay(c.p, c.own);
  // Seats are numbered 1 and 2, so 3 - p is the other one.
  Lay(3 - c.p, c.opponent);
  EXPECT_EQ(Blkd(c.p), c.want);
  EXPECT_EQ(blk, c.want) << "the result is also kept in blk";
}

// Older cards stop blocking. In SeatTwoBothRows seat 2's row {1, 6} gives 6 and seat 1's row {8,
// 0, 10} gives 10 and 0, so 1 and 8 are free again.
INSTANTIATE_TEST_SUITE_P(
    Rules, BlkdTest,
    ::testing::Values(BlkdCase{"EmptyTable", 1, {}, {}, {-1, -1, -1, -1}},
                      BlkdCase{"OwnLatestOnly", 1, {3, 7}, {}, {-1, 7, -1, -1}},
                      BlkdCase{"OpponentSingleCard", 1, {}, {4}, {-1, -1, 4, -1}},
                      BlkdCase{"OpponentTwoLatest", 1, {}, {2, 5, 9}, {-1, -1, 9, 5}},
                      BlkdCase{"SeatTwoBothRows", 2, {1, 6}, {8, 0, 10}, {-1, 6, 10, 0}},
                      BlkdCase{"FullTrick", 1, {1, 2, 3, 4}, {5, 6, 7, 8}, {-1, 4, 8, 7}}),
    support::caseName);

// --- PlyCrd ---

struct PlayCase {
  std::string name;
  int p;
  std::vector<int> own, opponent;
  int slot;  // after the deal, slot s of either seat holds face value (s - 1) mod 11
  bool played;
};
PRINT_CASE_BY_NAME(PlayCase)

class PlyCrdTest : public DealTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(PlyCrdTest, PlaysOnlyAllowedCards) {
  const PlayCase& c = GetParam();
  Lay(c.p, c.own);
  Lay(3 - c.p, c.opponent);
  turn = c.p;
  // Taken before the play, since a successful PlyCrd empties the slot. For an empty slot this is
  // null, and the refused branch then checks that the slot is still null.
  o* card = plrs[c.p].crd[c.slot];
  const int before = cnt[c.p];

  EXPECT_EQ(PlyCrd(c.p, c.slot), c.played ? 1 : 0);
  // PlyCrd also returns 0 when it ends the game for lack of a playable card. This keeps the
  // refusals here apart from that outcome.
  EXPECT_NE(scr, kGameOver);
  if (c.played) {
    EXPECT_EQ(cnt[c.p], before + 1);
    // Table rows count from 1, so the new count is also the index of the card just laid.
    EXPECT_EQ(tbl[c.p][cnt[c.p]], card);
    EXPECT_EQ(plrs[c.p].crd[c.slot], nullptr);
    EXPECT_EQ(turn, 3 - c.p);
  } else {
    EXPECT_EQ(cnt[c.p], before);
    EXPECT_EQ(plrs[c.p].crd[c.slot], card);
    EXPECT_EQ(turn, c.p) << "a refused play keeps the turn";
  }
}

// Slots translate to values through the deal: slot 6 holds 5 and meets the seat's own latest 5,
// while slot 5 holds 4, which lies third from the end of {4, 7, 9} and no longer blocks. Slot 11
// holds 10, which none of 3, 7 and 6 blocks, so in the last row it is the four cards already out
// that refuse it.
INSTANTIATE_TEST_SUITE_P(
    Rules, PlyCrdTest,
    ::testing::Values(PlayCase{"EmptyTableAnyCard", 1, {}, {}, 7, true},
                      PlayCase{"EmptySlotRefused", 1, {}, {}, 56, false},
                      PlayCase{"OwnLatestBlocks", 1, {2, 5}, {}, 6, false},
                      PlayCase{"OwnSecondLatestPlayable", 1, {2, 5}, {}, 3, true},
                      PlayCase{"OpponentLatestBlocks", 2, {}, {7, 9}, 10, false},
                      PlayCase{"OpponentSecondLatestBlocks", 2, {}, {7, 9}, 8, false},
                      PlayCase{"OpponentThirdLatestPlayable", 1, {}, {4, 7, 9}, 5, true},
                      PlayCase{"FourCardsOutRefused", 1, {0, 1, 2, 3}, {4, 5, 6, 7}, 11, false}),
    support::caseName);

struct ShiftCase {
  std::string name;
  int p;
  int out;  // cards the seat already has on the table
  // The offsets the card has right after the play, before a frame has moved it.
  float ox, oy;
};
PRINT_CASE_BY_NAME(ShiftCase)

class PlayShiftTest : public DealTest, public ::testing::WithParamInterface<ShiftCase> {};

TEST_P(PlayShiftTest, CardGlidesInFromAlternatingSides) {
  const ShiftCase& c = GetParam();
  // The parentheses matter: they make a row of c.out zeros, where braces would make the two values
  // c.out and 0. Zeros block only value 0, so the value 1 card below stays playable.
  Lay(c.p, std::vector<int>(c.out, 0));
  turn = c.p;
  o* card = plrs[c.p].crd[2];  // face value 1
  ASSERT_EQ(PlyCrd(c.p, 2), 1);
  EXPECT_EQ(card->ox, c.ox);
  EXPECT_EQ(card->oy, c.oy);
}

// The side depends on how many cards the seat has out: seat 1 starts from -400 with none out and
// from 400 with one or three. Seat 2 mirrors both signs.
INSTANTIATE_TEST_SUITE_P(Rules, PlayShiftTest,
                         ::testing::Values(ShiftCase{"SeatOneFirst", 1, 0, -400, 70},
                                           ShiftCase{"SeatOneSecond", 1, 1, 400, 70},
                                           ShiftCase{"SeatOneFourth", 1, 3, 400, 70},
                                           ShiftCase{"SeatTwoFirst", 2, 0, 400, -70},
                                           ShiftCase{"SeatTwoSecond", 2, 1, -400, -70}),
                         support::caseName);

// A seat whose every card is blocked ends the game when it tries to play, whatever else
// would refuse the play: the playable test comes first.
struct NoPlayCase {
  std::string name;
  std::vector<int> own;  // seat 1's table row; the hand holds only value 3 cards
  int slot;
};
PRINT_CASE_BY_NAME(NoPlayCase)

class NoPlayableTest : public DealTest, public ::testing::WithParamInterface<NoPlayCase> {};

TEST_P(NoPlayableTest, EndsGameBeforeOtherChecks) {
  const NoPlayCase& c = GetParam();
  SetHand(1, {3, 3, 3});
  Lay(1, c.own);
  // This one card blocks the whole hand of 3s, whatever lies in seat 1's own row.
  Lay(2, {3});
  turn = 1;
  scr = kTwoPlayerGame;
  // Set to a nonzero value so that the check for 0 below shows that PlyCrd resets it.
  clk = 1;
  EXPECT_EQ(PlyCrd(1, c.slot), 0);
  EXPECT_EQ(scr, kGameOver);
  EXPECT_EQ(clk, 0);
  EXPECT_NE(plrs[1].crd[1], nullptr);
  EXPECT_EQ(cnt[1], static_cast<int>(c.own.size()));
}

// The last two rows would be refused anyway, for the slot or for the four cards out. They show
// that neither refusal returns before the game is ended.
INSTANTIATE_TEST_SUITE_P(Rules, NoPlayableTest,
                         ::testing::Values(NoPlayCase{"BlockedCard", {}, 1},
                                           NoPlayCase{"EmptySlot", {5}, 40},
                                           NoPlayCase{"TrickFull", {0, 1, 2, 4}, 1}),
                         support::caseName);

// The counterpart to the cases above: a single free card, the 6, keeps the game going. The refused
// 3 leaves the turn with seat 1, which is why the second call can succeed at once.
TEST_F(DealTest, SeatWithOnePlayableCardMayStillPlay) {
  SetHand(1, {3, 3, 6});
  Lay(2, {3});
  turn = 1;
  EXPECT_EQ(PlyCrd(1, 1), 0);
  EXPECT_EQ(PlyCrd(1, 3), 1);
  EXPECT_NE(scr, kGameOver);
}

// --- EndTrk ---

struct TrickCase {
  std::string name;
  std::vector<int> seat1, seat2;  // table rows
  int u1, u2;                     // scores before
  int want1, want2;               // scores after
};
PRINT_CASE_BY_NAME(TrickCase)

class EndTrkTest : public DealTest, public ::testing::WithParamInterface<TrickCase> {};

TEST_P(EndTrkTest, LargerSumTakesBothAndTableEmpties) {
  const TrickCase& c = GetParam();
  Lay(1, c.seat1);
  Lay(2, c.seat2);
  // EndTrk scores from sums and does not add up the rows itself, so they must be computed first.
  SumTable();
  // The cards are collected beforehand because EndTrk clears the table, and they could not be
  // found through tbl afterwards.
  std::vector<o*> out;
  for (int p = 1; p <= 2; ++p)
    for (int i = 1; i <= cnt[p]; ++i) out.push_back(tbl[p][i]);
  // A known visible value, so that 0 afterwards can only come from EndTrk.
  for (o* card : out) card->a = 1;
  plrs[1].u = c.u1;
  plrs[2].u = c.u2;
  turn = 1;

  EndTrk();
  EXPECT_EQ(plrs[1].u, c.want1);
  EXPECT_EQ(plrs[2].u, c.want2);
  // The turn passes in every row, also on equal sums and on an empty table.
  EXPECT_EQ(turn, 2);
  EXPECT_EQ(cnt[1], 0);
  EXPECT_EQ(cnt[2], 0);
  for (o* card : out) EXPECT_EQ(card->a, 0) << "cards leave the game";
  for (int p = 1; p <= 2; ++p)
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(tbl[p][i], nullptr);
}

// The winner adds both sums to its old score: 20 against 15 gives seat 1 35 points, and 10 against
// 30 turns seat 2's 4 into 44. At 12 against 12 the cards go and nobody scores.
INSTANTIATE_TEST_SUITE_P(
    Rules, EndTrkTest,
    ::testing::Values(TrickCase{"FirstSeatLarger", {10, 5, 5, 0}, {10, 5, 0, 0}, 0, 0, 35, 0},
                      TrickCase{"SecondSeatLarger", {1, 2, 3, 4}, {9, 8, 7, 6}, 10, 4, 10, 44},
                      TrickCase{"EqualSumsScoreNothing", {6, 6}, {2, 10}, 7, 9, 7, 9},
                      TrickCase{"EmptyTable", {}, {}, 3, 0, 3, 0}),
    support::caseName);

// The rows say 1 against 9, yet seat 1 gains 5 + 0, because EndTrk trusts sums over the cards
// lying there.
TEST_F(DealTest, EndTrkScoresWithTheSumsItIsGiven) {
  Lay(1, {1});
  Lay(2, {9});
  sums[1] = 5;  // as the last game frame computed them, before seat 2's card came
  sums[2] = 0;
  EndTrk();
  EXPECT_EQ(plrs[1].u, 5);
  EXPECT_EQ(plrs[2].u, 0);
}

// Two steps make the lead alternate. Eight plays hand the turn back and forth until it is with the
// leader again, then EndTrk passes it to the other seat.
TEST_F(DealTest, LeadAlternatesTrickByTrick) {
  EXPECT_EQ(turn, 1) << "a new game gives seat 1 the first lead";
  for (int trick = 1; trick <= 4; ++trick) {
    const int lead = trick % 2 == 1 ? 1 : 2;
    ASSERT_EQ(turn, lead) << "trick " << trick;
    for (int play = 0; play < 8; ++play) {
      const int p = turn;
      ASSERT_EQ(p, play % 2 == 0 ? lead : 3 - lead);
      ASSERT_EQ(PlyCrd(p, FirstPlayableSlot(p)), 1);
    }
    EXPECT_EQ(turn, lead);
    // The refusal must also leave the turn alone, or the EndTrk below would hand the next lead to
    // the wrong seat.
    EXPECT_EQ(PlyCrd(lead, FirstPlayableSlot(lead)), 0) << "the lead's fifth card is refused";
    SumTable();
    EndTrk();
  }
}

// --- Verdict ---

struct VerdictCase {
  std::string name;
  int u1, u2;
  std::string want;
};
PRINT_CASE_BY_NAME(VerdictCase)

class VerdictTest : public DealTest, public ::testing::WithParamInterface<VerdictCase> {};

// Seat 1 needs strictly more points, so a game in which nobody scored also goes to seat 2.
TEST_P(VerdictTest, MoreScoreWinsAndATieGoesToSeatTwo) {
  plrs[1].u = GetParam().u1;
  plrs[2].u = GetParam().u2;
  EXPECT_EQ(Verdict(), GetParam().want);
}

INSTANTIATE_TEST_SUITE_P(Rules, VerdictTest,
                         ::testing::Values(VerdictCase{"SeatOneAhead", 35, 0, "PL1 Win"},
                                           VerdictCase{"SeatTwoAhead", 10, 11, "PL2 Win"},
                                           VerdictCase{"Tie", 20, 20, "PL2 Win"},
                                           VerdictCase{"NoPoints", 0, 0, "PL2 Win"}),
                         support::caseName);

// --- the hand display ---

struct IndexCase {
  std::string name;
  // Scroll offset, display place counted from 1, number of cards in the hand, and the expected
  // card, also counted from 1.
  int sc, m, k, want;
};
PRINT_CASE_BY_NAME(IndexCase)

class HandIndexTest : public ::testing::TestWithParam<IndexCase> {};

TEST_P(HandIndexTest, ScrollsCyclically) {
  const IndexCase& c = GetParam();
  EXPECT_EQ(HandIndex(c.sc, c.m, c.k), c.want);
}

// The rows follow (m - 1 + sc) modulo k, plus 1: for sc 9, m 3, k 10 that is 11 modulo 10, plus 1,
// so 2. The negative rows matter because % in C++ keeps the sign: -12 % 10 is -2, which must still
// come out as card 9.
INSTANTIATE_TEST_SUITE_P(Display, HandIndexTest,
                         ::testing::Values(IndexCase{"NoScroll", 0, 3, 10, 3},
                                           IndexCase{"RightWraps", 9, 3, 10, 2},
                                           IndexCase{"RightManyTurns", 47, 1, 10, 8},
                                           IndexCase{"LeftOne", -1, 1, 10, 10},
                                           IndexCase{"LeftOneSecondPlace", -1, 2, 10, 1},
                                           IndexCase{"LeftEight", -8, 1, 10, 3},
                                           IndexCase{"LeftPastAWholeTurn", -12, 1, 10, 9},
                                           IndexCase{"SmallHand", -4, 3, 3, 2}),
                         support::caseName);

TEST(HandIndex, EveryScrollShowsDistinctConsecutiveCards) {
  for (int k : {1, 3, 8, 10, 55}) {
    // More than two full turns in both directions, even for the hand of 55.
    for (int sc = -130; sc <= 130; ++sc) {
      std::set<int> shown;
      // A hand of fewer than 8 cards fills only as many places as it has cards; beyond that, cards
      // would repeat.
      const int places = k < 8 ? k : 8;
      for (int m = 1; m <= places; ++m) {
        const int x = HandIndex(sc, m, k);
        ASSERT_GE(x, 1);
        ASSERT_LE(x, k);
        if (m > 1) {
          // The remainder before adding 1 lets the last card be followed by the first: with k 10,
          // card 10 gives 0 + 1.
          ASSERT_EQ(x, HandIndex(sc, m - 1, k) % k + 1) << "sc " << sc << " k " << k;
        }
        shown.insert(x);
      }
      // The set drops duplicates, so its size equals the number of places only if no card was
      // shown twice.
      EXPECT_EQ(static_cast<int>(shown.size()), places) << "sc " << sc << " k " << k;
    }
  }
}

}  // namespace
}  // namespace velmir::test
