// The match rule, the hit test and the deal of a Zinko-Speed round, on a freshly built deck.
#include "zinko/rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "platform/random.h"
#include "tests/support/case_name.h"
#include "zinko/frame.h"
#include "zinko/globals.h"

namespace {

// Checks the rule functions directly, without a session or frames. The rules work on global state,
// so the fixture resets it before and after each test and gives the deck its card indices in
// between. isMatch is tested first with chosen triples and then over all pairs; the deal test
// builds on it to find which offered card completes the two top cards. inRect needs only its
// arguments, so its tests do without the fixture.
class RulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zinko::reset();
    for (int n = 0; n < zinko::kDeckSize; ++n) zinko::setCardIndex(zinko::deck[n], n);
  }
  void TearDown() override { zinko::reset(); }
};

// Three card indices and the expected result, 1 or 0. The cases are easiest to read in base 3,
// where a match has each of the four digits either equal in all three cards or different in all
// three. 13, 40 and 67 are 0111, 1111 and 2111, a match; 0, 1 and 29 are 0000, 0001 and 1002, no
// match because the first digit is 0, 0, 1.
struct TripleCase {
  const char* name;
  int a, b, c;
  int match;
};

class IsMatchTest : public RulesTest, public ::testing::WithParamInterface<TripleCase> {};

TEST_P(IsMatchTest, JudgesTheTriple) {
  const TripleCase& t = GetParam();
  EXPECT_EQ(zinko::isMatch(t.a, t.b, t.c), t.match);
  // The order of the three cards never matters.
  EXPECT_EQ(zinko::isMatch(t.c, t.a, t.b), t.match);
  // Together the three calls put each card once in each argument position.
  EXPECT_EQ(zinko::isMatch(t.b, t.c, t.a), t.match);
}

INSTANTIATE_TEST_SUITE_P(
    Triples, IsMatchTest,
    ::testing::Values(
        TripleCase{"AnAllDifferent", 0, 1, 2, 1}, TripleCase{"AdAllDifferent", 0, 3, 6, 1},
        TripleCase{"FaAllDifferent", 0, 9, 18, 1}, TripleCase{"FmAllDifferent", 0, 27, 54, 1},
        TripleCase{"EverythingDifferent", 0, 40, 80, 1},
        TripleCase{"MixedAllEqualAndAllDifferent", 13, 40, 67, 1},
        TripleCase{"SameCardThrice", 5, 5, 5, 1}, TripleCase{"AnTwoAndOne", 0, 1, 3, 0},
        TripleCase{"AdTwoAndOne", 0, 3, 3, 0}, TripleCase{"FaTwoAndOne", 0, 9, 9, 0},
        TripleCase{"OnlyFmTwoAndOne", 0, 1, 29, 0}, TripleCase{"PairWithItself", 7, 30, 7, 0}),
    support::caseName);

// Goes through all 81 x 80 = 6480 ordered pairs. Cards 0 and 1, for example, are completed by 2
// alone. The memory tests rely on this when they take any other third card as a miss.
TEST_F(RulesTest, EveryPairHasExactlyOneThirdCardDifferentFromBoth) {
  for (int a = 0; a < zinko::kDeckSize; ++a) {
    for (int b = 0; b < zinko::kDeckSize; ++b) {
      if (a == b) continue;
      int completions = 0, third = -1;
      for (int c = 0; c < zinko::kDeckSize; ++c) {
        if (zinko::isMatch(a, b, c)) {
          ++completions;
          third = c;
        }
      }
      ASSERT_EQ(completions, 1) << "pair " << a << ", " << b;
      ASSERT_NE(third, a);
      ASSERT_NE(third, b);
      ASSERT_EQ(zinko::isMatch(a, b, a), 0);
    }
  }
}

struct PointCase {
  const char* name;
  int px, py;
  int inside;
};

class InRectTest : public ::testing::TestWithParam<PointCase> {};

// The box (10, 20) with width 30 and height 40: inside are 11..39 and 21..59.
TEST_P(InRectTest, StrictEdges) {
  const PointCase& p = GetParam();
  // The arguments are the point, the box's corner, then width and height. The far edges are 10 +
  // 30 = 40 and 20 + 40 = 60, and both lie outside.
  EXPECT_EQ(zinko::inRect(p.px, p.py, 10, 20, 30, 40), p.inside);
}

