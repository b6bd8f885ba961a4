// The computer opponent over seeded deals: what it plays, and how often it stops looking early.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/random.h"
#include "platform/testing/session.h"
#include "tests/support/case_name.h"
#include "tests/velmir/deal.h"
#include "velmir/globals.h"
#include "velmir/rules.h"

namespace velmir::test {
namespace {

class CpuTest : public DealTest {
 protected:
  void SetUp() override {
    DealTest::SetUp();
    Scrn(kOnePlayerGame);
    turn = 2;
  }

  // The hand slot the computer plays from, 0 when it played nothing.
  static int PlayedSlot() {
    const std::array<o*, 201> hand = plrs[2].crd;
    const int before = cnt[2];
    CpuMv();
    if (cnt[2] == before) return 0;
    for (int s = 1; s <= 110; ++s) {
      if (hand[s] == tbl[2][cnt[2]]) return s;
    }
    return -1;
  }
};

// --- choices that no draw can change ---

struct ChoiceCase {
  std::string name;
  std::vector<int> hand;           // empty: the hand as dealt (0..10 five times over)
  std::vector<int> own, opponent;  // table rows
  int sum1, sum2;                  // table sums the last frame computed
  int want;                        // slot played
};
PRINT_CASE_BY_NAME(ChoiceCase)

class CpuChoiceTest : public CpuTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(CpuChoiceTest, PlaysTheExpectedSlotWhateverTheSeed) {
  const ChoiceCase& c = GetParam();
  for (int seed = 0; seed < 50; ++seed) {
    SetUp();
    if (!c.hand.empty()) SetHand(2, c.hand);
    Lay(2, c.own);
    Lay(1, c.opponent);
    sums[1] = c.sum1;
    sums[2] = c.sum2;
    platform::seedRandom(seed);
    ASSERT_EQ(PlayedSlot(), c.want) << "seed " << seed;
    EXPECT_EQ(turn, 1);
  }
}

// Three or more behind, neither early stop can fire: the highest playable value, later slot
// on ties. Ten or more ahead: the first playable card in slot order.
INSTANTIATE_TEST_SUITE_P(
    Cpu, CpuChoiceTest,
    ::testing::Values(ChoiceCase{"DealtHandHighestLastSlot", {}, {}, {}, 3, 0, 55},
                      ChoiceCase{"DealtHandTenBlocked", {}, {}, {10}, 3, 0, 54},
                      ChoiceCase{"DealtHandNineAndTenBlocked", {}, {10}, {9, 4}, 20, 10, 53},
                      ChoiceCase{"TieTakesLaterSlot", {4, 9, 2, 9, 1}, {}, {}, 8, 5, 4},
                      ChoiceCase{"OwnLatestBlocksBest", {4, 9, 2, 9, 1}, {9}, {}, 12, 9, 1},
                      ChoiceCase{"OnlyZeros", {0, 0, 0}, {}, {}, 3, 0, 3},
                      ChoiceCase{"TenAheadFirstCard", {3, 10, 7}, {}, {}, 0, 10, 1},
                      ChoiceCase{"TenAheadFirstIsZero", {0, 10}, {}, {}, 5, 15, 1},
                      ChoiceCase{"TenAheadSkipsBlocked", {6, 2, 10}, {}, {6}, 6, 17, 2},
                      ChoiceCase{"FarAheadFirstCard", {1, 10, 10}, {}, {}, 0, 30, 1}),
    support::caseName);

TEST_F(CpuTest, NoPlayableCardEndsTheGame) {
  SetHand(2, {3, 3});
  Lay(1, {3});
  clk = 2;
  EXPECT_EQ(PlayedSlot(), 0);
  EXPECT_EQ(scr, kGameOver);
  EXPECT_EQ(clk, 0);
  EXPECT_NE(plrs[2].crd[1], nullptr);
}

TEST_F(CpuTest, FourCardsOutPlaysNothingAndKeepsTheTurn) {
  Lay(2, {1, 2, 3, 4});
  Lay(1, {5, 6, 7, 8});
  SumTable();
  EXPECT_EQ(PlayedSlot(), 0);
  EXPECT_EQ(turn, 2);
  EXPECT_EQ(scr, kOnePlayerGame);
}

// --- rates over many seeds ---

struct RateCase {
  std::string name;
  std::vector<int> hand;
  int sum1, sum2;
  double want;  // share of seeds on which slot 1 is played
};
PRINT_CASE_BY_NAME(RateCase)

class CpuRateTest : public CpuTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(CpuRateTest, StopsEarlyAsOftenAsIntended) {
  const RateCase& c = GetParam();
  constexpr int kSeeds = 4000;
  int first = 0;
  for (int seed = 0; seed < kSeeds; ++seed) {
    SetHand(2, c.hand);
    cnt[2] = 0;
    tbl[2].fill(nullptr);
    turn = 2;
    sums[1] = c.sum1;
    sums[2] = c.sum2;
    platform::seedRandom(seed);
    const int slot = PlayedSlot();
    ASSERT_TRUE(slot == 1 || slot == static_cast<int>(c.hand.size())) << "seed " << seed;
    first += slot == 1;
  }
  // Four standard deviations of a binomial share at most 0.5 over 4000 draws.
  EXPECT_NEAR(static_cast<double>(first) / kSeeds, c.want, 0.032);
}

constexpr double p = kCpuEarlyStopChance;

// Hands [5, 3, 9] and [5, 3, 1, 9]: each weaker card after the 5 may stop the scan before the 9
// while the computer is no more than 3 behind (the margin is drawn from [1, 3)). Hand [4, 9]:
// after the 4, a lead of more than a margin drawn from [5, 10) stops the scan.
INSTANTIATE_TEST_SUITE_P(
    Cpu, CpuRateTest,
    ::testing::Values(
        RateCase{"SlightlyAhead", {5, 3, 9}, 0, 2, p}, RateCase{"Level", {5, 3, 9}, 4, 4, p},
        RateCase{"TwoBehindHalfTheMargins", {5, 3, 9}, 2, 0, p / 2},
        RateCase{"ThreeBehindNever", {5, 3, 9}, 3, 0, 0.0},
        RateCase{"TwoWeakCards", {5, 3, 1, 9}, 0, 1, 1 - (1 - p) * (1 - p)},
        RateCase{"BetterCardsNeverStop", {1, 5, 9}, 0, 1, 0.0},
        RateCase{"LeadFive", {4, 9}, 0, 5, 0.0}, RateCase{"LeadSix", {4, 9}, 1, 7, 0.2},
        RateCase{"LeadEight", {4, 9}, 0, 8, 0.6}, RateCase{"LeadNine", {4, 9}, 2, 11, 0.8},
        RateCase{"LeadTen", {4, 9}, 0, 10, 1.0}),
    support::caseName);

// In play the generator is seeded with the clock of each frame. Over a run of frames the
// computer, slightly ahead with a weaker card before its best one, stops early on a real share of
// them: neither never nor always.
TEST_F(CpuTest, EarlyStopIsARealChanceOverFrameClockSeeds) {
  constexpr int kFrames = 3000;
  int early = 0;
  int clock = platform::testing::kDefaultClockStart;
  for (int frame = 0; frame < kFrames; ++frame) {
    SetHand(2, {5, 3, 9});
    cnt[2] = 0;
    tbl[2].fill(nullptr);
    turn = 2;
    sums[1] = 0;
    sums[2] = 2;
    platform::seedRandom(clock);
    early += PlayedSlot() == 1;
    clock += frame % 3 == 0 ? 16 : 17;
  }
  const double share = static_cast<double>(early) / kFrames;
  EXPECT_GE(share, 0.2);
  EXPECT_LE(share, 0.5);
}

// --- whole seeded games ---

// Seat 1 plays a random playable card; the computer answers. Every computer move is checked
// against what must hold whatever it draws.
TEST_F(CpuTest, SeededGamesNeverBreakTheRules) {
  int behindMoves = 0, farAheadMoves = 0;
  for (int seed = 1; seed <= 60; ++seed) {
    SetUp();
    turn = 1;
    std::mt19937 human(seed);
    platform::seedRandom(seed);
    for (int step = 0; step < 400 && scr == kOnePlayerGame; ++step) {
      if (cnt[1] == 4 && cnt[2] == 4) {
        EndTrk();
        continue;
      }
      if (turn == 1) {
        Blkd(1);
        std::vector<int> options;
        for (int s = 1; s <= 110; ++s)
          if (Playable(plrs[1].crd[s])) options.push_back(s);
        if (options.empty()) break;
        ASSERT_EQ(PlyCrd(1, options[human() % options.size()]), 1);
        SumTable();
        continue;
      }
      Blkd(2);
      const std::array<int, 4> blocked = blk;
      int maxValue = -1, maxSlot = 0, firstSlot = 0;
      for (int s = 1; s <= 110; ++s) {
        if (!Playable(plrs[2].crd[s])) continue;
        if (firstSlot == 0) firstSlot = s;
        if (plrs[2].crd[s]->wrt >= maxValue) maxValue = plrs[2].crd[s]->wrt, maxSlot = s;
      }
      const int lead = sums[2] - sums[1];
      const int slot = PlayedSlot();
      if (firstSlot == 0) {
        ASSERT_EQ(scr, kGameOver);
        break;
      }
      ASSERT_GT(slot, 0) << "seed " << seed << " step " << step;
      const int v = tbl[2][cnt[2]]->wrt;
      ASSERT_TRUE(std::find(blocked.begin() + 1, blocked.end(), v) == blocked.end())
          << "seed " << seed << " played blocked value " << v;
      if (lead <= -3) {
        ++behindMoves;
        ASSERT_EQ(slot, maxSlot) << "seed " << seed << " step " << step;
      }
      if (lead >= 10) {
        ++farAheadMoves;
        ASSERT_EQ(slot, firstSlot) << "seed " << seed << " step " << step;
      }
      SumTable();
    }
  }
  // The games must have reached both situations, or the checks above proved nothing.
  EXPECT_GT(behindMoves, 50);
  EXPECT_GT(farAheadMoves, 5);
}

}  // namespace
}  // namespace velmir::test
