// A frame that draws exactly what is on screen is neither rendered nor shown; any change of what
// is drawn, of the pictures drawn, or of the window's content brings the next frame back.
#include <array>
#include <ostream>
#include <string>

#include "headless_fixture.h"
#include "platform/clock.h"
#include "platform/image.h"
#include "platform/input.h"
#include "tests/support/case_name.h"

namespace {

using namespace platform;
using platform_test::HeadlessTest;
using platform_test::Rgb;

// One small scene; each field is one thing a frame may change.
struct Scene {
  double rectangleX = 10;
  int red = 200;
  double alpha = 1;
  int blend = kAlpha;
  double turn = 0;
  const char* text = "Ab";
  int pictureFrame = 0;
  bool extraDot = false;
  float handleX = 0;           // the picture's handle, moved before the frame
  bool rewritePixels = false;  // the picture's pixels are written anew before the frame
  bool exposed = false;        // the window system reports the window's content lost
  bool activated = false;      // the window gains the keyboard
  bool deactivated = false;    // the window loses the keyboard
};

struct ChangeCase {
  std::string name;
  Scene second;  // the scene of frames 2 and 3; frame 1 draws Scene{}
  bool drawn;    // whether frame 2 is drawn
  int x, y;      // a pixel the change shows at
  Rgb after;     // that pixel on screen after frame 2
};

[[maybe_unused]] void PrintTo(const ChangeCase& c, std::ostream* os) {
  *os << c.name;
}

class StillFrameTest : public HeadlessTest, public ::testing::WithParamInterface<ChangeCase> {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    picture_ = createImage(2, 2, 2, kImageDynamic);
    ASSERT_TRUE(picture_);
    paint(0xFF00FF00, 0xFFFF00FF);
    pumpMessages();  // the window's own first events are behind us
    flipFrame(-1);   // and so is its first, cleared frame
  }
  void TearDown() override {
    picture_.reset();
    HeadlessTest::TearDown();
  }
  void paint(std::int32_t frame0, std::int32_t frame1) {
    for (int frame = 0; frame < 2; ++frame) {
      TPixmap* pixels = lockImage(picture_.get(), frame);
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) pixels->WritePixel(x, y, frame == 0 ? frame0 : frame1);
      unlockImage(picture_.get());
    }
  }
  void draw(const Scene& s) {
    if (s.rewritePixels) paint(0xFF0000FF, 0xFFFF00FF);
    if (s.exposed) session_->exposeWindow();
    if (s.activated) session_->gainFocus();
    if (s.deactivated) session_->loseFocus();
    if (s.exposed || s.activated || s.deactivated) pumpMessages();
    clearFrame();
    selectBlendMode(s.blend);
    selectAlpha(s.alpha);
    selectRotationAndScale(s.turn, 1, 1);
    selectColour(s.red, 100, 0);
    drawRectangle(s.rectangleX, 10, 20, 20);
    selectColour(255, 255, 255);
    drawText(s.text, 40, 10);
    const std::array<float, 6> triangle{60, 40, 70, 40, 60, 50};
    drawPolygon(triangle);
    if (s.extraDot) drawRectangle(5, 50, 2, 2);
    selectScale(4, 4);
    picture_->setHandle(s.handleX, 0);
    drawImage(picture_.get(), 80, 40, s.pictureFrame);
  }
  std::unique_ptr<TImage> picture_;
};

// Frames 1 and 2 draw the same scene; frames 3 and 4 the scene of the case, whose one-time
// changes (pixels, window events) come before frame 3 only.
TEST_P(StillFrameTest, OnlyAChangedFrameIsDrawn) {
  const ChangeCase& c = GetParam();
  for (int frame = 1; frame <= 4; ++frame) {
    Scene scene = frame <= 2 ? Scene{} : c.second;
    if (frame == 4)
      scene.rewritePixels = scene.exposed = scene.activated = scene.deactivated = false;
    draw(scene);
    const int before = session_->framesDrawn();
    flipFrame(-1);
    const int drawn = session_->framesDrawn() - before;
    if (frame == 2) {
      EXPECT_EQ(drawn, 0) << "the same scene again is not drawn";
    }
    if (frame == 3) {
      EXPECT_EQ(drawn, c.drawn ? 1 : 0);
      expectPixel(session_->grabFrame(), c.x, c.y, c.after);
    }
    if (frame == 4) {
      EXPECT_EQ(drawn, 0) << "the same again is not drawn";
    }
  }
  EXPECT_EQ(session_->framesShown(), 5) << "every flip counts as shown";
}

