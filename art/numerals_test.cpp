/*
 * Draws each digit from 0 to 9 on a small canvas and reduces it to a mask of covered pixels, then
 * judges the masks: two digits must differ in enough pixels, and a digit must fill its box without
 * leaving it. Both tests get their masks from digitInk, so they share its box and stroke. A last
 * test compares numberWidth with the formula made from the two ratio constants and draws nothing.
 */
#include "art/numerals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "art/draw_util.h"
#include "art/png_check.h"

namespace art {
namespace {

// With a width ratio of 0.6 the centre lines span x 20 to 68 and y 15 to 95. Half the stroke adds
// 5 on each side, so the ink still fits the 100 x 110 canvas.
constexpr int kBoxLeft = 20;
constexpr int kBoxTop = 15;
constexpr double kHeight = 80;
constexpr double kStroke = 10;

// Which pixels one stroked digit covers, on a canvas with room round its box.
std::vector<bool> digitInk(int digit) {
  Surface s = makeSurface(100, 110);
  {
    Context cr = makeContext(s.get());
    digitPath(cr.get(), digit, kBoxLeft, kBoxTop, kHeight);
    cairo_set_line_width(cr.get(), kStroke);
    cairo_set_line_cap(cr.get(), CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr.get(), CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgb(cr.get(), 0, 0, 0);
    cairo_stroke(cr.get());
  }
  const RgbaImage img = toRgba(s.get());
  std::vector<bool> ink(static_cast<std::size_t>(img.width) * img.height);
  for (int y = 0; y < img.height; ++y) {
    // Anti-aliased edge pixels count as ink when they are more than half opaque.
    for (int x = 0; x < img.width; ++x) ink[y * img.width + x] = img.alpha(x, y) > 127;
  }
  return ink;
}

TEST(Digits, EveryPairDiffersInManyPixels) {
  std::vector<std::vector<bool>> inks;
  for (int d = 0; d <= 9; ++d) inks.push_back(digitInk(d));
  for (int a = 0; a <= 9; ++a) {
    for (int b = a + 1; b <= 9; ++b) {
      int differing = 0;
      for (std::size_t i = 0; i < inks[a].size(); ++i) differing += inks[a][i] != inks[b][i];
      // 400 pixels is the area of a stroke 10 wide and 40 long.
      EXPECT_GT(differing, 400) << "digits " << a << " and " << b << " look too alike";
    }
  }
}

TEST(Digits, StayInsideTheirBoxAndFillIt) {
  const int width = 100;
  for (int d = 0; d <= 9; ++d) {
    const std::vector<bool> ink = digitInk(d);
    // The limits start out of range, so a blank mask leaves maxX at -1 for the assertion below to
    // catch.
    int minX = width, maxX = -1, minY = 1000, maxY = -1;
    for (std::size_t i = 0; i < ink.size(); ++i) {
      if (!ink[i]) continue;
      const int x = static_cast<int>(i) % width;
      const int y = static_cast<int>(i) / width;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
    ASSERT_GE(maxX, 0) << "digit " << d << " draws nothing";
    // Half the stroke plus one pixel for rounding: 6, which allows x from 14 to 74.
    const double half = kStroke / 2 + 1;
    EXPECT_GE(minX, kBoxLeft - half) << d;
    EXPECT_LE(maxX, kBoxLeft + kDigitWidthRatio * kHeight + half) << d;
    EXPECT_GE(minY, kBoxTop - half) << d;
    EXPECT_LE(maxY, kBoxTop + kHeight + half) << d;
    // Every digit reaches from the top of its box to the bottom.
    EXPECT_LE(minY, kBoxTop + 2) << d;
    EXPECT_GE(maxY, kBoxTop + kHeight - 3) << d;
  }
}

TEST(Numbers, WidthCountsDigitsAndGaps) {
  struct Case {
    int value;
    double digits;
  };
  // Zero still takes one digit. For 123 the width is (3 * 0.6 + 2 * 0.3) * 50 = 120.
  for (const Case c : {Case{0, 1}, Case{7, 1}, Case{10, 2}, Case{99, 2}, Case{123, 3}}) {
    EXPECT_DOUBLE_EQ(numberWidth(c.value, 50),
                     (c.digits * kDigitWidthRatio + (c.digits - 1) * kDigitGap) * 50)
        << c.value;
  }
}

}  // namespace
}  // namespace art
