// A window smaller than the game: the frame is smoothed down to it, so text keeps every row of
// pixels it has at the game's own size, and clicks still land where they aim.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/input.h"
#include "tests/support/glyph_text.h"
#include "tests/velmir/headless.h"

namespace velmir::test {
namespace {

constexpr double kScale = 0.75;  // a window of 600 x 450
constexpr int kWindowWidth = 600, kWindowHeight = 450;

class ScaledWindowTest : public HeadlessTest {};

TEST_F(ScaledWindowTest, ScoreTextKeepsEveryRowAtThreeQuarters) {
  ClickAt(1, kTwoPlayerButton);
  ClickAt(3, HandPlace(1, 4));                     // face value 3
  At(5, [this] { session.moveMouse(300, 300); });  // the pointer off the score boxes
  Frame atGameSize;
  At(7, [this, &atGameSize] {
    atGameSize = session.grabFrame();
    session.setWindowSize(kWindowWidth, kWindowHeight);
  });
  At(9, [this, &atGameSize] {
    const Frame& window = session.grabWindow();
    ASSERT_EQ(window.width, kWindowWidth);
    ASSERT_EQ(window.height, kWindowHeight);
    // Seat 1 has played a 3 and nobody has scored yet. Light text over the shaded box, 8 pixels
    // a character drawn twice as wide from 705 - width, 4 below the box's top at 570.
    const std::string text = "3/0";
    const DrawnText drawn{text, 705 - 8.0 * text.size(), 574, 0, 2, 0.9};
    const TextPixels pixels = SampleText(atGameSize, {drawn});
    ASSERT_GT(pixels.on.size(), 20u) << "the frame at the game's size shows " << text;
    double ink = 0, ground = 0;
    for (const Frame::Pixel& p : pixels.on) ink += p.r;
    for (const Frame::Pixel& p : pixels.off) ground += p.r;
    ink /= pixels.on.size();
    ground /= pixels.off.size();
    ASSERT_GT(ink - ground, 80) << "text stands out of its box";
    // Smoothing spreads a row of the game's pixels over one or two rows of the window at no
    // less than half its strength; a row dropped shows the ground, or a neighbour's pixels.
    const double threshold = ground + 0.3 * (ink - ground);
    const int left = static_cast<int>(drawn.x), right = left + 16 * static_cast<int>(text.size());
    const int top = static_cast<int>(drawn.y), bottom = top + 16;
    int litRows = 0;
    for (int y = top; y < bottom; ++y) {
      int lit = 0, kept = 0;
      for (int x = left; x < right; ++x) {
        if (atGameSize.at(x, y).r <= 170) continue;
        ++lit;
        const int wx = static_cast<int>((x + 0.5) * kScale);
        const int firstRow = static_cast<int>(y * kScale);
        const int lastRow = static_cast<int>(std::ceil((y + 1) * kScale)) - 1;
        int brightest = 0;
        for (int wy = firstRow; wy <= lastRow; ++wy)
          brightest = std::max(brightest, window.at(wx, wy).r);
        kept += brightest > threshold;
      }
      if (lit == 0) continue;
      ++litRows;
      EXPECT_EQ(kept, lit) << "row " << y << " of the frame at the game's size: " << lit - kept
                           << " of its " << lit << " lit pixels gone in the window";
    }
    EXPECT_GE(litRows, 10) << "the text's rows at the game's size";
  });
  RunTo(9);
}

// Help at three quarters of the game's size: drawn in the window's own pixels, the font at its
// own size in whole glyphs, the one line too wide for 600 pixels wrapped, the whole page shown.
TEST_F(ScaledWindowTest, HelpReadsInWholeGlyphsAtThreeQuarters) {
  At(1, [this] { session.setWindowSize(kWindowWidth, kWindowHeight); });
  At(3, [this] { session.tapKey(platform::kKeyF1); });
  At(5, [this] {
    const Frame& window = session.grabWindow();
    ASSERT_EQ(window.width, kWindowWidth);
    const auto once = [&window](const std::string& text, int scale) {
      EXPECT_EQ(draw_test::findText(window, text, scale).size(), 1u) << text;
    };
    once("Velmir", 2);
    once("opponent.", 1);
    once("2Pl:", 1);
    once("closes", 1);
    EXPECT_TRUE(draw_test::findText(window, "Enlarge", 1).empty()) << "the whole page fits";
  });
  RunTo(5);
}

}  // namespace
}  // namespace velmir::test
