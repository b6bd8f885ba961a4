// The start screen through the real frames: the fly-in, hit boxes, buttons that fire on a
// press or a hold, "Exit", and the drawn pointer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "tests/support/case_name.h"
#include "tests/velmir/headless.h"
#include "velmir/globals.h"

namespace velmir::test {
namespace {

// --- the fly-in ---

struct LandingCase {
  std::string name;
  // Registry index into objs; x, y and rot below are where that card must have come to rest by
  // frame 100.
  int card;
  float x, y, rot;
};
PRINT_CASE_BY_NAME(LandingCase)

class FlyInTest : public HeadlessTest, public ::testing::WithParamInterface<LandingCase> {};

// The callbacks run inside RunTo at the end of the body, in frame order. Frame 2 samples the
// shift, frame 3 checks a single decay step against that sample, and frame 100 checks the landing.
// After 98 steps of 0.91 about a ten-thousandth of the shift is left, so a card that began 1000
// pixels away is within about 0.1 pixel.
TEST_P(FlyInTest, CardGlidesOntoItsPlaceOnTheArc) {
  const LandingCase& c = GetParam();
  float shiftX = 0, shiftY = 0;
  At(2, [&] {
    shiftX = objs[c.card]->ox;
    shiftY = objs[c.card]->oy;
    EXPECT_GT(std::abs(shiftX) + std::abs(shiftY), 1.0f) << "the card starts away from its place";
  });
  At(3, [&] {
    // Compared exactly, not nearly: the shift must be multiplied once a frame by the same float
    // constant. A shift of 100 has to become 91 here, and a second step in the same frame would
    // give about 82.8.
    EXPECT_EQ(objs[c.card]->ox, shiftX * 0.91f) << "shifts decay by 0.91 a frame";
    EXPECT_EQ(objs[c.card]->oy, shiftY * 0.91f);
  });
  At(100, [&] {
    const o& card = *objs[c.card];
    EXPECT_NEAR(card.px, c.x, 0.05);
    EXPECT_NEAR(card.py, c.y, 0.05);
    EXPECT_NEAR(card.rot, c.rot, 0.05);
    EXPECT_LT(std::abs(card.ox), 0.5f);
    EXPECT_LT(std::abs(card.oy), 0.5f);
    EXPECT_EQ(card.a, 1.0f);
  });
  EXPECT_EQ(RunTo(100), -1000);
}

// Both ends of the arc and a card near its middle. Indices run from right to left, and the tilt
// changes sign on the way, from 38.7 at card 1 to -39.2 at card 14.
INSTANTIATE_TEST_SUITE_P(StartScreen, FlyInTest,
                         ::testing::Values(LandingCase{"Card1", 1, 822.9f, 434.5f, 38.7f},
                                           LandingCase{"Card7", 7, 431.4f, 270.6f, 3.3f},
                                           LandingCase{"Card14", 14, -30.3f, 446.9f, -39.2f}),
                         support::caseName);

TEST_F(HeadlessTest, StartScreenShowsButtonsEmblemAndFourteenCards) {
  At(5, [] {
    EXPECT_EQ(scr, kStartScreen);
    // The comparison works both ways: cards 1 to 14 must be visible, and a higher card that shows
    // fails just as a missing one does.
    for (int i = 1; i <= kCardCount; ++i) EXPECT_EQ(objs[i]->a > 0, i <= 14) << "card " << i;
    for (int i : {kOnePlayer, kTwoPlayer, kExit, kEmblem}) EXPECT_EQ(objs[i]->a, 1.0f) << i;
    for (int i : {kLeft, kRight}) EXPECT_EQ(objs[i]->a, 0.0f) << i;
  });
  RunTo(5);
}

// Being hovered must not pause or change a card's decay, so this repeats the single-step check
// with the pointer resting on card 7.
TEST_F(HeadlessTest, HoveredCardKeepsGlidingOnTheStartScreen) {
  float shiftX = 0;
  At(1, [this] { session.moveMouse(431, 271); });
  At(2, [&] {
    ASSERT_EQ(hov, objs[7]);
    shiftX = objs[7]->ox;
    // A shift of zero would pass the next frame's check without any decay, since 0 times 0.91 is
    // still 0.
    ASSERT_GT(std::abs(shiftX), 1.0f);
  });
  At(3, [&] { EXPECT_EQ(objs[7]->ox, shiftX * 0.91f); });
  RunTo(3);
}

// --- hit boxes ---

struct HitCase {
  std::string name;
  bool inGame;  // on a two-player game screen with seat 1 to move, else on the start screen
  Point pointer;
  int want;  // registry index of the hovered object, 0 for none
};
PRINT_CASE_BY_NAME(HitCase)

class HitBoxTest : public HeadlessTest, public ::testing::WithParamInterface<HitCase> {};

// The pointer is moved one frame before the check, so that a frame has run with it in its new
// place. On the start screen that is frame 2 for a check at frame 3; a game case first clicks its
// way in at frame 1, then moves at frame 5 and checks at frame 6.
TEST_P(HitBoxTest, PointerFindsTheRightObject) {
  const HitCase& c = GetParam();
  int check = 3;
  if (c.inGame) {
    ClickAt(1, kTwoPlayerButton);
    check = 6;
  }
  At(check - 1, [&] { session.moveMouse(c.pointer.x, c.pointer.y); });
  At(check, [&] {
    // Stops the case if the wrong screen is up, where the same point could be over a different
    // object.
    ASSERT_EQ(scr, c.inGame ? kTwoPlayerGame : kStartScreen);
    const o* want = c.want ? objs[c.want] : nullptr;
    EXPECT_EQ(hov, want) << "hovered index "
                         << (hov ? std::find(objs.begin(), objs.end(), hov) - objs.begin() : 0);
    if (want) {
      EXPECT_EQ(want->m, 0) << "resting on an object is no click";
    }
  });
  RunTo(check);
}

// The edge cases come in pairs one pixel apart. Hand card 1 has its centre at 85, 500 and is hit
// at x 36 but not 35, and at y 441 to 559 but not 440 or 560, so a point counts when it is less
// than 50 across and 60 down from the centre. At x 130 the pointer is 45 from both card 1 and card
// 2, whose centre is at 175, and the later card wins.
INSTANTIATE_TEST_SUITE_P(
    Pointer, HitBoxTest,
    ::testing::Values(HitCase{"OnePlayerButton", false, {400, 385}, kOnePlayer},
                      HitCase{"LabelBoxLeftInside", false, {374, 385}, kOnePlayer},
                      HitCase{"LabelBoxLeftOutside", false, {373, 385}, 0},
                      HitCase{"LabelBoxBottomInside", false, {400, 406}, kOnePlayer},
                      HitCase{"LabelBoxBottomOutside", false, {400, 407}, 0},
                      HitCase{"ExitButton", false, {430, 555}, kExit},
                      HitCase{"EmblemIgnoresPointer", false, {410, 120}, 0},
                      HitCase{"ArcCard", false, {431, 271}, 7},
                      HitCase{"HigherIndexWinsRight", false, {475, 275}, 7},
                      HitCase{"HigherIndexWinsLeft", false, {390, 275}, 8},
                      HitCase{"HiddenCardsAtCorner", false, {10, 10}, 0},
                      HitCase{"HandCardCentre", true, {85, 500}, 1},
                      HitCase{"LeftEdgeOutside", true, {35, 500}, 0},
                      HitCase{"LeftEdgeInside", true, {36, 500}, 1},
                      HitCase{"TopEdgeOutside", true, {85, 440}, 0},
                      HitCase{"TopEdgeInside", true, {85, 441}, 1},
                      HitCase{"BottomEdgeInside", true, {85, 559}, 1},
                      HitCase{"BottomEdgeOutside", true, {85, 560}, 0},
                      HitCase{"RightEdgeOutside", true, {765, 500}, 0},
                      HitCase{"RightEdgeInside", true, {764, 500}, 8},
                      HitCase{"OverlapTakesLaterCard", true, {130, 500}, 2},
                      HitCase{"OpponentCard", true, {175, 100}, 57},
                      HitCase{"HiddenButtonInGame", true, {400, 385}, 0},
                      HitCase{"ArrowInGame", true, {40, 420}, kLeft}),
    support::caseName);

// --- buttons fire on a press or a hold ---

struct FireCase {
  std::string name;
  Point button;
  int wantScreen;  // -1: the program ends
};
PRINT_CASE_BY_NAME(FireCase)

class ButtonTest : public HeadlessTest, public ::testing::WithParamInterface<FireCase> {};

TEST_P(ButtonTest, PressFires) {
  const FireCase& c = GetParam();
  ClickAt(3, c.button);
  if (c.wantScreen < 0) {
    // Exit leaves no later frame in which a callback could look at the screen, so the exit status
    // and the number of frames shown are checked instead.
    EXPECT_EQ(RunToEnd(10), 0);
    EXPECT_EQ(session.framesShown(), 3) << "the program ends within the frame of the press";
  } else {
    At(4, [&] { EXPECT_EQ(scr, c.wantScreen); });
    RunTo(4);
  }
}

// The button goes down over an empty spot at frame 3 and is not released. Reaching a button while
// it is down must fire just as a press on it does.
TEST_P(ButtonTest, MovingOntoItWithTheButtonHeldFires) {
  const FireCase& c = GetParam();
  At(3, [this] {
    session.moveMouse(700, 150);
    session.pressMouse();
  });
  At(5, [&] {
    // Checked before the move, so a screen change caused by the press alone is not mistaken for
    // one caused by reaching the button.
    EXPECT_EQ(scr, kStartScreen) << "the press itself was on nothing";
    session.moveMouse(c.button.x, c.button.y);
  });
  if (c.wantScreen < 0) {
    EXPECT_EQ(RunToEnd(10), 0);
    EXPECT_EQ(session.framesShown(), 5) << "the program ends within the frame it reaches Exit";
  } else {
    At(6, [&] { EXPECT_EQ(scr, c.wantScreen); });
    RunTo(6);
  }
}

// The pointer rests for five frames with the mouse button up, so a button that fired after a short
// delay would be caught too.
TEST_P(ButtonTest, HoveringAloneDoesNotFire) {
  const FireCase& c = GetParam();
  At(3, [&] { session.moveMouse(c.button.x, c.button.y); });
  At(8, [] { EXPECT_EQ(scr, kStartScreen); });
  EXPECT_EQ(RunTo(8), -1000);
}

INSTANTIATE_TEST_SUITE_P(StartScreen, ButtonTest,
                         ::testing::Values(FireCase{"OnePlayer", kOnePlayerButton, kOnePlayerGame},
                                           FireCase{"TwoPlayer", kTwoPlayerButton, kTwoPlayerGame},
                                           FireCase{"Exit", kExitButton, -1}),
                         support::caseName);

// --- the pointer ---

// Near-black at alpha 0.4 over the background, then blue at alpha 0.5 over that.
Frame::Pixel OverDark(Frame::Pixel bg) {
  // Each channel keeps 0.6 of the background and gains 0.4 of the dark colour, 10, 10, 0. A
  // background of 100, 100, 100 becomes 64, 64, 60.
  return {int(bg.r * 0.6 + 4), int(bg.g * 0.6 + 4), int(bg.b * 0.6), 255};
}
Frame::Pixel OverBoth(Frame::Pixel bg) {
  const Frame::Pixel d = OverDark(bg);
  // Blends onto the result of OverDark, not onto the bare background, so the order of the two
  // layers matters. The 64, 64, 60 from above becomes 37, 37, 157, the half being cut off.
  return {int(d.r * 0.5 + 5), int(d.g * 0.5 + 5), int(d.b * 0.5 + 127.5), 255};
}

void ExpectNear(Frame::Pixel got, Frame::Pixel want, const std::string& where) {
  // Leaves room for fractions cut off at each blending step and for small changes in the
  // background between the two frames.
  constexpr int kTolerance = 4;
  EXPECT_NEAR(got.r, want.r, kTolerance) << where;
  EXPECT_NEAR(got.g, want.g, kTolerance) << where;
  EXPECT_NEAR(got.b, want.b, kTolerance) << where;
}

// Compares the same pixels with and without the pointer, so the expected colours follow from
// whatever background is there. The two frames are taken one after the other, late enough for the
// fly-in to have died away, to keep the scene nearly the same in both.
TEST_F(HeadlessTest, PointerIsTwoTrianglesAtTheirPixels) {
  const Point at{120, 60};
  Frame without, with;
  At(100, [&] { session.moveMouse(700, 560); });
  At(101, [&] {
    // Taken while the pointer is still in the far corner, before it is sent to the probed spot.
    without = session.grabFrame();
    session.moveMouse(at.x, at.y);
  });
  At(102, [&] { with = session.grabFrame(); });
  RunTo(102);

  // Returns the pixel with the pointer first and the bare background second, at an offset from the
  // pointer's position. It may be used only after RunTo, which fills both frames.
  auto probe = [&](int dx, int dy) {
    return std::pair{with.at(at.x + dx, at.y + dy), without.at(at.x + dx, at.y + dy)};
  };
  // Outside both triangles: the background as it was.
  for (auto [dx, dy] : {std::pair{-4, -4}, {30, 5}, {60, 40}, {5, 30}}) {
    auto [got, bg] = probe(dx, dy);
    ExpectNear(got, bg, "outside at +" + std::to_string(dx) + ",+" + std::to_string(dy));
  }
  // Inside the dark triangle only: its tip, ahead of the blue one.
  for (auto [dx, dy] : {std::pair{10, 7}, {7, 5}}) {
    auto [got, bg] = probe(dx, dy);
    ExpectNear(got, OverDark(bg), "dark at +" + std::to_string(dx) + ",+" + std::to_string(dy));
  }
  // Inside both: the blue triangle over the dark one.
  for (auto [dx, dy] : {std::pair{35, 26}, {45, 30}, {25, 18}}) {
    auto [got, bg] = probe(dx, dy);
    ExpectNear(got, OverBoth(bg), "both at +" + std::to_string(dx) + ",+" + std::to_string(dy));
  }
}

// By frame 160 the fly-in's shifts have shrunk to well under a thousandth of a pixel, so they do
// not disturb the comparison.
TEST_F(HeadlessTest, StartScreenWithAHighlightDrawsAsWorkedOut) {
  At(100, [this] { session.moveMouse(405, 470); });
  ExpectDrawnAsWorkedOut(160);
  At(160, [this] { SaveShot("start"); });
  RunTo(160);
}

}  // namespace
}  // namespace velmir::test
