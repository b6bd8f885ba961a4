// velmir under long seeded random play, restarted whenever it ends, with the rules' invariants
// checked after every frame: each card in exactly one place, cards out of the game staying
// out, at most four cards a seat on the table, scores that never fall within a game, and a
// seat to move that is 1 or 2.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "tests/reliability/soak.h"
#include "tests/velmir/headless.h"
#include "velmir/game.h"
#include "velmir/globals.h"

namespace reliability {
namespace {

using namespace velmir;

bool InGame(int screen) {
  return screen == kOnePlayerGame || screen == kTwoPlayerGame;
}

const char* ScreenName(int screen) {
  switch (screen) {
    case kStartScreen:
      return "start";
    case kOnePlayerGame:
      return "1Pl";
    case kTwoPlayerGame:
      return "2Pl";
    case kGameOver:
      return "game over";
  }
  return "unknown";
}

// Where each card is after a frame, and the checks between one frame and the next.
class VelmirInvariants {
 public:
  explicit VelmirInvariants(Violations& violations) : violations_(violations) {}

  // A new run of the program made new objects: nothing carries over.
  void restart() { previous_.reset(); }

  void check(int frame) {
    Snapshot now = Take(frame);
    if (turn != 1 && turn != 2) violations_.add(frame, "turn is " + std::to_string(turn));
    for (int seat = 1; seat <= 2; ++seat) {
      if (cnt[seat] < 0 || cnt[seat] > 4) {
        violations_.add(frame,
                        "seat " + std::to_string(seat) + " has cnt " + std::to_string(cnt[seat]));
      }
    }
    const bool newGame = previous_ && InGame(scr) && !InGame(previous_->screen);
    if (newGame) {
      ++games_;
      if (now.inHands != kCardCount || now.onTable != 0 || plrs[1].u != 0 || plrs[2].u != 0) {
        violations_.add(frame,
                        "a new game does not start with full hands, an empty table and "
                        "no points");
      }
    }
    if (previous_ && !newGame) {
      for (int seat = 1; seat <= 2; ++seat) {
        if (now.score[seat] < previous_->score[seat]) {
          violations_.add(frame, "seat " + std::to_string(seat) + "'s score fell from " +
                                     std::to_string(previous_->score[seat]) + " to " +
                                     std::to_string(now.score[seat]));
        }
      }
      for (int card = 1; card <= kCardCount; ++card) {
        if (previous_->out[card] && !now.out[card]) {
          violations_.add(frame, "card " + std::to_string(card) + " came back into the game");
        }
      }
    }
    previous_ = now;
  }

  int games() const { return games_; }

 private:
  struct Snapshot {
    int screen = kStartScreen;
    std::array<int, 3> score{};
    std::array<bool, kCardCount + 1> out{};
    int inHands = 0, onTable = 0;
  };

  Snapshot Take(int frame) {
    std::map<const o*, int> cardOf;
    for (int card = 1; card <= kCardCount; ++card) cardOf[objs[card]] = card;
    std::array<int, kCardCount + 1> places{};
    Snapshot now;
    auto count = [&](const o* entry, const std::string& where) {
      if (!entry) return 0;
      const auto it = cardOf.find(entry);
      if (it == cardOf.end()) {
        violations_.add(frame, where + " holds something that is not a card");
        return 0;
      }
      ++places[it->second];
      return 1;
    };
    for (int seat = 1; seat <= 2; ++seat) {
      for (std::size_t slot = 0; slot < plrs[seat].crd.size(); ++slot) {
        now.inHands += count(plrs[seat].crd[slot], "a hand slot");
      }
    }
    for (std::size_t row = 0; row < tbl.size(); ++row) {
      for (std::size_t i = 0; i < tbl[row].size(); ++i) {
        const bool used = (row == 1 || row == 2) && i >= 1 && static_cast<int>(i) <= cnt[row];
        if ((tbl[row][i] != nullptr) != used) {
          violations_.add(frame, "table place " + std::to_string(row) + "/" + std::to_string(i) +
                                     (used ? " is empty within cnt" : " is filled beyond cnt"));
        }
        now.onTable += count(tbl[row][i], "the table");
      }
    }
    for (int card = 1; card <= kCardCount; ++card) {
      if (places[card] > 1) {
        violations_.add(frame, "card " + std::to_string(card) + " is in " +
                                   std::to_string(places[card]) + " places");
      }
      now.out[card] = places[card] == 0;
    }
    now.screen = scr;
    now.score = {0, plrs[1].u, plrs[2].u};
    return now;
  }

