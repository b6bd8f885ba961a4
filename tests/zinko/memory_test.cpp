// Zinko-Memory through its real frames: the deal, the input gate, picks, judging and the end.
#include "zinko/memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/zinko/zinko_session.h"
#include "zinko/globals.h"

namespace zinko_test {
namespace {

// Plays Zinko-Memory by script and compares the game's global state and its shown frames with the
// rules. Each test first builds a Script of clicks, waits and checks, then passes it to
// runAfterStartUp together with runMemory, so the steps run while the game does. The deal is
// unknown while the script is being built, so an early step reads cards from the grid and later
// steps find them through shared pointers. Between picks the script waits until zinko::ready is
// kAccepting again, because a click during a turn is ignored. Grid cells count cards from 1, the
// deck from 0.
int cardInCell(int column, int row) {
  return zinko::grid[column][row] - 1;
}

// An empty list counts as being at rest, since any_of over nothing is false.
bool anyMoving(const std::vector<int>& cards) {
  return std::any_of(cards.begin(), cards.end(), [](int n) { return zinko::deck[n].iM() == 1; });
}

// Waits for the gate to open again and checks that it opens on the very tick that brings the
// watched cards to rest.
Script& waitForGate(Script& script, std::shared_ptr<std::vector<int>> watched) {
  // Remembers what the previous poll saw. It is shared because the lambda runs long after this
  // function has returned, and copies of the lambda must still use one flag.
  auto movedBefore = std::make_shared<bool>(false);
  return script.then(
      [=] {
        if (zinko::ready == zinko::kAccepting) {
          // The poll before this one must have seen motion; if it saw rest, the gate came at least
          // one tick late. A gate already open at the first poll fails here as well, so this wait
          // belongs behind a click that turns one of the watched cards.
          EXPECT_TRUE(*movedBefore) << "the gate opened late";
          EXPECT_FALSE(anyMoving(*watched)) << "the gate opened while a card turns";
          *movedBefore = false;
          return Script::kNext;
        }
        *movedBefore = anyMoving(*watched);
        return Script::kAgain;
      },
      "waiting for the gate");
}

// Asks nothing about motion, unlike waitForGate, which would report a late gate if no watched card
// had turned. Steps that read the dealt grid are chained behind this wait.
Script& waitForFirstGate(Script& script) {
  return script.waitFor([] { return zinko::ready == zinko::kAccepting; }, "the first tick");
}

TEST_F(ZinkoSessionTest, DealsEveryCardOnceFaceDown) {
  Script script(session);
  script
      .check([] {
        // 81 different values with 1 as the smallest and 81 as the largest can only be the numbers
        // 1 to 81, one in each cell.
        std::set<int> cells;
        for (const auto& column : zinko::grid) cells.insert(std::begin(column), std::end(column));
        EXPECT_EQ(cells.size(), 81u);
        EXPECT_EQ(*cells.begin(), 1);
        EXPECT_EQ(*cells.rbegin(), 81);
        for (const zinko::Knt& card : zinko::deck) {
          EXPECT_EQ(card.gS(), zinko::kStateClosed) << "card " << card.iN;
        }
        EXPECT_EQ(zinko::cardSize, 80);
        EXPECT_EQ(zinko::attempts, 0);
        EXPECT_EQ(std::vector<int>({zinko::pick1, zinko::pick2, zinko::pick3}),
                  std::vector<int>({-1, -1, -1}));
      })
      .check([&] {
        const Frame& frame = session.grabFrame();
        // The four corner cells stand for the whole grid. A card of size 80 reaches 40 pixels from
        // its centre, so a probe 32 above the centre lies 8 pixels inside the upper edge.
        for (int column : {0, 8}) {
          for (int row : {0, 8}) {
            const Point at = cellCentre(column, row);
            const Frame::Pixel p = frame.at(at.x, at.y - 32);
            EXPECT_GT(p.b - p.r, 60) << "a back in cell " << column << ", " << row;
          }
        }
        EXPECT_TRUE(isBlack(frame.at(87, 45))) << "the gap between two cells";
        EXPECT_TRUE(isBlack(frame.at(840, 100))) << "nothing in the strip yet";
      })
      .escape();
  EXPECT_EQ(runAfterStartUp(zinko::runMemory, script), 0);
  EXPECT_TRUE(script.finished()) << script.current();
  EXPECT_EQ(zinko::lastTotal, 0) << "Zinko-Memory keeps away from the scores";
}

// An accepted click pauses the game for 100 ms, also one on an open card that changes nothing;
// a click while a card turns is not even looked at.
TEST_F(ZinkoSessionTest, ClicksWaitUntilNoCardTurns) {
  // Filled by a step once the cards are dealt. waitForGate below receives the pointer while the
  // vector is still empty and looks inside only when its step runs.
  auto first = std::make_shared<std::vector<int>>();
  Script script(session);
  waitForFirstGate(script)
      .check([=] { first->push_back(cardInCell(0, 0)); })
      .markClock()
      .click(cellCentre(0, 0))
      .check([&, first] {
        EXPECT_EQ(zinko::pick1, (*first)[0]);
        EXPECT_EQ(zinko::deck[(*first)[0]].rt, 180);
        EXPECT_EQ(zinko::ready, zinko::kLocked);
        EXPECT_EQ(script.sinceMark(), 100) << "the pause after a pick, the frame shown at once";
      })
      .markClock()
      .click(cellCentre(1, 0))
      .check([&] {
        // Only the 100 ms pause lies between the two clicks, so the first card is still turning
        // when the second click arrives.
        EXPECT_EQ(zinko::pick2, -1) << "a click while a card turns is ignored";
        EXPECT_EQ(zinko::deck[cardInCell(1, 0)].rt, 0);
        EXPECT_LT(script.sinceMark(), 100) << "no pause for an ignored click";
      });
  waitForGate(script, first)
      .markClock()
      .click(cellCentre(0, 0))
      .check([&] {
        // The click was accepted, as its pause shows, but it turned nothing. The gate therefore
        // stays open and the next click can follow without another wait.
        EXPECT_EQ(zinko::pick2, -1) << "an open card cannot be picked again";
        EXPECT_EQ(zinko::ready, zinko::kAccepting) << "and the gate stays open";
        EXPECT_EQ(script.sinceMark(), 100) << "the pause after a click on a card";
      })
      .click(cellCentre(1, 0))
      .check([] {
        EXPECT_EQ(zinko::pick2, cardInCell(1, 0));
        EXPECT_EQ(zinko::ready, zinko::kLocked);
      })
      .escape();
  EXPECT_EQ(runAfterStartUp(zinko::runMemory, script), 0);
  EXPECT_TRUE(script.finished()) << script.current();
}

enum class JudgeOn { kOpenCard, kFaceDownCard, kEmptyCell };

// One combination of outcome and judging place: matching decides whether the third pick completes
// the first two, on decides where the fourth click lands.
struct JudgeCase {
  const char* name;
  bool matching;
  JudgeOn on;
};

class MemoryJudgeTest : public ZinkoSessionTest, public ::testing::WithParamInterface<JudgeCase> {};

// Three cards picked one at a time, then a fourth click anywhere on the grid judges them.
TEST_P(MemoryJudgeTest, FourthClickJudges) {
  const JudgeCase& c = GetParam();
  auto picks = std::make_shared<std::vector<int>>();
  auto judgeAt = std::make_shared<Point>();
  auto judgeCard = std::make_shared<int>(-1);
  Script script(session);
  // Lambdas with [=] copy the JudgeCase that c refers to and the shared pointers, so what this
  // step stores is seen by the later ones.
  waitForFirstGate(script).check([=] {
    const int a = cardInCell(0, 0), b = cardInCell(1, 0);
    int third = completerOf(a, b);
    if (!c.matching) {
      // Exactly one card completes a pair, so any other card makes a miss. With a = 1 and b = 2
      // the completer is 0; one step gives 1 and the next 2, both already picked, so the third
      // pick becomes 3. The modulo takes 80 back to 0.
      third = (third + 1) % zinko::kDeckSize;
      while (third == a || third == b) third = (third + 1) % zinko::kDeckSize;
    }
    *picks = {a, b, third};
    // The judging click lands on one of the picks, on another face-down card, or on a place
    // whose card has already left the table.
    int other = 0;
    while (std::count(picks->begin(), picks->end(), other)) ++other;
    // The place is emptied before the first pick, so the judging click later meets a cell without
    // a card.
    if (c.on == JudgeOn::kEmptyCell) {
      zinko::deck[other].hd();
      zinko::deck[other].un();
    }
    *judgeCard = c.on == JudgeOn::kOpenCard ? a : other;
    *judgeAt = cellOfCard(*judgeCard);
  });
  for (int i = 0; i < 3; ++i) {
    // The position is worked out when the step runs. While this loop builds the script, picks is
    // still empty and indexing it would be out of range.
    script.clickWith([=] { return cellOfCard((*picks)[i]); });
    waitForGate(script, picks);
  }
  script
      .check([=] {
        EXPECT_EQ(std::vector<int>({zinko::pick1, zinko::pick2, zinko::pick3}), *picks);
        for (int n : *picks) EXPECT_EQ(zinko::deck[n].gS(), zinko::kStateOpen);
      })
      .clickWith([=] { return *judgeAt; })
      .check([=] {
        // The attempt is counted by the judging click itself; the check after the cards have
        // settled expects 1 again, so coming to rest must not count a second time.
        EXPECT_EQ(zinko::attempts, 1);
        EXPECT_EQ(std::vector<int>({zinko::pick1, zinko::pick2, zinko::pick3}),
                  std::vector<int>({-1, -1, -1}));
        EXPECT_EQ(zinko::ready, zinko::kLocked);
        for (int n : *picks) EXPECT_EQ(zinko::deck[n].rt, c.matching ? 90 : 0) << "card " << n;
        // On kOpenCard the judging card is the first pick, which the loop above has covered. For
        // the other places the values must be those from before the click: 90 for the emptied
        // place, 0 for the face-down card.
        if (c.on != JudgeOn::kOpenCard) {
          const int rest = c.on == JudgeOn::kEmptyCell ? 90 : 0;
          EXPECT_EQ(zinko::deck[*judgeCard].r, rest) << "the judging click picks nothing";
          EXPECT_EQ(zinko::deck[*judgeCard].rt, rest);
        }
      });
  waitForGate(script, picks)
      .check([=, this] {
        const Frame& frame = session.grabFrame();
        for (int n : *picks) {
          EXPECT_EQ(zinko::deck[n].gS(), c.matching ? zinko::kStateHidden : zinko::kStateClosed);
          const Point at = cellOfCard(n);
          // Compares two truths: after a match the place must be black, after a miss it must not
          // be.
          EXPECT_EQ(isBlack(frame.at(at.x, at.y - 32)), c.matching) << "card " << n;
        }
        EXPECT_EQ(zinko::attempts, 1);
      })
      .escape();
  EXPECT_EQ(runAfterStartUp(zinko::runMemory, script), 0);
  EXPECT_TRUE(script.finished()) << script.current();
}

INSTANTIATE_TEST_SUITE_P(
    Triples, MemoryJudgeTest,
    ::testing::Values(JudgeCase{"MatchJudgedOnAPick", true, JudgeOn::kOpenCard},
                      JudgeCase{"MatchJudgedOnAFaceDownCard", true, JudgeOn::kFaceDownCard},
                      JudgeCase{"MatchJudgedOnAnEmptyPlace", true, JudgeOn::kEmptyCell},
                      JudgeCase{"MissJudgedOnAPick", false, JudgeOn::kOpenCard},
                      JudgeCase{"MissJudgedOnAFaceDownCard", false, JudgeOn::kFaceDownCard},
                      JudgeCase{"MissJudgedOnAnEmptyPlace", false, JudgeOn::kEmptyCell}),
    support::caseName);

TEST_F(ZinkoSessionTest, OpenPicksShowAgainInTheStrip) {
  auto picks = std::make_shared<std::vector<int>>();
  Script script(session);
  waitForFirstGate(script).check([=] {
    // A triple from the middle rows, so that the picture shows it beside the strip.
    const int a = cardInCell(3, 4), b = cardInCell(4, 4);
    *picks = {a, b, completerOf(a, b)};
  });
  // The three picks go one by one through the gate; the strip is examined only after the last has
  // come to rest.
  for (int i = 0; i < 3; ++i) {
    script.clickWith([=] { return cellOfCard((*picks)[i]); });
    waitForGate(script, picks);
  }
  // The click on cell (8, 8) serves as the judging click, whichever card lies there. It locks the
  // gate, so the next kAccepting means that the matched triple has finished leaving.
  script
      .check([&] {
        const Frame& frame = session.grabFrame();
        for (int y : {100, 200, 300}) {
          EXPECT_TRUE(faceAround(frame, {840, y}, 30)) << "a face in the strip at y " << y;
        }
        // Black at y 400 shows that the strip ends after three faces.
        EXPECT_TRUE(isBlack(frame.at(840, 400)));
        EXPECT_TRUE(isBand(frame.at(780, 700)));
        EXPECT_TRUE(isBand(frame.at(1000, 700)));
        saveScreenshot("zinko-memory.png");
      })
      .click(cellCentre(8, 8))
      .waitFor([] { return zinko::ready == zinko::kAccepting; }, "the triple to vanish")
      .check([&] {
        for (int y : {100, 200, 300}) {
          EXPECT_TRUE(isBlack(session.grabFrame().at(840, y))) << "the strip empties";
        }
      })
      .escape();
  EXPECT_EQ(runAfterStartUp(zinko::runMemory, script), 0);
  EXPECT_TRUE(script.finished()) << script.current();
}

TEST_F(ZinkoSessionTest, EmptyTableEndsOnACellClickButNotOnAGap) {
  auto picks = std::make_shared<std::vector<int>>();
  bool returned = false;
  Script script(session);
  waitForFirstGate(script).check([=] {
    // Every card but one triple has already left the table.
    const int a = cardInCell(2, 2), b = cardInCell(6, 6);
    *picks = {a, b, completerOf(a, b)};
    // With 78 cards gone, the one match played below is enough to empty the table.
    for (zinko::Knt& card : zinko::deck) {
      if (std::count(picks->begin(), picks->end(), card.iN)) continue;
      card.hd();
      card.un();
    }
  });
  for (int i = 0; i < 3; ++i) {
    script.clickWith([=] { return cellOfCard((*picks)[i]); });
    waitForGate(script, picks);
  }
  script.click(cellCentre(0, 0))
      .waitFor([] { return zinko::ready == zinko::kTableEmpty; }, "the empty table")
      .check([] {
        // Cards taken away by hand are no attempts, so the single judged triple gives 1.
        EXPECT_EQ(zinko::attempts, 1);
        for (const zinko::Knt& card : zinko::deck) EXPECT_EQ(card.gS(), zinko::kStateHidden);
      })
      .click({87, 45})    // between two columns
      .click({45, 87})    // between two rows
      .click({800, 400})  // beside the grid
      .frames(3)
      .check([&] {
        // Three frames after the clicks on the gaps, runMemory must still be running and its
        // screen still showing.
        EXPECT_FALSE(returned);
        EXPECT_EQ(screenName(screenOf(session.grabFrame())), "Zinko-Memory");
      })
      .click(cellCentre(4, 7));
  // This script has no Escape: the click on cell (4, 7) has to end the game. The wrapper sets
  // returned only after runMemory has come back, which tells the steps above whether the game is
  // over.
  const int status = runAfterStartUp(
      [&] {
        zinko::runMemory();
        returned = true;
      },
      script);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(returned);
  EXPECT_TRUE(script.finished()) << script.current();
}

}  // namespace
}  // namespace zinko_test
