// The menu through the whole program: its two click zones, Escape, and how its texts look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "platform/font.h"
#include "tests/support/case_name.h"
#include "tests/zinko/zinko_session.h"
#include "zinko/globals.h"

namespace zinko_test {
namespace {

// Drives the program from the menu with scripted clicks and keys, then judges it by the screen
// shown, by global state and by single pixels. Traces left in the globals tell which mode has
// started: a dealt grid and card size 80 for Zinko-Memory, 100 round points for Zinko-Speed. The
// text checks measure the lit area of a string twice, once from the font's bits and once from the
// frame, and compare the two at the expected scale. That scale is carried over from the last card
// drawn, so the first pass and later ones differ.
bool memoryDealt() {
  for (const auto& column : zinko::grid) {
    for (int cell : column) {
      if (cell != 0) return true;
    }
  }
  return false;
}

// A click position and the screen expected after it; kMenu means that the click hits neither zone.
struct ZoneCase {
  const char* name;
  Point at;
  Screen opens;
};

class MenuZoneTest : public ZinkoSessionTest, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(MenuZoneTest, ClickOpensTheModeOfItsZone) {
  const ZoneCase& c = GetParam();
  Script script(session);
  script.waitForScreen(Screen::kMenu)
      .click(c.at)
      .frames(1)  // the menu shows the frame that polled the click, then starts the mode
      .check([&] {
        // Names are compared instead of enum values so that a failure prints readable text.
        EXPECT_EQ(screenName(screenOf(session.grabFrame())), screenName(c.opens));
        // These lines compare two truths, so they also fail when a mode leaves its traces although
        // it should not have started.
        EXPECT_EQ(zinko::cardSize == 80, c.opens == Screen::kMemory) << "Zinko-Memory state";
        EXPECT_EQ(memoryDealt(), c.opens == Screen::kMemory);
        EXPECT_EQ(zinko::roundPoints == 100, c.opens == Screen::kSpeed) << "Zinko-Speed state";
      })
      .stop();
  runProgram(script);
  EXPECT_TRUE(script.finished()) << script.current();
}

// The edges themselves belong to no zone. Zinko-Memory answers on rows 113 to 261, between the
// edges 112 and 262; Zinko-Speed on rows 487 to 645, between 486 and 646. The points at x 1020 and
// x 2 show that the zones reach far beyond the texts and card backs.
INSTANTIATE_TEST_SUITE_P(Clicks, MenuZoneTest,
                         ::testing::Values(ZoneCase{"TopBand", {400, 60}, Screen::kMenu},
                                           ZoneCase{"MemoryTopEdge", {400, 112}, Screen::kMenu},
                                           ZoneCase{"MemoryTopRow", {400, 113}, Screen::kMemory},
                                           ZoneCase{"MemoryFarRight", {1020, 190}, Screen::kMemory},
                                           ZoneCase{"MemoryBottomRow", {400, 261}, Screen::kMemory},
                                           ZoneCase{"MemoryBottomEdge", {400, 262}, Screen::kMenu},
                                           ZoneCase{"MiddleBand", {400, 300}, Screen::kMenu},
                                           ZoneCase{"SpeedTopEdge", {400, 486}, Screen::kMenu},
                                           ZoneCase{"SpeedTopRow", {400, 487}, Screen::kSpeed},
                                           ZoneCase{"SpeedFarLeft", {2, 560}, Screen::kSpeed},
                                           ZoneCase{"SpeedBottomRow", {400, 645}, Screen::kSpeed},
                                           ZoneCase{"SpeedBottomEdge", {400, 646}, Screen::kMenu},
                                           ZoneCase{"BottomBand", {400, 700}, Screen::kMenu}),
                         support::caseName);

TEST_F(ZinkoSessionTest, ClickAndEscapeInOnePassEndWithoutAMode) {
  Script script(session);
  script.then([&] {
    // Click and Escape are queued in one step with no frame between them, so a single pass of the
    // menu finds both.
    session.clickMouse(kMemoryZone.x, kMemoryZone.y);
    session.tapKey(27);
    return Script::kNextFrame;
  });
  EXPECT_EQ(runProgram(script), 0);
  EXPECT_EQ(session.framesShown(), 2) << "the pass that polled Escape still shows its frame";
  EXPECT_FALSE(memoryDealt());
  // 120 is the card size of the menu; a started Zinko-Memory would have left 80.
  EXPECT_EQ(zinko::cardSize, 120);
  // The record is written even when nothing was played: a record of 0 gives four zero bytes.
  EXPECT_EQ(readRecordFile(), std::vector<std::uint8_t>({0, 0, 0, 0}));
}

class MenuEscapeTest : public ZinkoSessionTest, public ::testing::WithParamInterface<Screen> {};

TEST_P(MenuEscapeTest, EscapeInAModeOnlyReturnsToTheMenu) {
  const Screen mode = GetParam();
  Script script(session);
  // The first Escape must leave only the mode. If it ended the program, the five further frames
  // and the second Escape would never run and the script would not count as finished.
  script.click(mode == Screen::kMemory ? kMemoryZone : kSpeedZone)
      .waitForScreen(mode)
      .escape()
      .frames(1)
      .check([&] { EXPECT_EQ(screenName(screenOf(session.grabFrame())), "menu"); })
      .frames(5)
      .escape();
  EXPECT_EQ(runProgram(script), 0);
  EXPECT_TRUE(script.finished()) << script.current();
}

// Test names may not contain a hyphen, so the six characters of "Zinko-" are cut off:
// "Zinko-Memory" becomes "Memory".
INSTANTIATE_TEST_SUITE_P(Modes, MenuEscapeTest, ::testing::Values(Screen::kMemory, Screen::kSpeed),
                         [](const auto& info) { return screenName(info.param).substr(6); });

// Ink of the built-in font, in the text's own unscaled pixels.
struct InkBox {
  // Starts inside out, so the first lit pixel sets all four sides through min and max. Without any
  // ink it stays that way, and expectText then fails instead of accepting an empty area.
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;  // right and bottom exclusive
};

InkBox fontInk(std::string_view text) {
  InkBox box;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The cast keeps characters above 127 from turning into negative values where char is signed.
    const auto& rows = platform::glyphRows(static_cast<unsigned char>(text[i]));
    for (int y = 0; y < platform::kGlyphHeight; ++y) {
      for (int x = 0; x < platform::kGlyphWidth; ++x) {
        // The highest bit is the leftmost pixel: x = 0 tests 0x80, x = 7 tests 0x01.
        if (!(rows[y] & (0x80 >> x))) continue;
        const int u = static_cast<int>(i) * platform::kGlyphWidth + x;
        box.left = std::min(box.left, u);
        box.right = std::max(box.right, u + 1);
        box.top = std::min(box.top, y);
        box.bottom = std::max(box.bottom, y + 1);
      }
    }
  }
  return box;
}

// Measures in frame coordinates, whereas fontInk counts from the start of the text; expectText
// adds the offset. A pixel counts as ink when its brightest channel reaches 128, which leaves out
// darker backgrounds.
InkBox frameInk(const Frame& frame, int x0, int y0, int width, int height) {
  InkBox box;
  for (int y = y0; y < y0 + height; ++y) {
    for (int x = x0; x < x0 + width; ++x) {
      const Frame::Pixel p = frame.at(x, y);
      if (std::max({p.r, p.g, p.b}) < 128) continue;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x + 1);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y + 1);
    }
  }
  return box;
}

