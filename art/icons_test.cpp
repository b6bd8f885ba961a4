/*
 * Renders both games' icons at every PNG size and judges the pixels by position, colour and
 * outline, with tolerances that scale with the icon. The parameterised tests take a game index and
 * a size from allIcons, draw through renderIcon and read the result as an RgbaImage, without
 * touching the disk. A last test compares the registered icon families with the expected file
 * names, formats and sizes.
 */
#include "art/icons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "art/draw_util.h"
#include "art/family.h"
#include "art/png_check.h"

namespace art {
namespace {

using DrawIcon = void (*)(cairo_t*, int);

struct Game {
  const char* name;
  DrawIcon draw;
  // Colours that must show, each on at least this share of the icon's pixels.
  std::vector<std::array<int, 3>> colours;
  // A share, not a count, so one number serves every size: 0.01 of a 48 x 48 icon is 23.04, so at
  // least 24 pixels must match.
  double minShare;
};

// The position in this list is the game index IconCase carries, used both to find the case's data
// and to name it.
const std::vector<Game>& games() {
  static const std::vector<Game> kGames = {
      // The front card's gold numeral and its night-blue face.
      {"velmir", drawVelmirIcon, {{236, 196, 96}, {44, 56, 122}}, 0.01},
      // The three inks, one card each.
      {"zinko", drawZinkoIcon, {{213, 94, 0}, {0, 158, 115}, {0, 114, 178}}, 0.004},
  };
  return kGames;
}

Surface renderIcon(DrawIcon draw, int size) {
  Surface s = makeSurface(size, size);
  Context cr = makeContext(s.get());
  draw(cr.get(), size);
  return s;
}

struct IconCase {
  int game;
  int size;
};

class IconTest : public ::testing::TestWithParam<IconCase> {
 protected:
  const Game& game() const { return games()[GetParam().game]; }
  int size() const { return GetParam().size; }
  RgbaImage render() const {
    Surface s = renderIcon(game().draw, size());
    return toRgba(s.get());
  }
};

// Corners stay clear, the middle is solid, and the cards fill the icon without touching its
// edge: a blank, shifted or wrongly scaled icon fails here.
TEST_P(IconTest, FillsTheMiddleAndLeavesTheCornersClear) {
  const RgbaImage icon = render();
  const int n = size();
  // Integer division gives blocks of 4, 10 and 21 pixels for sizes 48, 128 and 256.
  const int corner = n / 12;
  for (int y = 0; y < corner; ++y) {
    for (int x = 0; x < corner; ++x) {
      // The second pair mirrors x, so one pass covers the upper left and upper right blocks.
      for (const auto& [cx, cy] : {std::pair{x, y}, std::pair{n - 1 - x, y}}) {
        ASSERT_EQ(icon.alpha(cx, cy), 0) << "corner pixel " << cx << ", " << cy;
      }
    }
  }
  // The middle quarter of each side: pixels 18 to 29 of 48. ASSERT stops at the first bad pixel
  // instead of reporting hundreds.
  for (int y = 3 * n / 8; y < 5 * n / 8; ++y) {
    for (int x = 3 * n / 8; x < 5 * n / 8; ++x) {
      ASSERT_EQ(icon.alpha(x, y), 255) << "middle pixel " << x << ", " << y;
    }
  }
  // The limits start inside out, so the first visible pixel sets all four.
  int left = n, right = -1, top = n, bottom = -1, opaque = 0;
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      if (icon.alpha(x, y) == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
      // Counts only full opacity. Shadows and soft edges widen the bounds above but add nothing to
      // the share.
      opaque += icon.alpha(x, y) == 255;
    }
  }
  EXPECT_GT(left, 0);
  EXPECT_GT(top, 0);
  EXPECT_LT(right, n - 1);
  EXPECT_LT(bottom, n - 1);
  // Only the longer side is held to this, because drawSpread scales the cards by it. At 48 the
  // limit is 42.24, so the span must be at least 43 pixels.
  EXPECT_GE(std::max(right - left, bottom - top) + 1, n * 0.88) << "the cards do not fill it";
  // Compares the empty margins on the two sides. The allowance, 4 pixels at 48 and 17 at 256,
  // leaves room for the shadow, which falls below and to the right of the cards.
  EXPECT_LE(std::abs(left - (n - 1 - right)), n / 16 + 1) << "not centred across";
  EXPECT_LE(std::abs(top - (n - 1 - bottom)), n / 16 + 1) << "not centred down";
  const double share = static_cast<double>(opaque) / (n * n);
  EXPECT_GT(share, 0.4);
  EXPECT_LT(share, 0.85);
}

TEST_P(IconTest, ShowsTheGamesColours) {
  const RgbaImage icon = render();
  for (const auto& colour : game().colours) {
    int near = 0;
    for (int y = 0; y < icon.height; ++y) {
      for (int x = 0; x < icon.width; ++x) {
        const std::uint8_t* p = icon.at(x, y);
        // The distance is taken over all three channels together: 20 off in each is about 34.6 and
        // counts, 24 off in each is about 41.6 and does not. Asking for full alpha leaves out edge
        // pixels blended with the clear background.
        near +=
            p[3] == 255 && std::hypot(p[0] - colour[0], p[1] - colour[1], p[2] - colour[2]) < 40;
      }
    }
    EXPECT_GT(near, game().minShare * size() * size())
        << "colour " << colour[0] << ", " << colour[1] << ", " << colour[2];
  }
}

// Every size is drawn afresh, some with plainer cards, but all show the same outline: the
// largest, shrunk to this size, covers nearly the same pixels.
TEST_P(IconTest, KeepsTheLargestSizesOutline) {
  const int n = size();
  const int largest = kIconSizes.back();
  Surface big = renderIcon(game().draw, largest);
  Surface shrunk = makeSurface(n, n);
  {
    Context cr = makeContext(shrunk.get());
    // The scale must be set before the source, since cairo fixes a source's position by the
    // transformation in force when it is set. At 48 the factor is 48 / 256 = 0.1875.
    cairo_scale(cr.get(), static_cast<double>(n) / largest, static_cast<double>(n) / largest);
    cairo_set_source_surface(cr.get(), big.get(), 0, 0);
    // The filter belongs to the current source pattern, so it can only be chosen after the surface
    // has been set as source.
    cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_BEST);
    cairo_paint(cr.get());
  }
  const RgbaImage expected = toRgba(shrunk.get());
  const RgbaImage icon = render();
  double difference = 0;
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) difference += std::abs(icon.alpha(x, y) - expected.alpha(x, y));
  }
  // The mean alpha difference as a share of full opacity. At 48 the limit equals about 69 of 2304
  // pixels flipping from clear to opaque.
  EXPECT_LT(difference / (255.0 * n * n), 0.03);
}

