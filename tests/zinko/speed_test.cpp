// Zinko-Speed through its real frames: deals, clicks, running points, the end of a game.
#include "zinko/speed.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <memory>
#include <set>
#include <string>

#include "platform/clock.h"
#include "platform/random.h"
#include "tests/support/case_name.h"
#include "tests/zinko/zinko_session.h"
#include "zinko/globals.h"
#include "zinko/rules.h"

namespace zinko_test {
namespace {

// The two top cards come first, then the offers in box order. The globals are read at the call, so
// a round must be dealt by then.
std::array<int, 6> roundCards() {
  return {zinko::topA,     zinko::topB,     zinko::offer[0],
          zinko::offer[1], zinko::offer[2], zinko::offer[3]};
}

bool shows(const Frame& frame, Point at) {
  return !isBlack(frame.at(at.x, at.y));
}

// The loop only queues steps; they run inside runAfterStartUp, after the loop has ended, so the
// lambdas hold the round number by value. Each round is won with a right click at full points,
// which lets the test predict the total.
TEST_F(ZinkoSessionTest, EveryRoundOffersFourCardsOfWhichOneCompletes) {
  Script script(session);
  for (int round = 0; round < zinko::kSpeedRounds; ++round) {
    script.waitFor([round] { return zinko::roundNo == round && zinko::chosen == 0; }, "a round")
        .check([round] {
          SCOPED_TRACE("round " + std::to_string(round + 1));
          const auto cards = roundCards();
          EXPECT_EQ(std::set<int>(cards.begin(), cards.end()).size(), 6u) << "six different cards";
          int completing = 0;
          for (int card : zinko::offer)
            completing += zinko::isMatch(zinko::topA, zinko::topB, card);
          EXPECT_EQ(completing, 1);
          for (int card : cards) EXPECT_EQ(zinko::deck[card].rt, 180) << "card " << card;
          EXPECT_EQ(zinko::cardSize, 120);
        })
        .clickWith([] { return offerCentre(completingPosition()); })
        .waitFor([] { return zinko::chosen == 1; }, "the choice")
        .check([] { EXPECT_EQ(zinko::roundPoints, 100) << "a click in the second frame"; })
        .click({1000, 20});
  }
  const int status = runAfterStartUp(
      [] {
        // Set after start-up and one point below the expected 1000, so that the smallest possible
        // improvement has to replace the record.
        zinko::record = 999;
        zinko::runSpeed();
        EXPECT_EQ(zinko::lastTotal, 1000);
        EXPECT_EQ(zinko::record, 1000) << "a finished game above the record replaces it";
      },
      script);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(script.finished()) << script.current();
}

// Deals the first round ahead with a fixed seed, so that a click can wait on the event queue
// before the round's first frame, and winds the generator back for the real deal.
Point clickForFirstRound(bool correct) {
  constexpr int kSeed = 4242;
  platform::seedRandom(kSeed);
  zinko::offer = {};
  zinko::dealRound();
  // Must be worked out before the offer is cleared again, since the position comes from the cards
  // dealt just above.
  const Point at = offerCentre(correct ? completingPosition() : wrongPosition());
  zinko::offer = {};
  // dealRound has used up random numbers; without seeding again the real deal would draw later
  // ones and the waiting click could miss its card.
  platform::seedRandom(kSeed);
  return at;
}

struct ChoiceCase {
  const char* name;
  bool correct;
  int points;
};

class SpeedChoiceTest : public ZinkoSessionTest,
                        public ::testing::WithParamInterface<ChoiceCase> {};

// The click is already queued when runSpeed starts, so the first step of the script finds the
// choice made. The body fills clicked and started before any step reads them, and the first check
// finds chosenPosition for the second one; all three are captured by reference and outlive the
// run.
TEST_P(SpeedChoiceTest, FirstFrameClick) {
  const ChoiceCase& c = GetParam();
  Point clicked{};
  int chosenPosition = -1;
  int started = 0;
  Script script(session);
  script
      .check([&] {
        EXPECT_EQ(session.framesShown(), 1);
        EXPECT_EQ(zinko::chosen, 1) << "the click counts in the round's first frame";
        EXPECT_EQ(zinko::roundPoints, c.points);
        EXPECT_EQ(platform::millisecondsBetween(started, session.clockNow()), 200)
            << "a pause of 100 ms after the deal and another after the choice";
        for (int i = 0; i < zinko::kOfferSize; ++i) {
          // The boxes lie in one row, so x alone tells them apart.
          if (offerCentre(i).x == clicked.x) chosenPosition = i;
        }
        ASSERT_NE(chosenPosition, -1);
        // After a right click the two top cards and the chosen one keep 180 and the other three
        // offers have 90; after a wrong click stays is 90 too, so all six must have 90.
        const int stays = c.correct ? 180 : 90;
        EXPECT_EQ(zinko::deck[zinko::topA].rt, stays);
        EXPECT_EQ(zinko::deck[zinko::topB].rt, stays);
        for (int i = 0; i < zinko::kOfferSize; ++i) {
          EXPECT_EQ(zinko::deck[zinko::offer[i]].rt, i == chosenPosition ? stays : 90)
              << "position " << i;
        }
      })
      .frames(60)  // long enough for every card to come to rest; the round goes on
      .check([&] {
        EXPECT_EQ(zinko::roundNo, 0) << "the round waits for one more click";
        const Frame& frame = session.grabFrame();
        EXPECT_EQ(shows(frame, {400, 300}), c.correct);
        EXPECT_EQ(shows(frame, {600, 300}), c.correct);
        for (int i = 0; i < zinko::kOfferSize; ++i) {
          EXPECT_EQ(shows(frame, offerCentre(i)), c.correct && i == chosenPosition)
              << "position " << i;
        }
      })
      .click({5, 390})
      .check([&] {
        EXPECT_EQ(zinko::roundNo, 1);
        EXPECT_EQ(zinko::lastTotal, c.points);
      })
      .escape();
  const int status = runAfterStartUp(
      [&] {
        clicked = clickForFirstRound(c.correct);
        session.clickMouse(clicked.x, clicked.y);
        started = session.clockNow();
        zinko::runSpeed();
      },
      script);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(script.finished()) << script.current();
}

INSTANTIATE_TEST_SUITE_P(Clicks, SpeedChoiceTest,
                         ::testing::Values(ChoiceCase{"CorrectScoresFull", true, 100},
                                           ChoiceCase{"WrongScoresNothing", false, 0}),
                         support::caseName);

// A click and whether it should choose a card. InsideLeftEdge at 141, 600 lies strictly between
// 140 and 260 and between 540 and 660, so it chooses; LeftEdge at 140 does not.
struct MissCase {
  const char* name;
  Point at;
  bool chooses;
};

class SpeedBoxTest : public ZinkoSessionTest, public ::testing::WithParamInterface<MissCase> {};

// Choosing does not end the round, so roundNo stays 0 for hits and misses alike. The check runs a
// frame after the click, when the game has had the chance to take it.
TEST_P(SpeedBoxTest, OnlyClicksInsideABoxChoose) {
  const MissCase& c = GetParam();
  Script script(session);
  script.click(c.at)
      .check([&] {
        EXPECT_EQ(zinko::chosen == 1, c.chooses);
        EXPECT_EQ(zinko::roundNo, 0);
      })
      .escape();
  EXPECT_EQ(runAfterStartUp(zinko::runSpeed, script), 0);
  EXPECT_TRUE(script.finished()) << script.current();
}

// The boxes run from 140 + 200 i to 260 + 200 i and from 540 to 660, edges excluded.
INSTANTIATE_TEST_SUITE_P(Points, SpeedBoxTest,
                         ::testing::Values(MissCase{"GapBetweenBoxes", {300, 600}, false},
                                           MissCase{"LeftEdge", {140, 600}, false},
                                           MissCase{"InsideLeftEdge", {141, 600}, true},
                                           MissCase{"RightEdge", {260, 600}, false},
                                           MissCase{"InsideRightEdge", {259, 600}, true},
                                           MissCase{"TopEdge", {400, 540}, false},
                                           MissCase{"InsideTopEdge", {400, 541}, true},
                                           MissCase{"BottomEdge", {600, 660}, false},
                                           MissCase{"InsideBottomEdge", {600, 659}, true},
                                           MissCase{"LastBoxCorner", {859, 659}, true},
                                           MissCase{"TopCard", {400, 300}, false}),
                         support::caseName);

struct FallCase {
  const char* name;
  int extraMs;  // added to the clock after every frame
  // The wrap cases start 3000 ms before INT_MAX. A hundred points at more than 100 ms each take
  // over 10,000 ms, so the clock passes the largest int while the points are still falling.
  int clockStart = platform::testing::kDefaultClockStart;
};

class SpeedPointsTest : public ZinkoSessionTest, public ::testing::WithParamInterface<FallCase> {};

// A point goes in a frame exactly when more than 100 ms have passed since the last one went,
// never more than one a frame; at 0 they stay, and a right card then scores nothing.
TEST_P(SpeedPointsTest, FallToZeroOnePerIntervalAtMostOneAFrame) {
  const int extra = GetParam().extraMs;
  session.setClock(GetParam().clockStart);
  // These values live in shared pointers because the lambdas capture by copy: the first check and
  // the repeating step must see the same ones from frame to frame.
  auto points = std::make_shared<int>(100);
  auto stepAt = std::make_shared<int>(0);
  auto earliest = std::make_shared<int>(0);  // the clock can be no earlier in the next frame
  auto zeroFrames = std::make_shared<int>(0);
  Script script(session);
  script
      .check([=, this] {
        *stepAt = zinko::lastStep;
        *earliest = session.clockNow();
      })
      .then(
          [=, this] {
            const int dropped = *points - zinko::roundPoints;
            EXPECT_GE(dropped, 0);
            EXPECT_LE(dropped, 1) << "at most one point a frame";
            if (dropped == 1) {
              EXPECT_GT(platform::millisecondsBetween(*stepAt, zinko::lastStep), 100);
              EXPECT_GE(platform::millisecondsBetween(zinko::lastStep, session.clockNow()), 0);
            } else if (*points > 0) {
              // No point went, although some were left, so at most 100 ms may have passed by the
              // earliest time this frame could see. With LateFrames the clock moves at least 250
              // ms between frames, so this bound fails unless a point goes in every frame.
              EXPECT_LE(platform::millisecondsBetween(*stepAt, *earliest), 100)
                  << "a point was due";
              EXPECT_EQ(zinko::lastStep, *stepAt);
            }
            *points = zinko::roundPoints;
            *stepAt = zinko::lastStep;
            // Advanced only after the comparison, and before earliest is read; otherwise the extra
            // time would be missing from the bound checked in the next frame.
            session.advanceClock(extra);
            *earliest = session.clockNow();
            // The counter moves only in frames at 0, so the step ends in the eleventh. Points that
            // went on below 0 would keep the step repeating until the frame limit.
            if (zinko::roundPoints == 0 && ++*zeroFrames > 10) return Script::kNext;
            return Script::kAgain;
          },
          "the points falling")
      .clickWith([] { return offerCentre(completingPosition()); })
      .check([] {
        EXPECT_EQ(zinko::chosen, 1);
        EXPECT_EQ(zinko::roundPoints, 0);
      })
      .click({5, 390})
      .check([] {
        EXPECT_EQ(zinko::roundNo, 1);
        EXPECT_EQ(zinko::lastTotal, 0);
      })
      .escape();
  // At one point a frame the fall alone needs at least 100 frames, and several times that when the
  // clock moves little between frames, hence the wide limit.
  EXPECT_EQ(runAfterStartUp(zinko::runSpeed, script, 2000), 0);
  EXPECT_TRUE(script.finished()) << script.current();
}

INSTANTIATE_TEST_SUITE_P(Frames, SpeedPointsTest,
                         ::testing::Values(FallCase{"Paced", 0}, FallCase{"SlowFrames", 60},
                                           FallCase{"LateFrames", 250}, FallCase{"FramesOf21Ms", 5},
                                           FallCase{"PacedAcrossTheWrap", 0, INT_MAX - 3000},
                                           FallCase{"LateFramesAcrossTheWrap", 250,
                                                    INT_MAX - 3000}),
                         support::caseName);

// After 100 and 70 points playSpeed stops as roundNo reaches 2, and the escape comes in the third
// round: 170 stays as the last total, yet does not replace the lower record of 50. The second
// escape leaves the menu, which ends the program.
TEST_F(ZinkoSessionTest, EscapeMidGameKeepsTheFinishedRoundsAndTheRecord) {
  writeRecordFile({50, 0, 0, 0});
  Script script(session);
  script.click(kSpeedZone)
      .waitForScreen(Screen::kSpeed)
      .playSpeed({100, 70})
      .escape()
      .frames(1)
      .check([&] {
        // Names are compared so that a failure prints which screen was seen.
        EXPECT_EQ(screenName(screenOf(session.grabFrame())), "menu");
        EXPECT_EQ(zinko::lastTotal, 170);
        EXPECT_EQ(zinko::record, 50) << "an unfinished game is never a record";
      })
      .escape();
  EXPECT_EQ(runProgram(script), 0);
  EXPECT_TRUE(script.finished()) << script.current();
  EXPECT_EQ(readRecordFile(), std::vector<std::uint8_t>({50, 0, 0, 0}));
}

TEST_F(ZinkoSessionTest, OpenRoundShowsSixFacesBetweenTheBands) {
  Script script(session);
  script.waitFor([] { return zinko::deck[zinko::topA].gS() == zinko::kStateOpen; }, "open cards")
      .check([&] {
        for (int card : roundCards()) EXPECT_EQ(zinko::deck[card].gS(), zinko::kStateOpen);
        const Frame& frame = session.grabFrame();
        for (Point at : {Point{400, 300}, Point{600, 300}, offerCentre(0), offerCentre(1),
                         offerCentre(2), offerCentre(3)}) {
          // The square reaches 50 pixels each way from the centre and the offer boxes reach 60, so
          // it stays inside the box.
          EXPECT_TRUE(faceAround(frame, at, 50)) << "a face at " << at.x << ", " << at.y;
        }
        EXPECT_TRUE(isBand(frame.at(10, 100)));
        EXPECT_TRUE(isBand(frame.at(1000, 450)));
        EXPECT_TRUE(isBand(frame.at(10, 740)));
        saveScreenshot("zinko-speed.png");
      })
      .escape();
  EXPECT_EQ(runAfterStartUp(zinko::runSpeed, script), 0);
  EXPECT_TRUE(script.finished()) << script.current();
}

}  // namespace
}  // namespace zinko_test