// The last two points are within the box on one axis only, so a test that forgot the other axis
// would fail.
INSTANTIATE_TEST_SUITE_P(
    Points, InRectTest,
    ::testing::Values(
        PointCase{"Centre", 25, 40, 1}, PointCase{"LeftEdge", 10, 40, 0},
        PointCase{"JustRightOfLeftEdge", 11, 40, 1}, PointCase{"JustLeftOfRightEdge", 39, 40, 1},
        PointCase{"RightEdge", 40, 40, 0}, PointCase{"TopEdge", 25, 20, 0},
        PointCase{"JustBelowTopEdge", 25, 21, 1}, PointCase{"JustAboveBottomEdge", 25, 59, 1},
        PointCase{"BottomEdge", 25, 60, 0}, PointCase{"TopLeftCorner", 10, 20, 0},
        PointCase{"InsideColumnsAboveBox", 25, 5, 0}, PointCase{"InsideRowsRightOfBox", 45, 40, 0}),
    support::caseName);

// With both edges excluded, a width of w leaves w - 1 columns. From 5 with width 1 nothing lies
// strictly between 5 and 6; with width 2 only 6 remains.
TEST(InRectSizeTest, TooNarrowBoxesHoldNothing) {
  EXPECT_EQ(zinko::inRect(5, 5, 5, 5, 0, 0), 0);
  EXPECT_EQ(zinko::inRect(6, 6, 5, 5, 1, 1), 0);
  EXPECT_EQ(zinko::inRect(6, 6, 5, 5, 2, 2), 1);
}

// Gives the position of the offered card that completes the top pair, or -1 if there is none. A
// second one is reported with EXPECT, because ASSERT can only be used in functions that return
// void.
int completingPosition() {
  int found = -1;
  for (int i = 0; i < zinko::kOfferSize; ++i) {
    if (zinko::isMatch(zinko::topA, zinko::topB, zinko::offer[i])) {
      EXPECT_EQ(found, -1) << "two bottom cards complete the pair";
      found = i;
    }
  }
  return found;
}

// Whole games of deals from many seeds, each starting from an offer of zeros.
TEST_F(RulesTest, DealsFourDifferentCardsOfWhichExactlyOneCompletes) {
  int zeroDealtLast = 0;
  for (int seed = 1; seed <= 1000; ++seed) {
    platform::seedRandom(seed);
    // Starting from zeros makes card 0 a leftover in all positions, which the count of zeros
    // further down depends on.
    zinko::offer = {};
    for (int round = 0; round < zinko::kSpeedRounds; ++round) {
      // A copy, because dealRound overwrites the offer and the old cards are needed for the
      // comparison below.
      const std::array<int, zinko::kOfferSize> before = zinko::offer;
      zinko::dealRound();
      SCOPED_TRACE("seed " + std::to_string(seed) + " round " + std::to_string(round));
      ASSERT_NE(zinko::topA, zinko::topB);
      const int p = completingPosition();
      ASSERT_NE(p, -1) << "no bottom card completes the pair";
      for (int j = 0; j < zinko::kOfferSize; ++j) {
        const int card = zinko::offer[j];
        ASSERT_GE(card, 0);
        ASSERT_LT(card, zinko::kDeckSize);
        ASSERT_NE(card, zinko::topA);
        ASSERT_NE(card, zinko::topB);
        for (int k = j + 1; k < zinko::kOfferSize; ++k) ASSERT_NE(card, zinko::offer[k]);
        // A card cannot repeat what a position dealt after it still held from before.
        if (j == p) continue;
        // Positions are dealt from low to high, with the completing one left out. If position 2
        // held card 17 before the deal, position 0 may not receive 17 now, unless position 2 is
        // the completing one.
        for (int k = j + 1; k < zinko::kOfferSize; ++k) {
          if (k == p) continue;
          ASSERT_NE(card, before[k]) << "position " << j << " against " << k;
        }
      }
      // The last position dealt is 3, or 2 when the completing card sits at 3. No later position
      // still holds an old card there, so in the first round only this one may receive card 0.
      int lastDealt = zinko::kOfferSize - 1;
      if (lastDealt == p) --lastDealt;
      if (round == 0 && zinko::offer[lastDealt] == 0) ++zeroDealtLast;
      // The six cards in play: the top pair and the four offered.
      for (int card : {zinko::topA, zinko::topB, zinko::offer[0], zinko::offer[1], zinko::offer[2],
                       zinko::offer[3]}) {
        ASSERT_EQ(zinko::deck[card].r, 0) << "card " << card << " did not jump face down";
        ASSERT_EQ(zinko::deck[card].rt, 180) << "card " << card << " is not opening";
      }
    }
  }
  // Without this count, a deal that never gave out card 0 in the first round would pass the checks
  // above unnoticed.
  EXPECT_GT(zeroDealtLast, 0) << "card 0 is allowed at the last position dealt";
}

}  // namespace
