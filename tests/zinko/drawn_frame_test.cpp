// Whole frames as drawn, call by call, worked out from the game's state after the frame: the
// bands, every card at its place, width and face, the texts at their places, each in its style.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/random.h"
#include "tests/support/draw_calls.h"
#include "tests/zinko/zinko_session.h"
#include "zinko/game.h"
#include "zinko/globals.h"

namespace zinko_test {
namespace {

using draw_test::DrawCall;
using draw_test::Style;

// The second and third values are the horizontal and vertical scale, here 1; menuFrame replaces
// them with the scale its cards leave behind.
constexpr Style kBand{0, 1, 1, 3, 144, 152, 255, 1};

// A card as it draws itself: narrowed by its angle, its face once past the edge.
DrawCall cardCall(int card, double x, double y, int side) {
  // Reads the card's angle at the moment of the call, so the expected call has to be worked out
  // before the next tick turns the card.
  const zinko::Knt& k = zinko::deck[card];
  const double s = side / 111.0;
  // The factor is 1 at 0 and 180 degrees, about 0.29 at 45 and 0 at 90, while the height keeps the
  // full scale s.
  const double width = s * (1 - std::sin(k.r * M_PI / 180));
  const Style style{0, width, s};
  // The face sheet has a frame for each card, picked by the card's index; the back is the same
  // frame 0 for all. At exactly 90 the back is still the one expected.
  return k.r > 90 ? draw_test::imageCall(zinko::faceImage.get(), card, x, y, style)
                  : draw_test::imageCall(zinko::backImage.get(), 0, x, y, style);
}

// A menu pass after another: the bands and texts keep the scale the last card left.
std::vector<DrawCall> menuFrame() {
  using namespace draw_test;
  // The scale of a card 120 pixels wide, about 1.08. The bands come before this pass's cards, so
  // they have it only if an earlier pass drew cards; tests therefore let two frames go by on the
  // menu before checking it.
  const double s = 120 / 111.0;
  Style band = kBand, white{0, s, s};
  band.sx = band.sy = s;
  return {clearCall(),
          rectangleCall(0, 0, 1024, 112, band),
          rectangleCall(0, 262, 1024, 224, band),
          rectangleCall(0, 646, 1024, 122, band),
          imageCall(zinko::backImage.get(), 0, 300, 192, white),
          imageCall(zinko::backImage.get(), 0, 300, 576, white),
          textCall("Zinko-Memory", 500, 192, white),
          textCall("Zinko-Speed", 500, 552, white),
          textCall("Rekord:    " + std::to_string(zinko::record), 500, 576, white),
          textCall("letzer Stand: " + std::to_string(zinko::lastTotal), 500, 600, white)};
}

// Unlike on the menu, the bands are expected at scale 1 although the previous frame ended with
// cards.
std::vector<DrawCall> speedFrame() {
  using namespace draw_test;
  std::vector<DrawCall> calls{clearCall(),
                              rectangleCall(0, 0, 1024, 200, kBand),
                              rectangleCall(0, 400, 1024, 100, kBand),
                              rectangleCall(0, 700, 1024, 68, kBand),
                              cardCall(zinko::topA, 400, 300, 120),
                              cardCall(zinko::topB, 600, 300, 120)};
  for (int i = 0; i < 4; ++i) calls.push_back(cardCall(zinko::offer[i], 200 + 200 * i, 600, 120));
  // roundNo counts from 0, so the first round reads "Runde 1 von 10".
  calls.push_back(textCall("Runde " + std::to_string(zinko::roundNo + 1) + " von 10", 10, 10, {}));
  // The points shown are the total so far plus those of the round in play.
  calls.push_back(
      textCall("Punkte: " + std::to_string(zinko::lastTotal + zinko::roundPoints), 10, 30, {}));
  return calls;
}

std::vector<DrawCall> memoryFrame() {
  using namespace draw_test;
  std::vector<DrawCall> calls{clearCall(), rectangleCall(770, 0, 20, 768, kBand),
                              rectangleCall(890, 0, 134, 768, kBand)};
  // The grid holds card numbers from 1, so a cell with 41 draws deck card 40. Cards go column by
  // column, 85 pixels apart, from 45 to 45 + 85 * 8 = 725.
  for (int column = 0; column < 9; ++column)
    for (int row = 0; row < 9; ++row)
      calls.push_back(cardCall(zinko::grid[column][row] - 1, 45 + 85 * column, 45 + 85 * row, 80));
  int y = 100;
  for (int pick : {zinko::pick1, zinko::pick2, zinko::pick3}) {
    // Picks are deck indices already, without the grid's offset, and a negative one means no pick.
    // A pick joins the strip only once its face shows; y moves on regardless, so each pick keeps
    // its own place.
    if (pick >= 0 && zinko::deck[pick].r > 90) calls.push_back(cardCall(pick, 840, y, 80));
    y += 100;
  }
  calls.push_back(textCall("Versuche: " + std::to_string(zinko::attempts), 792, 10, {}));
  return calls;
}

class DrawnFrameTest : public ZinkoSessionTest {
 protected:
  // Takes the function rather than its result, because the expected calls must come from the
  // game's state when the step runs, not when the script is built. The lambda copies worked and
  // what, which are gone by then.
  Script& expectFrame(Script& script, std::vector<DrawCall> (*worked)(), std::string what) {
    return script.check([this, worked, what] {
      SCOPED_TRACE(what + ", frame " + std::to_string(session.framesShown()));
      draw_test::expectCalls(session.drawnCalls(), worked());
    });
  }
};

TEST_F(DrawnFrameTest, MenuWithRecordAndLastTotal) {
  writeRecordFile({0x5E, 0x01, 0, 0});
  Script script(session);
  script.frames(2);
  expectFrame(script, menuFrame, "the menu").escape();
  EXPECT_EQ(runProgram(script), 0);
}

TEST_F(DrawnFrameTest, SpeedRoundTurningRunningChosenAndFinished) {
  Script script(session);
  script.click(kSpeedZone).waitForScreen(Screen::kSpeed).frames(3);
  expectFrame(script, speedFrame, "cards turning over");
  // Turning over takes 20 ticks, at most about 700 ms; these 40 frames at 60 a second add some 667
  // ms to the three before, so the cards are open. The clock then jumps 700 ms, and the next frame
  // shows the points after it.
  script.frames(40).then([this] {
    session.advanceClock(700);
    return Script::kNextFrame;
  });
  expectFrame(script, speedFrame, "points running");
  // The right offer is known only once the round is dealt, so its position is worked out when the
  // click is made.
  script.clickWith([] { return offerCentre(completingPosition()); }).frames(4);
  expectFrame(script, speedFrame, "the others vanishing");
  script.click({5, 390})
      .playSpeed({100, 100, 100, 100, 100, 100, 100, 100, 100, 100})
      .waitForScreen(Screen::kMenu)
      .frames(2);
  expectFrame(script, menuFrame, "back on the menu with the total").escape();
  EXPECT_EQ(runProgram(script, 6000), 0);
}

TEST_F(DrawnFrameTest, MemoryGridWithPicksTurningAndOpen) {
  Script script(session);
  script.click(kMemoryZone).waitForScreen(Screen::kMemory).frames(30);
  expectFrame(script, memoryFrame, "the dealt grid");
  for (int i = 0; i < 2; ++i) {
    // i is captured by value since the loop has ended when the script runs. Five frames are about
    // 83 ms, or two ticks, so the new pick still shows its back and is not yet in the strip.
    script.clickWith([i] { return cellCentre(i, 0); }).frames(5);
    expectFrame(script, memoryFrame, "a pick turning over");
    // The next click, and the last check, wait until the game accepts picks again.
    script.waitFor([] { return zinko::ready == zinko::kAccepting; }, "the gate");
  }
  expectFrame(script, memoryFrame, "two picks open in the strip")
      .escape()
      .waitForScreen(Screen::kMenu);
  script.escape();
  EXPECT_EQ(runProgram(script), 0);
}

}  // namespace
}  // namespace zinko_test
