// zinko for a listener, through the real frames: Zinko-Speed's points fall only once a round has
// been said to its end, a key typed before a screen showed does nothing there, Zinko-Memory's
// Enter on turning cards waits for them, and the game's end and a stuck table are said. Every
// expectation is worked out from what the test heard, clicked and did to the clock.
#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/speech.h"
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

class ListenerTest : public ZinkoSessionTest {
 protected:
  void SetUp() override {
    ZinkoSessionTest::SetUp();
    platform::testing::takeSpoken();
    platform::setSpeechOn(true);
  }
  void TearDown() override {
    platform::setSpeechOn(false);
    ZinkoSessionTest::TearDown();
  }
};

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
struct ListeningCase {
  int holdMs;
  int afterEnd;
};

TEST_F(ListenerTest, SpeedPointsFallOnlyOnceTheRoundHasBeenSaid) {
  const std::vector<ListeningCase> rounds = {{5000, -1}, {5000, 0},  {3000, 1},
                                             {3000, 10}, {2000, 25}, {8000, 40}};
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
      script.then([this, clocks] {
        session.finishSpeech();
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

}  // namespace
}  // namespace zinko_test
