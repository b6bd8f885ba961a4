// zinko played by keys and a pad through the real frames: the menu's bands, a whole Zinko-Speed
// game by arrows and Enter and by the number keys, Zinko-Memory picks and a judgement, and help
// holding a round still.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/input.h"
#include "tests/support/focus_ring.h"
#include "tests/zinko/zinko_session.h"
#include "zinko/globals.h"

namespace zinko_test {
namespace {

using platform::kKeyDown;
using platform::kKeyEnter;
using platform::kKeyEscape;
using platform::kKeyF1;
using platform::kKeyLeft;
using platform::kKeyRight;
using platform::kKeyUp;
using DrawCall = platform::testing::DrawCall;
using PadButton = HeadlessSession::PadButton;

// The box inside the focus ring of the last shown frame: its light ring is white.
struct Box : draw_test::RingBox {
  Point centre() const { return {x + w / 2, y + h / 2}; }
};
std::optional<Box> ringShown(const HeadlessSession& session) {
  const auto ring = draw_test::focusRing(session.drawnCalls(), {255, 255, 255});
  if (!ring) return std::nullopt;
  return Box{*ring};
}

// The text of the last shown frame that starts with `prefix`, or "".
std::string textShown(const HeadlessSession& session, const std::string& prefix) {
  for (const DrawCall& call : session.drawnCalls())
    if (call.kind == DrawCall::Kind::kText && call.text.rfind(prefix, 0) == 0) return call.text;
  return "";
}

int numberAfter(const std::string& text, const std::string& prefix) {
  return text.empty() ? -1 : std::stoi(text.substr(prefix.size()));
}

struct MenuCase {
  const char* name;
  std::vector<int> keys;
  Screen opens;
};

class MenuKeys : public ZinkoSessionTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MenuKeys, EnterOpensTheFocusedBand) {
  Script script(session);
  script.frames(2);
  for (int key : GetParam().keys) script.key(key);
  script.waitForScreen(GetParam().opens).escape().waitForScreen(Screen::kMenu).escape();
  EXPECT_EQ(runProgram(script, 400), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MenuKeys,
    ::testing::Values(
        MenuCase{"FirstDownOnlyShows", {kKeyDown, kKeyEnter}, Screen::kMemory},
        MenuCase{"SecondDownMoves", {kKeyDown, kKeyDown, kKeyEnter}, Screen::kSpeed},
        MenuCase{"UpComesBack", {kKeyDown, kKeyDown, kKeyUp, kKeyEnter}, Screen::kMemory},
        MenuCase{"StopsAtTheEnd", {kKeyUp, kKeyDown, kKeyDown, kKeyEnter}, Screen::kSpeed},
        MenuCase{"EnterFirstOnlyShows", {kKeyEnter, kKeyEnter}, Screen::kMemory}),
    [](const auto& info) { return std::string(info.param.name); });

// Plays the running Zinko-Speed game by keys: each round walks the ring to the card that
// completes the pair and presses Enter, then Enter deals the next round.
Script& playSpeedByArrows(Script& script) {
  HeadlessSession& session = script.session();
  for (int round = 0; round < zinko::kSpeedRounds; ++round) {
    script.waitFor([round] { return zinko::roundNo == round && zinko::chosen == 0; }, "a round")
        .then(
            [&session] {
              const std::optional<Box> ring = ringShown(session);
              const int wanted = completingPosition();
              if (!ring || ring->y != 540) {
                session.tapKey(kKeyRight);  // shows the ring
                return Script::kAgain;
              }
              const int at = (ring->x - 140) / 200;
              session.tapKey(at == wanted ? kKeyEnter : at < wanted ? kKeyRight : kKeyLeft);
              return at == wanted ? Script::kNextFrame : Script::kAgain;
            },
            "walking to the completing card")
        .waitFor([] { return zinko::chosen == 1; }, "the choice")
        .key(kKeyEnter);
  }
  return script;
}

TEST_F(ZinkoSessionTest, ATenRoundZinkoSpeedGameByArrowsAndEnter) {
  Script script(session);
  script.key(kKeyDown).key(kKeyDown).key(kKeyEnter).waitForScreen(Screen::kSpeed);
  playSpeedByArrows(script).waitForScreen(Screen::kMenu).check([this] {
    const int total = numberAfter(textShown(session, "letzer Stand: "), "letzer Stand: ");
    EXPECT_GE(total, 900) << "every round right, and quick";
    EXPECT_EQ(numberAfter(textShown(session, "Rekord:"), "Rekord:    "), total)
        << "a finished game, so it is the record";
  });
  script.escape();
  EXPECT_EQ(runProgram(script, 3000), 0);
}

TEST_F(ZinkoSessionTest, ATenRoundZinkoSpeedGameByTheNumberKeys) {
  Script script(session);
  script.click(kSpeedZone).waitForScreen(Screen::kSpeed);
  for (int round = 0; round < zinko::kSpeedRounds; ++round) {
    script.waitFor([round] { return zinko::roundNo == round && zinko::chosen == 0; }, "a round")
        .then([this] {
          session.tapKey('1' + completingPosition());
          return Script::kNextFrame;
        })
        .waitFor([] { return zinko::chosen == 1; }, "the choice")
        .key('4');  // a click on any card deals the next round
  }
  script.waitForScreen(Screen::kMenu).check([this] {
    EXPECT_GE(numberAfter(textShown(session, "letzer Stand: "), "letzer Stand: "), 900);
  });
  script.escape();
  EXPECT_EQ(runProgram(script, 3000), 0);
}

TEST_F(ZinkoSessionTest, ANumberKeyPicksThatCardWrongOnesScoreNothing) {
  Script script(session);
  script.click(kSpeedZone)
      .waitForScreen(Screen::kSpeed)
      .then([this] {
        session.tapKey('1' + wrongPosition());
        return Script::kNextFrame;
      })
      .frames(1)
      .check([this] {
        EXPECT_EQ(zinko::chosen, 1);
        EXPECT_EQ(textShown(session, "Punkte: "), "Punkte: 0");
      })
      .escape()
      .waitForScreen(Screen::kMenu)
      .escape();
  EXPECT_EQ(runProgram(script, 400), 0);
}

TEST_F(ZinkoSessionTest, ZinkoMemoryPicksAndAJudgementByArrowsAndEnter) {
  Script script(session);
  auto accepting = [] { return zinko::ready == zinko::kAccepting; };
  // The ring walks to a cell by the shortest way round, wrapping at the edges.
  auto walkTo = [this](std::function<Point()> cell) {
    return [this, cell] {
      const std::optional<Box> ring = ringShown(session);
      if (!ring) {
        session.tapKey(kKeyRight);
        return Script::kAgain;
      }
      const Point want = cell(), at = ring->centre();
      const int dc = ((want.x - at.x) / 85 + 9) % 9, dr = ((want.y - at.y) / 85 + 9) % 9;
      if (dc != 0) {
        session.tapKey(dc <= 4 ? kKeyRight : kKeyLeft);
      } else if (dr != 0) {
        session.tapKey(dr <= 4 ? kKeyDown : kKeyUp);
      } else {
        session.tapKey(kKeyEnter);
        return Script::kNextFrame;
      }
      return Script::kAgain;
    };
  };
  auto cardAt = [](int column, int row) { return zinko::grid[column][row] - 1; };
  script.key(kKeyDown).key(kKeyEnter).waitForScreen(Screen::kMemory);
  // Left from the first column goes round to the last.
  script.waitFor(accepting, "the deal").key(kKeyLeft).key(kKeyLeft).check([this] {
    ASSERT_TRUE(ringShown(session));
    EXPECT_EQ(ringShown(session)->centre().x, cellCentre(8, 0).x);
  });
  script.then(walkTo([] { return cellCentre(0, 0); }), "to the first card")
      .waitFor(accepting, "the first card open")
      .then(walkTo([] { return cellCentre(1, 8); }), "to the second card")
      .waitFor(accepting, "the second card open")
      .then(walkTo([&] { return cellOfCard(completerOf(cardAt(0, 0), cardAt(1, 8))); }),
            "to the card that completes them")
      .waitFor(accepting, "three cards open")
      .check([&] {
        EXPECT_EQ(zinko::pick3, completerOf(cardAt(0, 0), cardAt(1, 8)));
        EXPECT_EQ(textShown(session, "Versuche: "), "Versuche: 0");
        saveScreenshot("zinko-focus.png");
      })
      .key(kKeyEnter)
      .waitFor(accepting, "the judged cards gone")
      .check([&] {
        EXPECT_EQ(textShown(session, "Versuche: "), "Versuche: 1");
        const Frame& frame = session.grabFrame();
        for (Point cell : {cellCentre(0, 0), cellCentre(1, 8)}) {
          EXPECT_TRUE(isBlack(frame.at(cell.x, cell.y))) << "a match leaves the table";
        }
      })
      .escape()
      .waitForScreen(Screen::kMenu)
      .escape();
  EXPECT_EQ(runProgram(script, 1500), 0);
}

// Help over a Zinko-Speed round: ten seconds pass while it shows, no point goes, and the
// Escape that closes it leaves the round running.
TEST_F(ZinkoSessionTest, HelpHoldsAZinkoSpeedRoundStillForTenSeconds) {
  int before = 0;
  Script script(session);
  script.click(kSpeedZone)
      .waitForScreen(Screen::kSpeed)
      .frames(30)
      .check([&] { session.setWindowSize(kWindowWidth, kWindowHeight); })  // for the screenshot
      .key(kKeyF1)
      .frames(1)  // help opens as the frame that saw F1 is shown
      .check([&] {
        ASSERT_EQ(textShown(session, "  1, 2, 3, 4"),
                  "  1, 2, 3, 4: pick that bottom card.  "
                  "Left, Right: move the focus.");
        // The round shows under help, with the points it had when help opened.
        before = numberAfter(textShown(session, "Punkte: "), "Punkte: ");
        EXPECT_GT(before, 80);
        EXPECT_LT(before, 100);
        saveScreenshot("zinko-help-speed.png");
      })
      .markClock()
      .frames(600)
      .check([&] {
        EXPECT_GE(script.sinceMark(), 9900);
        EXPECT_EQ(numberAfter(textShown(session, "Punkte: "), "Punkte: "), before);
      })
      .escape()
      .frames(1)
      .check([&] {
        EXPECT_EQ(screenOf(session.grabFrame()), Screen::kSpeed) << "Escape only closed help";
        EXPECT_TRUE(textShown(session, "On this screen:").empty());
        EXPECT_GE(numberAfter(textShown(session, "Punkte: "), "Punkte: "), before - 1);
      })
      .escape()
      .waitForScreen(Screen::kMenu)
      .escape();
  EXPECT_EQ(runProgram(script, 1500), 0);
}

TEST_F(ZinkoSessionTest, APadOpensAModeLeavesItAndShowsHelp) {
  Script script(session);
  script.check([this] { ASSERT_TRUE(session.plugInPad()); })
      .then([this] {
        session.tapPadButton(PadButton::kDpadDown);  // shows the ring on Zinko-Memory
        session.pushPadStick(0, 32767);              // one band down
        session.pushPadStick(0, 0);
        return Script::kNextFrame;
      })
      .then([this] {
        session.tapPadButton(PadButton::kA);
        return Script::kNextFrame;
      })
      .waitForScreen(Screen::kSpeed)
      .then([this] {
        session.tapPadButton(PadButton::kB);
        return Script::kNextFrame;
      })
      .waitForScreen(Screen::kMenu)
      .then([this] {
        session.tapPadButton(PadButton::kBack);
        return Script::kNextFrame;
      })
      .frames(1)
      .check([this] {
        EXPECT_EQ(textShown(session, "  Mouse: click the upper band"),
                  "  Mouse: click the upper band for Zinko-Memory, the lower for Zinko-Speed.");
      })
      .then([this] {
        session.tapPadButton(PadButton::kY);
        return Script::kNextFrame;
      })
      .frames(1)
      .check([this] { EXPECT_TRUE(textShown(session, "On this screen:").empty()); })
      .escape();
  EXPECT_EQ(runProgram(script, 600), 0);
}

}  // namespace
}  // namespace zinko_test
