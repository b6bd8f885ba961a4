/*
 * Tests the card pictures from the numbering up to the pixels. The first tests need no drawing:
 * they pin a card number to its attributes and check that the 81 looks are all different. The
 * pixel tests then read faces drawn through the public calls, each in a cell of its own, and
 * compare ink colours, ink positions and overall brightness. They share one lazily built set of
 * rendered faces, so no test depends on another having run first.
 */
#include "art/zinko_cards.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "art/png_check.h"

namespace art {
namespace {

struct AttributeCase {
  int n;
  ZinkoAttributes expected;
};

// In the order the braces list them, n is 27 * first + 9 * second + 3 * fourth + (2 - third); the
// third runs backwards. Card 40 is 27 + 9 + 3 + 1, hence 1, 1, 1, 1.
TEST(ZinkoAttributes, FollowTheCardNumber) {
  for (const AttributeCase& c : {
           AttributeCase{0, {0, 0, 2, 0}},
           AttributeCase{1, {0, 0, 1, 0}},
           AttributeCase{2, {0, 0, 0, 0}},
           AttributeCase{3, {0, 0, 2, 1}},
           AttributeCase{8, {0, 0, 0, 2}},
           AttributeCase{9, {0, 1, 2, 0}},
           AttributeCase{26, {0, 2, 0, 2}},
           AttributeCase{27, {1, 0, 2, 0}},
           AttributeCase{40, {1, 1, 1, 1}},
           AttributeCase{80, {2, 2, 0, 2}},
       }) {
    const ZinkoAttributes a = zinkoAttributes(c.n);
    EXPECT_EQ(std::tie(a.fm, a.fa, a.an, a.ad),
              std::tie(c.expected.fm, c.expected.fa, c.expected.an, c.expected.ad))
        << "card " << c.n;
  }
}

TEST(ZinkoLooks, EveryCardLooksDifferentAndEveryValueIsUsedEvenly) {
  std::set<std::tuple<int, int, int, int>> seen;
  std::array<std::array<int, 3>, 4> uses{};
  for (int n = 0; n < kZinkoCards; ++n) {
    const ZinkoLook l = zinkoLook(n);
    seen.insert({l.count, l.shape, l.colour, l.fill});
    const std::array<int, 4> values{l.count, l.shape, l.colour, l.fill};
    for (int p = 0; p < 4; ++p) {
      // These must stop the test, not just record a failure, because the value indexes the tally
      // below.
      ASSERT_GE(values[p], 0);
      ASSERT_LE(values[p], 2);
      ++uses[p][values[p]];
    }
  }
  EXPECT_EQ(seen.size(), 81u);
  for (const auto& property : uses) {
    // Each value of a property goes with 3 * 3 * 3 combinations of the other three, so 81 / 3 = 27
    // cards.
    for (const int count : property) EXPECT_EQ(count, 27);
  }
}

RgbaImage renderFace(int n) {
  Surface s = makeSurface(kZinkoCell, kZinkoCell);
  {
    // The inner scope ends the context before the surface is read back.
    Context cr = makeContext(s.get());
    drawZinkoFace(cr.get(), n);
  }
  return toRgba(s.get());
}

const std::vector<RgbaImage>& allFaces() {
  static const std::vector<RgbaImage> kFaces = [] {
    std::vector<RgbaImage> faces;
    for (int n = 0; n < kZinkoCards; ++n) faces.push_back(renderFace(n));
    return faces;
  }();
  return kFaces;
}

double distance(const std::uint8_t* p, const std::array<int, 3>& c) {
  return std::hypot(p[0] - c[0], p[1] - c[1], p[2] - c[2]);
}

TEST(ZinkoFaces, UseTheirOwnInkOnly) {
  const std::array<std::array<int, 3>, 3> inks{{{213, 94, 0}, {0, 158, 115}, {0, 114, 178}}};
  for (int n = 0; n < kZinkoCards; ++n) {
    const RgbaImage& face = allFaces()[n];
    std::array<int, 3> near{};
    for (int y = 0; y < face.height; ++y) {
      for (int x = 0; x < face.width; ++x) {
        // The closest inks, green and blue, lie about 77 apart, so with a radius of 30 no pixel
        // can count for two inks.
        for (int i = 0; i < 3; ++i) near[i] += distance(face.at(x, y), inks[i]) < 30;
      }
    }
    const int own = zinkoLook(n).colour;
    for (int i = 0; i < 3; ++i) {
      if (i == own) {
        EXPECT_GT(near[i], 150) << "card " << n << " shows too little of its ink";
      } else {
        EXPECT_EQ(near[i], 0) << "card " << n << " shows ink " << i;
      }
    }
  }
}

// In greyscale the inks look alike, so cards that differ in count, shape or fill must still
// differ in where the ink lies.
TEST(ZinkoFaces, StayDistinctInGreyscale) {
  // Where the ink lies, 64 pixels a word, so that 3,000 pairs compare quickly.
  std::vector<std::vector<std::uint64_t>> masks;
  for (const RgbaImage& face : allFaces()) {
    // Rounds up: 111 * 111 = 12321 pixels need 193 words, the last one partly used.
    std::vector<std::uint64_t> mask((face.width * face.height + 63) / 64, 0);
    for (int y = 0; y < face.height; ++y) {
      for (int x = 0; x < face.width; ++x) {
        const int i = y * face.width + x;
        // The one must be 64 bits wide, since the shift goes up to 63.
        if (grey(face.at(x, y)) < 200) mask[i / 64] |= std::uint64_t{1} << (i % 64);
      }
    }
    masks.push_back(mask);
  }
  for (int a = 0; a < kZinkoCards; ++a) {
    for (int b = a + 1; b < kZinkoCards; ++b) {
      const ZinkoLook la = zinkoLook(a);
      const ZinkoLook lb = zinkoLook(b);
      // Skips pairs that differ in colour alone, as their ink covers the same places.
      if (la.count == lb.count && la.shape == lb.shape && la.fill == lb.fill) continue;
      int differing = 0;
      // XOR keeps only pixels that are ink on one card and not the other, so the border they share
      // cancels out.
      for (std::size_t i = 0; i < masks[a].size(); ++i)
        differing += std::popcount(masks[a][i] ^ masks[b][i]);
      EXPECT_GT(differing, 250) << "cards " << a << " and " << b;
    }
  }
}

double meanGrey(const RgbaImage& image) {
  double sum = 0;
  int count = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      // Leaves out the clear margin and the half-covered edge pixels, which would skew the mean.
      if (image.alpha(x, y) != 255) continue;
      sum += grey(image.at(x, y));
      ++count;
    }
  }
  return sum / count;
}

TEST(ZinkoBack, IsDarkWhereEveryFaceIsLight) {
  Surface s = makeSurface(kZinkoCell, kZinkoCell);
  {
    Context cr = makeContext(s.get());
    drawZinkoBack(cr.get());
  }
  EXPECT_LT(meanGrey(toRgba(s.get())), 100);
  for (int n = 0; n < kZinkoCards; ++n) EXPECT_GT(meanGrey(allFaces()[n]), 150) << "card " << n;
}

}  // namespace
}  // namespace art
