// The texts of both modes read back from the shown frames' pixels, glyph by glyph, against what
// the test's own play makes them: the rounds it played, the points its clock took and the
// judgements it asked for.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/support/shown_text.h"
#include "tests/zinko/zinko_session.h"
#include "zinko/globals.h"
#include "zinko/rules.h"

namespace zinko_test {
namespace {

using draw_test::textAt;

// One round as the test plays it: frames that each take more than the 100 ms a point lasts,
// then a click on the card that completes the top pair, or on one that does not.
struct PlannedRound {
  int slowFrames;
  bool right;
};

// Where the test is in its game, and what the round's texts must read.
struct SpeedPlay {
  std::vector<PlannedRound> plan;
  int round = 0;         // 0-based
  int slowDone = 0;      // slow frames of this round so far
  int total = 0;         // points of the finished rounds
  bool clicked = false;  // on a bottom card, after the frame before
  bool chosen = false;   // and the frame shown is the one after that click
  int frames = 0;        // frames read

  int pointsNow() const {
    if (chosen && !plan[round].right) return 0;
    return 100 - slowDone;
  }
};

TEST_F(ZinkoSessionTest, SpeedTextsShowTheRoundAndTheTotalSoFar) {
  writeRecordFile({0xBC, 0x02, 0, 0});  // a record of 700, above the game's total
  auto play = std::make_shared<SpeedPlay>();
  play->plan = {{20, true}, {3, true},  {7, false}, {0, true}, {45, true},
                {1, true},  {0, false}, {12, true}, {5, true}, {30, true}};
  Script script(session);
  script.click(kSpeedZone)
      .waitForScreen(Screen::kSpeed)
      .then(
          [this, play] {
            SpeedPlay& p = *play;
            const Frame& frame = session.grabFrame();
            ++p.frames;
            p.chosen = p.clicked;  // the game saw the click in this frame
            SCOPED_TRACE("round " + std::to_string(p.round + 1) + ", slow frames " +
                         std::to_string(p.slowDone));
            const std::string round = "Runde " + std::to_string(p.round + 1) + " von 10";
            const std::string points = "Punkte: " + std::to_string(p.total + p.pointsNow());
            EXPECT_EQ(textAt(frame, 10, 10, 20), round);
            EXPECT_EQ(textAt(frame, 10, 30, 20), points);
            if (testing::Test::HasFailure()) session.stop();  // one frame tells enough
            const PlannedRound& planned = p.plan[p.round];
            if (p.chosen) {
              p.total += p.pointsNow();
              p.chosen = p.clicked = false;
              p.slowDone = 0;
              session.clickMouse(5, 390);  // anywhere: the next round
              return ++p.round == static_cast<int>(p.plan.size()) ? Script::kNext : Script::kAgain;
            }
            if (p.slowDone < planned.slowFrames) {
              ++p.slowDone;
              session.advanceClock(101);
              return Script::kAgain;
            }
            const Point at = offerCentre(planned.right ? completingPosition() : wrongPosition());
            session.clickMouse(at.x, at.y);
            p.clicked = true;
            return Script::kAgain;
          },
          "playing the planned rounds")
      .waitForScreen(Screen::kMenu)
      .frames(1)
      .check([this] {
        // 80 + 97 + 0 + 100 + 55 + 99 + 0 + 88 + 95 + 70, below the record. The menu's texts
        // keep the scale its last card left.
        const Frame& frame = session.grabFrame();
        const double scale = 120.0 / 111.0;
        EXPECT_EQ(textAt(frame, 500, 576, 20, scale), "Rekord:    700");
        EXPECT_EQ(textAt(frame, 500, 600, 20, scale), "letzer Stand: 684");
      })
      .escape();
  EXPECT_EQ(runProgram(script), 0);
  EXPECT_TRUE(script.finished()) << script.current();
  EXPECT_EQ(play->total, 684);
  // Every frame of the game read: each round's first, one a slow frame, and the choice's.
  EXPECT_EQ(play->frames, 123 + 10 * 2);
}

// The cards of one judgement among those still on the table (not in `gone`): for a match, the
// first two that have their completer still there, and it; for a miss, the first two and the
// first other card that does not complete them.
std::vector<int> triple(const std::set<int>& gone, bool match) {
  std::vector<int> there;
  for (int row = 0; row < zinko::kGridSide; ++row)
    for (int column = 0; column < zinko::kGridSide; ++column)
      if (!gone.count(zinko::grid[column][row] - 1)) there.push_back(zinko::grid[column][row] - 1);
  for (std::size_t i = 0; i < there.size(); ++i) {
    for (std::size_t j = i + 1; j < there.size(); ++j) {
      for (int c : there) {
        if (c != there[i] && c != there[j] && zinko::isMatch(there[i], there[j], c) == match)
          return {there[i], there[j], c};
      }
    }
  }
  ADD_FAILURE() << "no triple left";
  return {};
}

TEST_F(ZinkoSessionTest, MemoryTextCountsTheJudgementsMade) {
  const std::vector<bool> matches = {false, true, false};
  auto picks = std::make_shared<std::vector<int>>();
  auto gone = std::make_shared<std::set<int>>();
  auto accepting = [] { return zinko::ready == zinko::kAccepting; };
  Script script(session);
  script.click(kMemoryZone).waitForScreen(Screen::kMemory).waitFor(accepting, "the deal");
  script.check([this] { EXPECT_EQ(textAt(session.grabFrame(), 792, 10, 14), "Versuche: 0"); });
  for (int judged = 1; judged <= static_cast<int>(matches.size()); ++judged) {
    const bool match = matches[judged - 1];
    script.check([picks, gone, match] {
      *picks = triple(*gone, match);
      if (match) gone->insert(picks->begin(), picks->end());
    });
    for (int i = 0; i < 3; ++i) {
      script.clickWith([picks, i] { return cellOfCard((*picks)[i]); })
          .waitFor(accepting, "a pick open");
    }
    // The fourth click judges; the count shows once the cards have turned back or left.
    script.clickWith([picks] { return cellOfCard((*picks)[0]); })
        .frames(1)
        .waitFor(accepting, "the judged cards at rest")
        .check([this, judged] {
          SCOPED_TRACE("judgement " + std::to_string(judged));
          EXPECT_EQ(textAt(session.grabFrame(), 792, 10, 14),
                    "Versuche: " + std::to_string(judged));
        });
  }
  script.escape().waitForScreen(Screen::kMenu).escape();
  EXPECT_EQ(runProgram(script), 0);
  EXPECT_TRUE(script.finished()) << script.current();
}

}  // namespace
}  // namespace zinko_test
