// The card object without drawing: attributes, the stepped flip and the state queries.
#include "zinko/card.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <tuple>

#include "tests/support/case_name.h"

namespace {

using zinko::Knt;

// Sets the angle and the target by hand, so a test can begin in mid-turn without stepping there.
// The index and the attributes keep their defaults.
Knt cardAt(int r, int rt) {
  Knt card;
  card.r = r;
  card.rt = rt;
  return card;
}

TEST(KntTest, NewCardIsCardZeroFaceDownAndStill) {
  Knt card;
  // A default card has an at 0, while setCardIndex with 0 gives 2, so the attributes fit the index
  // only once setCardIndex has run.
  EXPECT_EQ(std::tie(card.iN, card.fm, card.fa, card.an, card.ad, card.r, card.rt),
            std::make_tuple(0, 0, 0, 0, 0, 0, 0));
  EXPECT_EQ(card.gS(), zinko::kStateClosed);
}

struct AttributeCase {
  int n;
  int fm, fa, an, ad;
};

class KntAttributeTest : public ::testing::TestWithParam<AttributeCase> {};

// setCardIndex writes the index and the four attributes together and must leave r and rt alone, so
// a card can get a new index without its turn being disturbed.
TEST_P(KntAttributeTest, FollowFromTheIndex) {
  const AttributeCase& c = GetParam();
  Knt card;
  zinko::setCardIndex(card, c.n);
  EXPECT_EQ(card.iN, c.n);
  EXPECT_EQ(card.fm, c.fm);
  EXPECT_EQ(card.fa, c.fa);
  EXPECT_EQ(card.an, c.an);
  EXPECT_EQ(card.ad, c.ad);
  EXPECT_EQ(std::tie(card.r, card.rt), std::make_tuple(0, 0)) << "the index leaves the angle";
}

// The rows fit n = 27 * fm + 9 * fa + 3 * ad + (2 - an): an is the lowest base-3 digit and counts
// down. Card 13 is 9 + 3 + 1, giving fm 0, fa 1, ad 1 and an 1; card 80 has each digit at 2, so
// its an is 0.
INSTANTIATE_TEST_SUITE_P(
    Cards, KntAttributeTest,
    ::testing::Values(AttributeCase{0, 0, 0, 2, 0}, AttributeCase{1, 0, 0, 1, 0},
                      AttributeCase{2, 0, 0, 0, 0}, AttributeCase{3, 0, 0, 2, 1},
                      AttributeCase{13, 0, 1, 1, 1}, AttributeCase{40, 1, 1, 1, 1},
                      AttributeCase{80, 2, 2, 0, 2}),
    [](const auto& info) { return "card" + std::to_string(info.param.n); });

// Four attributes of three values make 3 * 3 * 3 * 3 = 81 combinations. With each value held to
// 0-2, 81 distinct tuples from 81 cards mean that none is missing or repeated.
TEST(KntAttributeTest, EveryCombinationOnce) {
  std::set<std::tuple<int, int, int, int>> seen;
  for (int n = 0; n < 81; ++n) {
    Knt card;
    zinko::setCardIndex(card, n);
    for (int value : {card.fm, card.fa, card.an, card.ad}) {
      ASSERT_GE(value, 0) << "card " << n;
      ASSERT_LE(value, 2) << "card " << n;
    }
    seen.insert({card.fm, card.fa, card.an, card.ad});
  }
  EXPECT_EQ(seen.size(), 81u);
}

struct StepCase {
  const char* name;
  int r, rt;
  int after;  // r after one up
};

class KntStepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(KntStepTest, OneStep) {
  const StepCase& c = GetParam();
  Knt card = cardAt(c.r, c.rt);
  EXPECT_EQ(card.up(), 0);
  EXPECT_EQ(card.r, c.after);
  EXPECT_EQ(card.rt, c.rt) << "a step never moves the target";
}

// A step is 9 towards rt from either side, but it may not overshoot: from 175 the gap to 180 is
// only 5, so r lands on 180 and not on 184. With r already at rt, up changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Angles, KntStepTest,
    ::testing::Values(
        StepCase{"OpeningFromClosed", 0, 180, 9}, StepCase{"OpeningHalfway", 90, 180, 99},
        StepCase{"LastStepOpen", 171, 180, 180}, StepCase{"ClosingFromOpen", 180, 0, 171},
        StepCase{"LastStepClosed", 9, 0, 0}, StepCase{"VanishingFromOpen", 180, 90, 171},
        StepCase{"VanishingFromClosed", 0, 90, 9}, StepCase{"LastStepHidden", 99, 90, 90},
        StepCase{"ShortOfTheTargetJumps", 175, 180, 180}, StepCase{"StillOpen", 180, 180, 180},
        StepCase{"StillClosed", 0, 0, 0}, StepCase{"StillHidden", 90, 90, 90}),
    support::caseName);