// A text drawn at (x, y) covers exactly its glyphs' ink, scaled.
void expectText(const Frame& frame, std::string_view text, int x, int y, double scale) {
  SCOPED_TRACE(std::string(text));
  // The window starts 2 pixels early and ends a little late, so ink outside the expected box is
  // noticed. For 12 characters at 120/111 the text is 103.8 pixels wide and the window 103 + 6 =
  // 109. Its height is 17 + 4 = 21, less than the 24 pixels between the two lowest menu lines, so
  // neighbours stay out.
  const InkBox font = fontInk(text);
  const InkBox drawn = frameInk(frame, x - 2, y - 2, static_cast<int>(text.size() * 8 * scale) + 6,
                                static_cast<int>(16 * scale) + 4);
  // Scaled edges seldom fall on whole pixels; the tolerance of 1.5 absorbs the rounding.
  EXPECT_NEAR(drawn.left, x + font.left * scale, 1.5);
  EXPECT_NEAR(drawn.right, x + font.right * scale, 1.5);
  EXPECT_NEAR(drawn.top, y + font.top * scale, 1.5);
  EXPECT_NEAR(drawn.bottom, y + font.bottom * scale, 1.5);
}

TEST_F(ZinkoSessionTest, MenuTextsKeepTheScaleOfTheLastCard) {
  // The lowest byte comes first: 0x5E + 0x01 x 256 = 94 + 256 = 350, the number expected in the
  // record line.
  writeRecordFile({0x5E, 0x01, 0x00, 0x00});
  Script script(session);
  script.waitForScreen(Screen::kMenu)
      .check([&] {
        const Frame& frame = session.grabFrame();
        const double scale = 120.0 / 111.0;
        expectText(frame, "Zinko-Memory", 500, 192, scale);
        expectText(frame, "Zinko-Speed", 500, 552, scale);
        expectText(frame, "Rekord:    350", 500, 576, scale);
        expectText(frame, "letzer Stand: 0", 500, 600, scale);
        // Two card backs, one in each zone.
        for (int y : {192, 576}) {
          // A back of 120 pixels reaches 60 from its centre: 48 above is still on the card, 64
          // above is already outside.
          const Frame::Pixel back = frame.at(300, y - 48);
          EXPECT_GT(back.b - back.r, 60) << "card back at y " << y;
        }
        EXPECT_TRUE(isBlack(frame.at(300, 192 - 64))) << "the back is 120 pixels high";
        saveScreenshot("zinko-menu.png");
      })
      .escape();
  EXPECT_EQ(runProgram(script), 0);
  EXPECT_TRUE(script.finished()) << script.current();
}

// The menu never selects a scale of its own: from the second pass on, its bands are drawn at
// the scale the previous pass's last card left, 120/111, while the click zones stay put.
TEST_F(ZinkoSessionTest, LaterMenuPassesDrawTheBandsAtTheCardScale) {
  Script script(session);
  script
      .check([&] {
        EXPECT_EQ(session.framesShown(), 1);
        // On the first pass the bands end at 112 and at 262 + 224 = 486, so rows 116 and 495 are
        // still black.
        EXPECT_TRUE(isBlack(session.grabFrame().at(10, 116)));
        EXPECT_TRUE(isBlack(session.grabFrame().at(10, 495)));
      })
      .frames(1)
      .check([&] {
        EXPECT_TRUE(isBand(session.grabFrame().at(10, 116)));  // 112 x 120/111 = 121
        EXPECT_TRUE(isBand(session.grabFrame().at(10, 495)));  // 262 + 224 x 120/111 = 504
        // Row 130 lies below the enlarged edge at 121, so the band has grown by the scale and no
        // further.
        EXPECT_TRUE(isBlack(session.grabFrame().at(10, 130)));
      })
      .escape();
  EXPECT_EQ(runProgram(script), 0);
  EXPECT_TRUE(script.finished()) << script.current();
}

}  // namespace
}  // namespace zinko_test