  Violations& violations_;
  std::optional<Snapshot> previous_;
  int games_ = 0;
};

// Input by screen: the start screen mostly starts games and now and then leaves the program;
// games are mostly played through, left now and then with Escape or a close request.
InputMix MixFor(int screen) {
  InputMix mix;
  switch (screen) {
    case kStartScreen:
      mix.steer = 0.08;
      mix.escape = 0.01;
      mix.close = 0.005;
      break;
    case kGameOver:
      mix.click = 0.05;
      mix.escape = 0.01;
      mix.close = 0.005;
      break;
    default:
      mix.steer = 0.35;
      mix.escape = 0.0004;
      mix.close = 0.0002;
      break;
  }
  return mix;
}

// A button of the start screen, Exit among them now and then.
std::optional<Place> StartButton(RandomInput& input) {
  const int pick = input.uniform(0, 19);
  const test::Point at = pick == 0   ? test::kExitButton
                         : pick < 10 ? test::kOnePlayerButton
                                     : test::kTwoPlayerButton;
  return Place{at.x, at.y};
}

using VelmirSoakTest = test::HeadlessTest;

TEST_F(VelmirSoakTest, InvariantsHoldEveryFrame) {
  SoakBudget budget;
  const unsigned seed = soakSeed();
  Violations violations;
  VelmirInvariants invariants(violations);
  RandomInput input(session, seed, sw, sh);
  std::map<std::string, long> framesOn;
  int frames = 0;
  session.setFrameHook([&](int frame) {
    ++frames;
    invariants.check(frame);
    ++framesOn[ScreenName(scr)];
    if (violations.any() || budget.done(frames)) session.stop();
    const int screen = scr;
    input.next(MixFor(screen), [&]() -> std::optional<Place> {
      if (screen == kStartScreen) return StartButton(input);
      if (InGame(screen)) {
        // Now and then the arrows instead: a hand shows only eight cards.
        if (input.chance(0.05)) return velmirArrowPlace(input.chance(0.5));
        return velmirPlayablePlace(input.engine());
      }
      return std::nullopt;
    });
  });

  int runs = 0;
  for (;;) {
    ++runs;
    invariants.restart();
    const int status = session.run(velmir::Main);
    if (status == -1000) break;
    ASSERT_EQ(status, 0) << "run " << runs << " ended with status " << status;
    // Escape on the start screen or Exit ended the program: start it again.
    input.dropHold();
    reset();
  }
  session.setFrameHook(nullptr);

  EXPECT_FALSE(violations.any()) << "seed " << seed << ": " << violations.report();
  EXPECT_TRUE(frames >= budget.target() || budget.stoppedByTime()) << budget.describe(frames);
  std::string screens;
  for (const char* name : {"start", "1Pl", "2Pl", "game over"}) {
    EXPECT_GT(framesOn[name], 0) << "the screen " << name << " was never reached";
    screens +=
        std::string(screens.empty() ? "" : ", ") + name + " " + std::to_string(framesOn[name]);
  }
  EXPECT_GE(invariants.games(), 2);
  std::printf("velmir soak, seed %u: %s in %d runs, %d games; frames on %s; %s\n", seed,
              budget.describe(frames).c_str(), runs, invariants.games(), screens.c_str(),
              input.describe().c_str());
}

}  // namespace
}  // namespace reliability