std::vector<IconCase> allIcons() {
  std::vector<IconCase> cases;
  for (int g = 0; g < static_cast<int>(games().size()); ++g) {
    for (const int size : kIconSizes) cases.push_back({g, size});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Icons, IconTest, ::testing::ValuesIn(allIcons()),
                         [](const ::testing::TestParamInfo<IconCase>& info) {
                           // Gives names such as velmir_48; the underscore is used because gtest
                           // does not allow a hyphen here.
                           return std::string(games()[info.param.game].name) + "_" +
                                  std::to_string(info.param.size);
                         });

// The files packaging installs: three PNG sizes and one SVG a game, of the right sizes.
TEST(IconFamilies, ListEveryFileTheInstallExpects) {
  for (const Game& game : games()) {
    const Family* family = findFamily(std::string(game.name) + "-icons");
    ASSERT_NE(family, nullptr) << game.name;
    std::vector<std::string> paths;
    for (const Picture& p : family->pictures()) {
      paths.push_back(p.path);
      const bool svg = p.path.ends_with(".svg");
      EXPECT_EQ(p.format, svg ? Format::Svg : Format::Png) << p.path;
      // For "velmir-48.png" the text after the hyphen is "48.png", and stoi stops at the dot,
      // giving 48. The size promised by the name is thus what the picture must have.
      const int size = svg ? kIconSvgSize : std::stoi(p.path.substr(p.path.find('-') + 1));
      EXPECT_EQ(p.width, size) << p.path;
      EXPECT_EQ(p.height, size) << p.path;
    }
    const std::string g = game.name;
    // Comparing whole lists makes a missing, extra or reordered file fail.
    EXPECT_EQ(paths, (std::vector<std::string>{g + "-48.png", g + "-128.png", g + "-256.png",
                                               g + ".svg"}));
  }
}

}  // namespace
}  // namespace art
