#pragma once
// Runs the real program headless: its own start-up and frame loop, with input scripted frame by
// frame through real SDL events and the shown frames read back.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/testing/session.h"
#include "tests/support/point.h"

namespace velmir::test {

using platform::testing::Frame;

using support::Point;

// Where display place n (1-8) of seat j's hand lies on a game screen.
Point HandPlace(int j, int n);

// Places of the buttons and arrows while they show.
constexpr Point kOnePlayerButton{400, 385};
constexpr Point kTwoPlayerButton{400, 470};
constexpr Point kExitButton{400, 555};
constexpr Point kLeftArrowSeat1{40, 420};
constexpr Point kRightArrowSeat1{760, 420};

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs fn in the frame hook after frame `frame` has been shown; input it pushes is seen by
  // the next frame. Several actions on one frame run in the order given.
  void At(int frame, std::function<void()> fn);
  // A move, press and release at (x, y) after frame `frame`: the next frame sees a press.
  void ClickAt(int frame, Point p);
  // Taps the keys one every other frame from frame `from` on; returns the frame after the last.
  int Keys(int from, const std::vector<int>& keys);
  // Runs the program until frame `last` has been shown and returns kStopped. The test fails if
  // the program ends before that frame or if anything scheduled never ran.
  int RunTo(int last);
  // Runs the program until it ends by itself and returns its status. The test fails if it is
  // still running after frame `limit` or if anything scheduled never ran.
  int RunToEnd(int limit);

  static constexpr int kStopped = -1000;

  void SaveShot(const std::string& name) const;
  // Checks frame `frame`, call by call, against the frame worked out from the scene that the
  // frame before left; no input may come between the two.
  void ExpectDrawnAsWorkedOut(int frame);

  platform::testing::HeadlessSession session;

 private:
  void ExpectEverythingRan();
  std::map<int, std::vector<std::function<void()>>> script_;
};

// A text as the game draws it: top-left corner, turn and scale.
struct DrawnText {
  std::string text;
  double x, y, rot, sx, sy;
};

// Pixels of a frame around some drawn texts: `on` where the whole neighbourhood of the pixel
// falls on lit glyph cells of one of them, `off` where it falls on none.
struct TextPixels {
  std::vector<Frame::Pixel> on, off;
};
TextPixels SampleText(const Frame& frame, const std::vector<DrawnText>& texts);

}  // namespace velmir::test
