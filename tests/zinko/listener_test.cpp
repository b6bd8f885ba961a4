// zinko for a listener, through the real frames: Zinko-Speed's points fall only once a round has
// been said to its end, a key typed before a screen showed does nothing there, Zinko-Memory's
// Enter on turning cards waits for them, and the game's end and a stuck table are said. Every
// expectation is worked out from what the test heard, clicked and did to the clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/speech.h"
#include "tests/support/case_name.h"
#include "tests/support/spoken_lines.h"
#include "tests/zinko/heard_cards.h"
#include "tests/zinko/zinko_session.h"

namespace zinko_test {
namespace {

using platform::kKeyDown;
using platform::kKeyEnter;
using platform::kKeyRight;
using platform::testing::SpokenLine;

constexpr auto shown = support::shown;

class ListenerTest : public support::WithSpeech<ZinkoSessionTest> {};

// What a listener of Zinko-Speed has heard: every line, and the running round as its lines
// told it (its number, the pair on top and the four offered cards).
class SpeedEar {
 public:
  void listen() {
    for (SpokenLine& line : platform::testing::takeSpoken()) {
      std::smatch m;
      if (std::regex_match(line.text, m, round_)) {
        round = std::stoi(m[1]);
        top[0] = *parseCard(m[2]);
        top[1] = *parseCard(m[7]);
        offerHeard = false;
      } else if (std::regex_match(line.text, m, offer_)) {
        for (int i = 0; i < 4; ++i) offer[i] = *parseCard(m[2 + 6 * i]);
        offerHeard = true;
      }
      heard.push_back(std::move(line));
    }
  }
  // The key of the offered card that completes the pair.
  int rightKey() const {
    for (int i = 0; i < 4; ++i)
      if (matches(top[0], top[1], offer[i])) return '1' + i;
    ADD_FAILURE() << "no offered card completes the pair";
    return '1';
  }
  int wrongKey() const { return rightKey() == '1' ? '2' : '1'; }
  // The first line heard since `from` that starts with `prefix`, or "".
  std::string lineFrom(std::size_t from, const std::string& prefix) const {
    for (std::size_t i = from; i < heard.size(); ++i)
      if (heard[i].text.rfind(prefix, 0) == 0) return heard[i].text;
    return "";
  }

  std::vector<SpokenLine> heard;
  int round = 0;
  bool offerHeard = false;
  Features top[2]{};
  std::array<Features, 4> offer{};