const Rgb kOrange{200, 100, 0}, kGreen{0, 255, 0};

INSTANTIATE_TEST_SUITE_P(
    Changes, StillFrameTest,
    ::testing::Values(ChangeCase{"Nothing", {}, false, 20, 20, kOrange},
                      ChangeCase{"RectangleOnePixelLeft", {.rectangleX = 9}, true, 9, 20, kOrange},
                      ChangeCase{"ColourOneLevel", {.red = 201}, true, 20, 20, {201, 100, 0}},
                      ChangeCase{"AlphaASmallStep", {.alpha = 0.5}, true, 20, 20, {100, 50, 0}},
                      ChangeCase{"BlendMode", {.blend = kLight}, true, 20, 20, kOrange},
                      ChangeCase{"TurnedATenthOfADegree", {.turn = 0.1}, true, 20, 20, kOrange},
                      ChangeCase{"OneLetter", {.text = "Ac"}, true, 20, 20, kOrange},
                      ChangeCase{"PictureFrame", {.pictureFrame = 1}, true, 80, 40, {255, 0, 255}},
                      ChangeCase{"OneCallMore", {.extraDot = true}, true, 6, 51, {255, 255, 255}},
                      ChangeCase{
                          "PixelsRewritten", {.rewritePixels = true}, true, 80, 40, {0, 0, 255}},
                      ChangeCase{"WindowExposed", {.exposed = true}, true, 80, 40, kGreen},
                      // The window's frame changes with its activation, and shows only with a
                      // frame of the window's own.
                      ChangeCase{"WindowActivated", {.activated = true}, true, 80, 40, kGreen},
                      ChangeCase{"WindowDeactivated", {.deactivated = true}, true, 80, 40, kGreen},
                      ChangeCase{"HandleMoved", {.handleX = 1}, true, 77, 41, kGreen}),
    support::caseName);

// Pixels written after the picture was drawn show from the next frame on, however alike the
// frames' calls: the frame shown was rendered with the old pixels.
TEST_F(StillFrameTest, PixelsChangedAfterDrawingShowNextFrame) {
  draw(Scene{});
  flipFrame(-1);
  draw(Scene{});
  paint(0xFF0000FF, 0xFFFF00FF);
  flipFrame(-1);
  expectPixel(session_->grabFrame(), 81, 41, kGreen);  // drawn before the pixels changed
  const int before = session_->framesDrawn();
  draw(Scene{});
  flipFrame(-1);
  EXPECT_EQ(session_->framesDrawn() - before, 1);
  expectPixel(session_->grabFrame(), 81, 41, {0, 0, 255});
  draw(Scene{});
  flipFrame(-1);
  EXPECT_EQ(session_->framesDrawn() - before, 1) << "and then it is still again";
}

// Frames left unchanged keep the pace: 60 frames a second, drawn or not.
TEST_F(HeadlessTest, UnchangedFramesKeepThePace) {
  pumpMessages();
  auto frame = [] {
    clearFrame();
    drawRectangle(1, 1, 5, 5);
    flipFrame(-1);
  };
  frame();  // the first frame shows at once and starts the pace
  const int start = millisecondClock(), drawn = session_->framesDrawn();
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_EQ(millisecondsBetween(start, millisecondClock()), 1000);
  EXPECT_LE(session_->framesDrawn() - drawn, 1) << "the scene is drawn once";
}

}  // namespace
