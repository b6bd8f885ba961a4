// What zinko plays, through the real frames: the menu's modes and Escape back, the focus in
// each mode (in Zinko-Memory panned by the column and pitched by the row), a whole
// Zinko-Memory game in which every card turned and every judgement sounds once, and a
// Zinko-Speed game's picks, rounds and record. Every place is the one the test clicked or moved
// the focus to.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/testing/session.h"
#include "tests/support/heard_sounds.h"
#include "tests/zinko/zinko_session.h"
#include "zinko/globals.h"

namespace zinko_test {
namespace {

using platform::testing::takeSounds;
using test_support::WantSound;

constexpr int kMiddle = kWindowWidth / 2;
// The judgement of a triple comes from the grid's middle column.
const int kGridMiddle = cellCentre(4, 0).x;

// A step that clicks where `where` says once Zinko-Memory's gate is open, noting the sounds
// the click must give.
Script::Step clickWhenOpen(HeadlessSession& session, std::function<Point()> where,
                           std::function<void(Point)> noted, int gate = zinko::kAccepting) {
  return [&session, where = std::move(where), noted = std::move(noted), gate] {
    if (zinko::ready != gate) return Script::kAgain;
    const Point at = where();
    session.clickMouse(at.x, at.y);
    noted(at);
    return Script::kNextFrame;
  };
}

TEST_F(ZinkoSessionTest, ModesStartAndEscapeGoesBackToTheMenu) {
  Script script(session);
  script.frames(2)
      .click(kMemoryZone)
      .waitForScreen(Screen::kMemory)
      .escape()
      .waitForScreen(Screen::kMenu)
      .click(kSpeedZone)
      .waitForScreen(Screen::kSpeed)
      .escape()
      .waitForScreen(Screen::kMenu)
      .stop();
  takeSounds();
  runProgram(script);
  test_support::ExpectHeard(
      takeSounds(),
      {{"mode_start", kMiddle}, {"back", kMiddle}, {"mode_start", kMiddle}, {"back", kMiddle}},
      kWindowWidth);
}

TEST_F(ZinkoSessionTest, MemoryFocusTickIsPannedByColumnAndPitchedByRow) {
  using platform::kKeyDown, platform::kKeyLeft, platform::kKeyRight, platform::kKeyUp;
  // The first key shows the focus on the top-left cell; each other moves it one cell, the
  // grid's edges wrapping round.
  struct Move {
    int key, column, row;
  } moves[] = {{kKeyRight, 1, 0}, {kKeyRight, 2, 0}, {kKeyDown, 2, 1}, {kKeyDown, 2, 2},
               {kKeyLeft, 1, 2},  {kKeyUp, 1, 1},    {kKeyUp, 1, 0},   {kKeyUp, 1, 8},
               {kKeyLeft, 0, 8},  {kKeyLeft, 8, 8}};
  Script script(session);
  script.frames(2).click(kMemoryZone).waitForScreen(Screen::kMemory).check([] { takeSounds(); });
  script.key(kKeyRight).frames(1);
  std::vector<WantSound> want;
  for (const Move& m : moves) {
    script.key(m.key).frames(1);
    // Row 4 at the sound's own pitch, two semitones higher for each row above it.
    want.push_back({"focus", cellCentre(m.column, m.row).x, std::pow(2.0, (4 - m.row) / 6.0)});
  }
  script.stop();
  runProgram(script);
  test_support::ExpectHeard(takeSounds(), want, kWindowWidth);
}

TEST_F(ZinkoSessionTest, MenuAndSpeedFocusTicksWhereTheFocusGoes) {
  using platform::kKeyDown, platform::kKeyLeft, platform::kKeyRight, platform::kKeyUp;
  std::string pick;
  Script script(session);
  script.frames(2)
      .check([] { takeSounds(); })
      .key(kKeyDown)  // shows the focus on Zinko-Memory
      .frames(1)
      .key(kKeyDown)
      .frames(1)
      .key(kKeyDown)  // already on Zinko-Speed: nothing moves, nothing is heard
      .frames(1)
      .key(kKeyUp)
      .frames(1)
      .check([] {
        // The upper band a whole tone higher, the lower a whole tone lower.
        test_support::ExpectHeard(
            takeSounds(), {{"focus", kMiddle, 0.89}, {"focus", kMiddle, 1.12}}, kWindowWidth);
      })
      .click(kSpeedZone)
      .waitForScreen(Screen::kSpeed)
      .check([] { takeSounds(); })
      .key(kKeyRight)  // shows the focus on the first card
      .frames(1)
      .key(kKeyRight)
      .frames(1)
      .key(kKeyRight)
      .frames(1)
      .key(kKeyLeft)
      .frames(1)
      .check([&pick] { pick = completingPosition() == 1 ? "right" : "wrong"; })
      .key('2')  // picks the second card
      .frames(3)
      .key(platform::kKeyEnter)  // deals the next round, the focus on its first card
      .waitFor([] { return zinko::roundNo == 1 && zinko::chosen == 0; }, "the second round")
      .frames(2)
      .key(kKeyRight)  // to the second card again, in a new round: heard
      .frames(1)
      .stop();
  runProgram(script);
  test_support::ExpectHeard(takeSounds(),
                            {{"focus", offerCentre(1).x},
                             {"focus", offerCentre(2).x},
                             {"focus", offerCentre(1).x},
                             {pick, offerCentre(1).x},
                             {"new_round", kMiddle},
                             {"focus", offerCentre(1).x}},
                            kWindowWidth);
}

// A whole Zinko-Memory game: first a triple that does not match, then the 27 triples of cards
// 3k, 3k + 1 and 3k + 2, which differ in one attribute only and so match. Each card turned up
// sounds from its column; each judgement sounds once from the grid's middle, then each of its
// cards, taken or turned back, from its own column.
TEST_F(ZinkoSessionTest, AMemoryGameSoundsEveryCardAndEveryJudgementOnce) {
  std::vector<std::vector<int>> attempts = {{0, 1, 3}};
  for (int k = 0; k < 27; ++k) attempts.push_back({3 * k, 3 * k + 1, 3 * k + 2});
  std::vector<WantSound> want = {{"mode_start", kMiddle}};
  Script script(session);
  script.frames(2).click(kMemoryZone).waitForScreen(Screen::kMemory);
  for (std::size_t a = 0; a < attempts.size(); ++a) {
    const bool match = a > 0;
    for (int card : attempts[a]) {
      script.then(clickWhenOpen(
          session, [card] { return cellOfCard(card); },
          [&want](Point at) {
            want.push_back({"turned_up", at.x});
          }));
    }
    // The fourth click judges, wherever it lands on the grid.
    script.then(clickWhenOpen(
        session, [] { return cellCentre(6, 6); },
        [&want, match, cards = attempts[a]](Point) {
          want.push_back({match ? "match" : "no_match", kGridMiddle});
          for (int card : cards)
            want.push_back({match ? "taken" : "turned_back", cellOfCard(card).x});
        }));
  }
  // A click on the empty table ends the game, with no sound of its own.
  script
      .then(clickWhenOpen(
          session, [] { return cellCentre(0, 0); }, [](Point) {}, zinko::kTableEmpty))
      .waitForScreen(Screen::kMenu)
      .frames(2)
      .stop();
  takeSounds();
  runProgram(script, 20000);
  EXPECT_EQ(zinko::attempts, 28) << "every attempt was judged";
  test_support::ExpectHeard(takeSounds(), want, kWindowWidth);
}

// A Zinko-Speed game: the right card in the even rounds, a wrong one in the odd; each pick
// sounds from the card picked, every round after the first as it is dealt, and the finished
// total, beating the empty record, as a new record.
TEST_F(ZinkoSessionTest, ASpeedGameSoundsEveryPickRoundAndTheRecord) {
  std::vector<WantSound> want = {{"mode_start", kMiddle}};
  Script script(session);
  script.frames(2).click(kSpeedZone).waitForScreen(Screen::kSpeed);
  script.then(
      [this, &want] {
        if (zinko::screenShown != zinko::Screen::kSpeed) return Script::kNext;
        if (zinko::chosen == 1) {
          session.clickMouse(5, 390);  // anywhere deals the next round
          if (zinko::roundNo < zinko::kSpeedRounds - 1) want.push_back({"new_round", kMiddle});
          return Script::kAgain;
        }
        const bool right = zinko::roundNo % 2 == 0;
        const int position = right ? completingPosition() : wrongPosition();
        session.clickMouse(offerCentre(position).x, offerCentre(position).y);
        want.push_back({right ? "right" : "wrong", offerCentre(position).x});
        return Script::kAgain;
      },
      "playing Zinko-Speed");
  script.waitForScreen(Screen::kMenu).frames(2).stop();
  takeSounds();
  runProgram(script);
  want.push_back({"record", kMiddle});
  test_support::ExpectHeard(takeSounds(), want, kWindowWidth);
  EXPECT_GT(zinko::record, 0);
}

}  // namespace
}  // namespace zinko_test
