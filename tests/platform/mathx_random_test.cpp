// Degree trigonometry, integer helpers and the program's random generator.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <set>
#include <vector>

#include "platform/mathx.h"
#include "platform/random.h"

namespace {

using namespace platform;

TEST(DegreeTrigonometry, TakesAndGivesDegrees) {
  struct Case {
    double degrees, sine, cosine;
  };
  // The table goes past one turn and below zero: 450 is 360 + 90, so it must give the same pair as
  // 90.
  for (const Case& c : std::vector<Case>{{0, 0, 1},
                                         {30, 0.5, 0.8660254},
                                         {90, 1, 0},
                                         {180, 0, -1},
                                         {-90, -1, 0},
                                         {450, 1, 0},
                                         {171, 0.1564345, -0.9876883}}) {
    // The table's values are rounded to seven decimals, hence the tolerance.
    EXPECT_NEAR(degreeSine(c.degrees), c.sine, 1e-7) << c.degrees;
    EXPECT_NEAR(degreeCosine(c.degrees), c.cosine, 1e-7) << c.degrees;
  }
  // Quarter turns are exact: a card at 90 degrees has no width at all.
  EXPECT_EQ(degreeSine(90), 1.0);
  // Pi has no exact double, so std::sin of a converted 180 gives about 1.2e-16 and would fail this
  // exact comparison.
  EXPECT_EQ(degreeSine(180), 0.0);
  // The vertical part comes first: (-1, 0) points along negative y, giving -90.
  EXPECT_NEAR(degreeAtan2(1, 1), 45.0, 1e-12);
  EXPECT_NEAR(degreeAtan2(-1, 0), -90.0, 1e-12);
  EXPECT_NEAR(degreeAtan2(0, -1), 180.0, 1e-12);
}

TEST(IntegerHelpers, SignAbsoluteMaximumAndText) {
  EXPECT_EQ(integerAbsoluteValue(-7), 7);
  EXPECT_EQ(integerAbsoluteValue(7), 7);
  EXPECT_EQ(integerSign(-3), -1);
  EXPECT_EQ(integerSign(0), 0);
  EXPECT_EQ(integerSign(12), 1);
  EXPECT_EQ(integerMaximum(-2, -5), -2);
  EXPECT_EQ(integerToString(-350), "-350");
  EXPECT_EQ(integerToString(0), "0");
  // INT_MIN has no positive counterpart in int, so negating it before taking digits would
  // overflow.
  EXPECT_EQ(integerToString(INT_MIN), "-2147483648");
}

TEST(RandomGenerator, SameSeedSameSequence) {
  seedRandom(1234);
  std::vector<double> first;
  for (int i = 0; i < 20; ++i) first.push_back(randomReal(0, 1));
  seedRandom(1234);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(randomReal(0, 1), first[i]);
  seedRandom(1235);
  EXPECT_NE(randomReal(0, 1), first[0]);
}

TEST(RandomGenerator, RealsStayInTheHalfOpenRangeWhicheverBoundComesFirst) {
  seedRandom(7);
  // Both start outside the range on the wrong side, so the first draw replaces them.
  double low = 10, high = -10;
  for (int i = 0; i < 20000; ++i) {
    double r = randomReal(2, 0);  // bounds given largest first
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 2.0);
    low = std::min(low, r);
    high = std::max(high, r);
  }
  // About 100 of the 20000 draws should fall below 0.01, and as many above 1.99.
  EXPECT_LT(low, 0.01);
  EXPECT_GT(high, 1.99);
  EXPECT_EQ(randomReal(3, 3), 3.0);
}

TEST(RandomGenerator, IntegersCoverBothBoundsUniformly) {
  seedRandom(99);
  std::map<int, int> seen;
  const int draws = 90000;
  for (int i = 0; i < draws; ++i) seen[randomInteger(8, 0)]++;
  ASSERT_EQ(seen.size(), 9u);
  EXPECT_EQ(seen.begin()->first, 0);
  EXPECT_EQ(seen.rbegin()->first, 8);
  // Each value is expected 10000 times, give or take 600, over six standard deviations of about
  // 94.
  for (auto [value, count] : seen) EXPECT_NEAR(count, draws / 9, draws / 9 * 0.06) << value;
  EXPECT_EQ(randomInteger(5, 5), 5);
  // The widest range does not overflow.
  std::set<bool> signs;
  // The span holds 2^32 values, more than an int can count.
  for (int i = 0; i < 64; ++i) signs.insert(randomInteger(INT_MIN, INT_MAX) < 0);
  EXPECT_EQ(signs.size(), 2u);
}

}  // namespace
