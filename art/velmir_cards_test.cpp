#include "art/velmir_cards.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "art/png_check.h"

namespace art {
namespace {

RgbaImage renderCard(int value) {
  Surface s = makeSurface(kVelmirWidth, kVelmirHeight);
  {
    Context cr = makeContext(s.get());
    drawVelmirCard(cr.get(), value);
  }
  return toRgba(s.get());
}

const std::vector<RgbaImage>& allCards() {
  static const std::vector<RgbaImage> kCards = [] {
    std::vector<RgbaImage> cards;
    for (int v = 0; v < kVelmirValues; ++v) cards.push_back(renderCard(v));
    return cards;
  }();
  return kCards;
}

class VelmirValueTest : public ::testing::TestWithParam<int> {};

// A pip is filled when its centre is clearly lighter than the face beside it, hollow when it is
// darker.
TEST_P(VelmirValueTest, FillsOnePipPerPoint) {
  const int value = GetParam();
  const RgbaImage& card = allCards()[value];
  int filled = 0;
  for (int slot = 0; slot < kVelmirPipSlots; ++slot) {
    const Point p = velmirPipCentre(slot);
    const double pip = grey(card.at(static_cast<int>(p.x), static_cast<int>(p.y)));
    const double face = grey(card.at(static_cast<int>(p.x) + 9, 171));
    const bool isFilled = pip > face + 20;
    EXPECT_TRUE(isFilled || pip < face) << "slot " << slot << " is neither filled nor hollow";
    EXPECT_EQ(isFilled, slot < value) << "slot " << slot;
    filled += isFilled;
  }
  EXPECT_EQ(filled, value);
}

TEST_P(VelmirValueTest, HasRoundedTransparentCornersAndAnOpaqueFace) {
  const RgbaImage& card = allCards()[GetParam()];
  const int right = kVelmirWidth - 1;
  const int bottom = kVelmirHeight - 1;
  for (const auto& [x, y] : std::array<std::pair<int, int>, 4>{
           {{2, 2}, {right - 2, 2}, {2, bottom - 2}, {right - 2, bottom - 2}}}) {
    EXPECT_EQ(card.alpha(x, y), 0) << "corner at " << x << ", " << y;
  }
  for (const auto& [x, y] : std::array<std::pair<int, int>, 4>{
           {{kVelmirWidth / 2, 2}, {2, kVelmirHeight / 2}, {right - 2, 150}, {40, bottom - 2}}}) {
    EXPECT_EQ(card.alpha(x, y), 255) << "edge at " << x << ", " << y;
  }
}

INSTANTIATE_TEST_SUITE_P(Values, VelmirValueTest, ::testing::Range(0, kVelmirValues),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "value_" + std::to_string(info.param);
                         });

// The eleven values must be told apart by colour alone at a glance: the average colours of any
// two cards lie far apart.
TEST(VelmirCards, AverageColoursDifferClearly) {
  std::vector<std::array<double, 3>> means;
  for (const RgbaImage& card : allCards()) {
    std::array<double, 3> sum{};
    int count = 0;
    for (int y = 0; y < card.height; ++y) {
      for (int x = 0; x < card.width; ++x) {
        if (card.alpha(x, y) != 255) continue;
        for (int c = 0; c < 3; ++c) sum[c] += card.at(x, y)[c];
        ++count;
      }
    }
    for (double& s : sum) s /= count;
    means.push_back(sum);
  }
  for (int a = 0; a < kVelmirValues; ++a) {
    for (int b = a + 1; b < kVelmirValues; ++b) {
      const double distance = std::hypot(means[a][0] - means[b][0], means[a][1] - means[b][1],
                                         means[a][2] - means[b][2]);
      EXPECT_GT(distance, 40) << "values " << a << " and " << b;
    }
  }
}

// The top card's upper left is magnified about 9 by 18 times into the table's background, so
// it must hold no edge: neighbouring pixels there differ by a few levels at most. The area
// tested is a little larger than the part the window shows (x 18-92, y 5-52).
TEST(VelmirCards, TopCardUpperLeftIsSmooth) {
  const RgbaImage& card = allCards()[kVelmirValues - 1];
  for (int y = 4; y < 54; ++y) {
    for (int x = 16; x < 96; ++x) {
      for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
        for (int c = 0; c < 4; ++c) {
          ASSERT_LE(std::abs(card.at(x, y)[c] - card.at(x + dx, y + dy)[c]), 3)
              << "edge at " << x << ", " << y;
        }
      }
    }
  }
}

}  // namespace
}  // namespace art
