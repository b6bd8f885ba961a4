// zinko played by keys and a pad through the real frames: the menu's bands, a whole Zinko-Speed
// game by arrows and Enter and by the number keys, Zinko-Memory picks and a judgement, and help
// holding a round still.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/input.h"
#include "tests/support/case_name.h"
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
using platform::kKeySpace;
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
    support::caseName);

// Keys typed faster than frames act in the order typed: every case taps its keys in one frame.
struct OneFrameMenuCase {
  const char* name;
  std::vector<int> keys;
  Screen opens;
};

class OneFrameMenuKeys : public ZinkoSessionTest,
                         public ::testing::WithParamInterface<OneFrameMenuCase> {};

TEST_P(OneFrameMenuKeys, ActInTheOrderTyped) {
  Script script(session);
  script.frames(2).key(kKeyDown);  // shows the ring on Zinko-Memory
  script.then([this] {
    for (int key : GetParam().keys) session.tapKey(key);
    return Script::kNextFrame;
  });
  script.waitForScreen(GetParam().opens).escape().waitForScreen(Screen::kMenu).escape();
  EXPECT_EQ(runProgram(script, 400), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, OneFrameMenuKeys,
    ::testing::Values(OneFrameMenuCase{"DownThenEnter", {kKeyDown, kKeyEnter}, Screen::kSpeed},
                      OneFrameMenuCase{"EnterThenDown", {kKeyEnter, kKeyDown}, Screen::kMemory}),
    support::caseName);

struct OneFrameMemoryCase {
  const char* name;
  std::vector<int> keys;
  int openedColumn;  // the card turned over, in the top row
  int ringColumn;    // where the ring stands afterwards
};

class OneFrameMemoryKeys : public ZinkoSessionTest,
                           public ::testing::WithParamInterface<OneFrameMemoryCase> {};

TEST_P(OneFrameMemoryKeys, TurnTheCardTheKeysReachedWhenEnterCame) {
  const OneFrameMemoryCase& c = GetParam();
  auto accepting = [] { return zinko::ready == zinko::kAccepting; };
  Script script(session);
  script.key(kKeyDown).key(kKeyEnter).waitForScreen(Screen::kMemory);
  script.waitFor(accepting, "the deal").key(kKeyRight);  // shows the ring on the first card
  script.then([this, &c] {
    for (int key : c.keys) session.tapKey(key);
    return Script::kNextFrame;
  });
  script.frames(3).waitFor(accepting, "the card open").check([this, &c] {
    const Frame& frame = session.grabFrame();
    for (int column : {0, 1, 2}) {
      EXPECT_EQ(faceAround(frame, cellCentre(column, 0), 30), column == c.openedColumn)
          << "column " << column;
    }
    const std::optional<Box> ring = ringShown(session);
    ASSERT_TRUE(ring);
    EXPECT_EQ(ring->centre().x, cellCentre(c.ringColumn, 0).x);
  });
  script.escape().waitForScreen(Screen::kMenu).escape();
  EXPECT_EQ(runProgram(script, 600), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, OneFrameMemoryKeys,
    ::testing::Values(OneFrameMemoryCase{"RightThenEnter", {kKeyRight, kKeyEnter}, 1, 1},
                      OneFrameMemoryCase{"EnterThenRight", {kKeyEnter, kKeyRight}, 0, 1},
                      OneFrameMemoryCase{
                          "RightEnterRight", {kKeyRight, kKeyEnter, kKeyRight}, 1, 2}),
    support::caseName);

// Zinko-Speed: the ring starts next to the completing card and one frame brings a move and Enter;
// the completing card is picked only when each key acted in its turn.
struct OneFrameSpeedCase {
  const char* name;
  bool moveFirst;
};

class OneFrameSpeedKeys : public ZinkoSessionTest,
                          public ::testing::WithParamInterface<OneFrameSpeedCase> {};

TEST_P(OneFrameSpeedKeys, PickTheCardTheRingStoodOnWhenEnterCame) {
  const bool moveFirst = GetParam().moveFirst;
  int wanted = -1;
  Script script(session);
  script.click(kSpeedZone).waitForScreen(Screen::kSpeed).key(kKeyRight);  // shows the ring
  script.then(
      [&] {
        wanted = completingPosition();
        // Move first: start beside it, stepping onto it. Enter first: start on it, stepping off.
        const int start = !moveFirst ? wanted : wanted < 3 ? wanted + 1 : wanted - 1;
        const std::optional<Box> ring = ringShown(session);
        const int at = ring ? (ring->x - 140) / 200 : -1;
        if (at == start) return Script::kNext;
        session.tapKey(at < start ? kKeyRight : kKeyLeft);
        return Script::kAgain;
      },
      "the ring to its start");
  script.then([&] {
    const int step = wanted < 3 ? kKeyRight : kKeyLeft;
    const int towards = wanted < 3 ? kKeyLeft : kKeyRight;
    if (moveFirst) {
      session.tapKey(towards);
      session.tapKey(kKeyEnter);
    } else {
      session.tapKey(kKeyEnter);
      session.tapKey(step);
    }
    return Script::kNextFrame;
  });
  // A wrong card scores nothing at once.
  script.waitFor([] { return zinko::chosen == 1; }, "the choice").frames(2).check([&] {
    EXPECT_NE(textShown(session, "Punkte: "), "Punkte: 0") << "the completing card was picked";
  });
  script.escape().waitForScreen(Screen::kMenu).escape();
  EXPECT_EQ(runProgram(script, 600), 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, OneFrameSpeedKeys,
                         ::testing::Values(OneFrameSpeedCase{"MoveThenEnter", true},
                                           OneFrameSpeedCase{"EnterThenMove", false}),
                         support::caseName);

// After a pick by number key the ring shows where a press deals: the next Enter or Space deals,
// and held with its repeats it deals once.
class AfterADigit : public ZinkoSessionTest, public ::testing::WithParamInterface<int> {};

TEST_P(AfterADigit, TheNextPressDealsAndAHeldOneDealsOnce) {
  const int key = GetParam();
  Script script(session);
  script.click(kSpeedZone).waitForScreen(Screen::kSpeed);
  script.waitFor([] { return zinko::roundNo == 0 && zinko::chosen == 0; }, "the first round")
      .then([this] {
        session.tapKey('1' + completingPosition());
        return Script::kNextFrame;
      })
      .waitFor([] { return zinko::chosen == 1; }, "the choice")
      .frames(1)
      .check([this] {
        const std::optional<Box> ring = ringShown(session);
        ASSERT_TRUE(ring) << "the digit showed the ring";
        EXPECT_EQ(ring->centre().x, 500);  // over the top pair, where a press deals
      })
      .then([this, key] {
        session.pressKey(key);
        return Script::kNextFrame;
      });
  for (int repeat = 0; repeat < 30; ++repeat) {
    script.then([this, key] {
      session.pressKey(key, true);
      return Script::kNextFrame;
    });
  }
  script.frames(3).check([] {
    EXPECT_EQ(zinko::roundNo, 1) << "one round dealt";
    EXPECT_EQ(zinko::chosen, 0);
  });
  script.then([this, key] {
    session.releaseKey(key);
    return Script::kNextFrame;
  });
  script.escape().waitForScreen(Screen::kMenu).escape();
  EXPECT_EQ(runProgram(script, 800), 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, AfterADigit, ::testing::Values(kKeyEnter, kKeySpace),
                         [](const auto& info) {
                           return std::string(info.param == kKeyEnter ? "Enter" : "Space");
                         });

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