struct FlipCase {
  const char* name;
  int from, to;
  int steps;
};

class KntFlipTest : public ::testing::TestWithParam<FlipCase> {};

// The step count is the distance over 9: 180 / 9 = 20 for a full turn, 90 / 9 = 10 for a half. iM
// must stay 1 until the last step and be 0 after it, so a flip that ends early or runs on fails.
TEST_P(KntFlipTest, TakesItsNumberOfSteps) {
  const FlipCase& c = GetParam();
  Knt card = cardAt(c.from, c.to);
  for (int step = 1; step <= c.steps; ++step) {
    ASSERT_EQ(card.iM(), 1) << "before step " << step;
    const int before = card.r;
    card.up();
    // The absolute value serves both directions, as r falls when closing.
    ASSERT_EQ(std::abs(card.r - before), 9) << "step " << step;
  }
  EXPECT_EQ(card.r, c.to);
  EXPECT_EQ(card.iM(), 0);
}

INSTANTIATE_TEST_SUITE_P(Flips, KntFlipTest,
                         ::testing::Values(FlipCase{"Open", 0, 180, 20},
                                           FlipCase{"Close", 180, 0, 20},
                                           FlipCase{"HideOpen", 180, 90, 10},
                                           FlipCase{"HideClosed", 0, 90, 10},
                                           FlipCase{"ShowHidden", 90, 180, 10}),
                         support::caseName);

struct TargetCase {
  const char* name;
  // A member pointer lets one test body run op, cl and hd.
  int (Knt::*operation)();
  int rt;
};

class KntTargetTest : public ::testing::TestWithParam<TargetCase> {};

TEST_P(KntTargetTest, ChoosesTheTargetOnly) {
  const TargetCase& c = GetParam();
  // 45 is none of the three targets, so an operation that moved r itself would show.
  Knt card = cardAt(45, 0);
  EXPECT_EQ((card.*c.operation)(), 0);
  EXPECT_EQ(card.rt, c.rt);
  EXPECT_EQ(card.r, 45) << "only up and un move the card";
  // un skips the steps and puts r on the target at once, for example from 45 to 180.
  card.un();
  EXPECT_EQ(card.r, c.rt);
}

INSTANTIATE_TEST_SUITE_P(Operations, KntTargetTest,
                         ::testing::Values(TargetCase{"Open", &Knt::op, 180},
                                           TargetCase{"Close", &Knt::cl, 0},
                                           TargetCase{"Hide", &Knt::hd, 90}),
                         support::caseName);

struct StateCase {
  const char* name;
  int r, rt;
  int state, moving, faceUp;
};

class KntStateTest : public ::testing::TestWithParam<StateCase> {};

TEST_P(KntStateTest, Queries) {
  const StateCase& c = GetParam();
  // The card is const, so the three queries must be const members and cannot change it.
  const Knt card = cardAt(c.r, c.rt);
  EXPECT_EQ(card.gS(), c.state);
  EXPECT_EQ(card.iM(), c.moving);
  EXPECT_EQ(card.iV(), c.faceUp);
}

// The state follows the target as well as the angle: with rt at 90 it is hidden even while the
// card still moves. iM is 1 while r differs from rt. iV looks at r alone and needs more than 90:
// 99 shows the face, while 90, edge on, does not.
INSTANTIATE_TEST_SUITE_P(
    States, KntStateTest,
    ::testing::Values(StateCase{"Closed", 0, 0, zinko::kStateClosed, 0, 0},
                      StateCase{"Open", 180, 180, zinko::kStateOpen, 0, 1},
                      StateCase{"Hidden", 90, 90, zinko::kStateHidden, 0, 0},
                      StateCase{"OpeningShowsBack", 45, 180, zinko::kStateOpening, 1, 0},
                      StateCase{"OpeningShowsFace", 99, 180, zinko::kStateOpening, 1, 1},
                      StateCase{"OpeningFromHidden", 90, 180, zinko::kStateOpening, 1, 0},
                      StateCase{"ClosingShowsFace", 171, 0, zinko::kStateClosing, 1, 1},
                      StateCase{"ClosingShowsBack", 81, 0, zinko::kStateClosing, 1, 0},
                      StateCase{"VanishingLikeHidden", 171, 90, zinko::kStateHidden, 1, 1},
                      StateCase{"VanishingFaceDown", 9, 90, zinko::kStateHidden, 1, 0}),
    support::caseName);

}  // namespace