 private:
  const std::regex round_{"Round (\\d+) of 10: (" + kCardPattern + ") and (" + kCardPattern +
                          ")\\."};
  const std::string one_ = "Key (\\d): (" + kCardPattern + ")\\.";
  const std::regex offer_{one_ + " " + one_ + " " + one_ + " " + one_};
};

// From the menu into Zinko-Speed by keys: the first Down shows the focus, the second moves it.
Script& openSpeedByKeys(Script& script) {
  return script.key(kKeyDown).key(kKeyDown).key(kKeyEnter).waitForScreen(Screen::kSpeed);
}

// One round as the listener plays it: its lines are held as being spoken for `holdMs` of the
// clock, then either picked while still being said (`afterEnd` -1) or ended and picked
// `afterEnd` frames later, each frame 101 ms after the one before (a late frame is not paced):
// a tenth of a second and a point each.
// With `byMove` the lines are never ended: the player cuts them with an arrow instead, whose
// focus line starts the clock.
struct ListeningCase {
  int holdMs;
  int afterEnd;
  bool byMove = false;
};

TEST_F(ListenerTest, SpeedPointsFallOnlyOnceTheRoundHasBeenSaid) {
  // The first arrow of the game only shows the focus; a later one moves it.
  const std::vector<ListeningCase> rounds = {{3000, 10, true}, {5000, -1},     {5000, 0},
                                             {3000, 1},        {3000, 10},     {2000, 25},
                                             {8000, 40},       {2000, 5, true}};
  SpeedEar ear;
  int total = 0;
  Script script(session);
  session.holdSpeech(true);
  openSpeedByKeys(script);
  for (std::size_t r = 0; r < rounds.size(); ++r) {
    const ListeningCase c = rounds[r];
    auto clocks = std::make_shared<std::vector<int>>();  // the clock each frame read, from the end
    auto heldSince = std::make_shared<int>(0);
    auto pickFrom = std::make_shared<std::size_t>(0);
    script
        .then(
            [&ear, r] {
              ear.listen();
              return ear.round == static_cast<int>(r) + 1 && ear.offerHeard ? Script::kNext
                                                                            : Script::kAgain;
            },
            "the round's lines")
        .check([this, heldSince] { *heldSince = session.clockNow(); })
        .then(
            [this, c, heldSince] {
              // Still being said: the clock runs on in big steps.
              if (session.clockNow() - *heldSince >= c.holdMs) return Script::kNext;
              session.advanceClock(500);
              return Script::kAgain;
            },
            "holding the round's lines");
    if (c.afterEnd >= 0) {
      script.then([this, clocks, c] {
        if (c.byMove) {
          session.tapKey(kKeyRight);
        } else {
          session.finishSpeech();
        }
        clocks->push_back(session.clockNow());
        return Script::kNextFrame;
      });
      for (int i = 0; i < c.afterEnd; ++i) {
        script.then([this, clocks] {
          session.advanceClock(101);
          clocks->push_back(session.clockNow());
          return Script::kNextFrame;
        });
      }
    }
    script.check([&ear, pickFrom] { *pickFrom = ear.heard.size(); })
        .then([this, &ear] {
          session.tapKey(ear.rightKey());
          return Script::kNextFrame;
        })
        .frames(2)
        .check([&ear, &total, c, clocks, pickFrom, r, this] {
          ear.listen();
          session.finishSpeech();
          SCOPED_TRACE("round " + std::to_string(r + 1));
          // The round's clock starts at the frame that saw the lines end; from then one point
          // goes in each frame that comes more than 100 ms after the last deduction.
          int points = 100;
          if (!clocks->empty()) {
            int last = clocks->front();
            for (std::size_t i = 1; i < clocks->size(); ++i)
              if ((*clocks)[i] - last > 100) {
                --points;
                last = (*clocks)[i];
              }
          }
          if (c.afterEnd > 0) EXPECT_EQ(points, 100 - c.afterEnd) << "a point a tenth";
          total += points;
          const std::string picked = ear.lineFrom(*pickFrom, "Right: ");
          EXPECT_EQ(picked, "Right: " + wordsOf(completer(ear.top[0], ear.top[1])) + ". " +
                                std::to_string(points) + " points, total " + std::to_string(total) +
                                ".")
              << "heard:\n"
              << shown(ear.heard);
        })
        .key(kKeyEnter);
  }
  script.escape().waitForScreen(Screen::kMenu).stop();
  runProgram(script, 6000);
  EXPECT_TRUE(script.finished()) << script.current();
}

// S says how many points the running round still gives, and after the pick what it gave.
TEST_F(ListenerTest, SSaysThePointsStillToWin) {
  SpeedEar ear;
  Script script(session);
  openSpeedByKeys(script);
  script
      .then(
          [&ear] {
            ear.listen();
            return ear.offerHeard ? Script::kNext : Script::kAgain;
          },
          "the round's lines")
      .key('S')
      .frames(1)
      .check([&ear] {
        ear.listen();
        EXPECT_EQ(ear.heard.back().text, "Round 1 of 10: 100 points to win. Total 0. Record 0.")
            << shown(ear.heard);
      })
      .then([this] {
        // Twelve frames each more than 100 ms after the one before: twelve points go.
        session.advanceClock(101);
        return Script::kNextFrame;
      });
  for (int i = 0; i < 11; ++i)
    script.then([this] {
      session.advanceClock(101);
      return Script::kNextFrame;
    });
  script.key('S')
      .frames(1)
      .check([&ear] {
        ear.listen();
        EXPECT_EQ(ear.heard.back().text, "Round 1 of 10: 88 points to win. Total 0. Record 0.");
      })
      .then([this, &ear] {
        session.tapKey(ear.wrongKey());
        return Script::kNextFrame;
      })
      .frames(1)
      .key('S')
      .frames(1)
      .check([&ear] {
        ear.listen();
        EXPECT_EQ(ear.heard.back().text, "Round 1 of 10. Total 0. Record 0.")
            << "a wrong pick wins nothing";
      })
      .stop();
  runProgram(script, 600);
  EXPECT_TRUE(script.finished()) << script.current();
}

// A digit typed before Zinko-Speed showed, on the menu or in Zinko-Memory, picks nothing there:
// the first round is said, its cards show, and no pick is heard.
struct EarlyKeyCase {
  const char* name;
  std::vector<int> keys;  // from the start, ending on the menu with the focus on Zinko-Speed
};

[[maybe_unused]] void PrintTo(const EarlyKeyCase& c, std::ostream* os) {
  *os << c.name;
}

class EarlyKeys : public ListenerTest, public ::testing::WithParamInterface<EarlyKeyCase> {};

TEST_P(EarlyKeys, PickNothingInSpeedsFirstRound) {
  SpeedEar ear;
  Script script(session);
  auto from = std::make_shared<std::size_t>(0);
  for (int key : GetParam().keys) script.key(key).frames(1);
  script.check([&ear, from] {
    ear.listen();
    *from = ear.heard.size();
  });
  script.key(kKeyEnter).waitForScreen(Screen::kSpeed).frames(45).check([&ear, from, this] {
    ear.listen();
    std::vector<std::string> said;
    for (std::size_t i = *from; i < ear.heard.size(); ++i) said.push_back(ear.heard[i].text);
    ASSERT_GE(said.size(), 3u) << shown(ear.heard);
    EXPECT_EQ(said[0].rfind("Zinko-Speed.", 0), 0u) << said[0];
    EXPECT_EQ(said[1].rfind("Round 1 of 10: ", 0), 0u) << said[1];
    EXPECT_TRUE(ear.offerHeard) << said[2];
    EXPECT_EQ(ear.lineFrom(*from, "Right: ") + ear.lineFrom(*from, "Wrong: "), "")
        << "a key typed before the screen picked";
    // Every card of the round shows its face once turned, the ones heard.
    const Features want[] = {ear.top[0],   ear.top[1],   ear.offer[0],
                             ear.offer[1], ear.offer[2], ear.offer[3]};
    const Point at[] = {{400, 300},     {600, 300},     offerCentre(0),
                        offerCentre(1), offerCentre(2), offerCentre(3)};
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(pictured(faceAt(session, at[i]).value_or(-1)), want[i]) << "card " << i;
  });
  script.stop();
  runProgram(script, 600);
  EXPECT_TRUE(script.finished()) << script.current();
}

INSTANTIATE_TEST_SUITE_P(
    Keys, EarlyKeys,
    ::testing::Values(EarlyKeyCase{"OnTheMenu", {'2', kKeyDown, '3', kKeyDown, '1'}},
                      EarlyKeyCase{"InZinkoMemory",
                                   {kKeyDown, kKeyEnter, '3', '1', platform::kKeyEscape, kKeyDown,
                                    kKeyDown}}),
    support::caseName);

// Each round's focus starts on its first offered card, wherever the last pick left it.
TEST_F(ListenerTest, EachRoundsFocusStartsOnItsFirstCard) {
  SpeedEar ear;
  Script script(session);
  openSpeedByKeys(script);
  script
      .then(
          [&ear] {
            ear.listen();
            return ear.offerHeard ? Script::kNext : Script::kAgain;
          },
          "round 1")
      .key('3')
      .frames(1)
      .key(kKeyEnter)
      .then(
          [&ear] {
            ear.listen();
            return ear.round == 2 && ear.offerHeard ? Script::kNext : Script::kAgain;
          },
          "round 2")
      .key(kKeyRight)
      .frames(1)
      .check([&ear] {
        ear.listen();
        EXPECT_EQ(ear.heard.back().text, wordsOf(ear.offer[1]) + ", key 2") << shown(ear.heard);
        EXPECT_EQ(ear.heard.back().kind, platform::SpeechKind::kFocus);
      })
      .stop();
  runProgram(script, 600);
  EXPECT_TRUE(script.finished()) << script.current();
}

// The tenth pick says the game's end, its total and the record at once, before the press that
// finishes the game; a total equal to the record holds it, one point more is a new record. The
// game: three right picks in the frame after their round is said (100 each), seven wrong.
struct GameEndCase {
  const char* name;
  int record;
  std::string end;
  int recordAfter;
};

[[maybe_unused]] void PrintTo(const GameEndCase& c, std::ostream* os) {
  *os << c.name;
}

class GameEnd : public ListenerTest, public ::testing::WithParamInterface<GameEndCase> {};

TEST_P(GameEnd, IsSaidAtTheTenthPick) {
  const GameEndCase& c = GetParam();
  writeRecordFile(
      {static_cast<std::uint8_t>(c.record & 0xff), static_cast<std::uint8_t>(c.record >> 8), 0, 0});
  SpeedEar ear;
  Script script(session);
  openSpeedByKeys(script);
  for (int round = 1; round <= 10; ++round) {
    script
        .then(
            [&ear, round] {
              ear.listen();
              return ear.round == round && ear.offerHeard ? Script::kNext : Script::kAgain;
            },
            "round " + std::to_string(round))
        .then([this, &ear, round] {
          session.tapKey(round <= 3 ? ear.rightKey() : ear.wrongKey());
          return Script::kNextFrame;
        })
        .frames(1);
    if (round < 10) script.key(kKeyEnter);
  }
  script
      .check([&ear, &c] {
        ear.listen();
        ASSERT_GE(ear.heard.size(), 2u);
        EXPECT_EQ(ear.heard[ear.heard.size() - 2].text.rfind("Wrong: ", 0), 0u) << shown(ear.heard);
        EXPECT_EQ(ear.heard.back().text,
                  "Game over: total 300" + c.end + " Enter or a click finishes the game.");
      })
      .key(kKeyEnter)
      .waitForScreen(Screen::kMenu)
      .frames(1)
      .check([&ear, &c] {
        ear.listen();
        EXPECT_EQ(ear.heard.back().text,
                  "Menu. Record " + std::to_string(c.recordAfter) + ", last game 300.");
      })
      .escape();
  EXPECT_EQ(runProgram(script, 3000), 0);
  EXPECT_TRUE(script.finished()) << script.current();
  EXPECT_EQ(readRecordFile(),
            (std::vector<std::uint8_t>{static_cast<std::uint8_t>(c.recordAfter & 0xff),
                                       static_cast<std::uint8_t>(c.recordAfter >> 8), 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(
    Records, GameEnd,
    ::testing::Values(GameEndCase{"Beaten", 299, ", a new record; the record was 299.", 300},
                      GameEndCase{"Equalled", 300,
                                  ", the same as the record; the record 300 holds.", 300},
                      GameEndCase{"Missed", 301, "; the record 301 holds.", 301}),
    support::caseName);

// A screen says its keys the first time it shows in a run, and after that its name alone.
TEST_F(ListenerTest, AScreenSaysItsKeysOnceARun) {
  std::vector<std::string> lines;
  Script script(session);
  auto keep = [&lines] {
    for (const SpokenLine& line : platform::testing::takeSpoken())
      if (line.kind == platform::SpeechKind::kEvent && line.text.rfind("Round ", 0) != 0 &&
          line.text.rfind("Key ", 0) != 0)
        lines.push_back(line.text);
  };
  for (int visit = 0; visit < 2; ++visit) {
    script.key(kKeyDown).key(kKeyEnter).waitForScreen(Screen::kMemory).frames(1).check(keep);
    script.escape().waitForScreen(Screen::kMenu).frames(1).check(keep);
    openSpeedByKeys(script).frames(1).check(keep);
    script.escape().waitForScreen(Screen::kMenu).frames(1).check(keep);
  }
  script.stop();
  runProgram(script, 2000);
  EXPECT_TRUE(script.finished()) << script.current();
  const std::vector<std::string> want = {
      "Menu. Up and Down choose, Enter starts, Escape quits, F1 help. Record 0, last game 0.",
      "Zinko-Memory. Arrows move, Enter turns a card over or judges three, T open cards, F1 help.",
      "Menu. Record 0, last game 0.",
      "Zinko-Speed. Left and Right choose, Enter or 1 to 4 picks, S score, F1 help.",
      "Menu. Record 0, last game 0.",
      "Zinko-Memory.",
      "Menu. Record 0, last game 0.",
      "Zinko-Speed.",
      "Menu. Record 0, last game 0."};
  EXPECT_EQ(lines, want);
}

}  // namespace
}  // namespace zinko_test
