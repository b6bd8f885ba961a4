// zinko under long seeded random play, restarted whenever it ends, with the rules' invariants
// checked after every frame: in Zinko-Memory the grid holds the 81 different cards, cards leave
// only as the matching triple just judged and never come back, and the attempts only grow; in
// Zinko-Speed the total stays within 0-1000. The record file stays in the run's own directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "tests/reliability/soak.h"
#include "tests/zinko/zinko_session.h"
#include "zinko/card.h"
#include "zinko/game.h"
#include "zinko/globals.h"
#include "zinko/rules.h"

namespace reliability {
namespace {

using zinko_test::Screen;

// Zinko-Memory sets this card size and only it does.
bool InMemory() {
  return zinko::cardSize == 80;
}

// Card numbers here are deck indexes from 0, while grid cells count from 1. The result is a sorted
// set because std::includes and std::set_difference in check() need sorted ranges.
std::set<int> CardsGone() {
  std::set<int> gone;
  for (int card = 0; card < zinko::kDeckSize; ++card) {
    if (zinko::deck[card].rt == zinko::kEdgeOn) gone.insert(card);
  }
  return gone;
}

// Judges each frame against the one before, so check() must run once a frame, in order. The
// members ending in an underscore hold the previous frame's cards, picks and attempts until the
// end of check(), where they are replaced.
class ZinkoInvariants {
 public:
  explicit ZinkoInvariants(Violations& violations) : violations_(violations) {}

  // Clearing the flag is enough: gone_, picks_ and attempts_ are read only while it is set, and
  // the next Zinko-Memory frame fills them afresh. The counters run on over all program runs.
  void restart() { wasInMemory_ = false; }

  void check(int frame, Screen screen) {
    using namespace zinko;
    // These two ranges are checked on all screens, since both values outlast a single game.
    if (lastTotal < 0 || lastTotal > 1000)
      violations_.add(frame, "lastTotal is " + std::to_string(lastTotal));
    if (record < 0 || record > 1000) violations_.add(frame, "record is " + std::to_string(record));
    if (screen == Screen::kSpeed) {
      // The round's points are not yet in lastTotal, so the sum is checked too: 950 with 60 in the
      // round gives 1010 and is reported, though each number alone is in range.
      const int total = lastTotal + roundPoints;
      if (total < 0 || total > 1000 || roundPoints < 0 || roundPoints > 100) {
        violations_.add(frame, "Zinko-Speed shows " + std::to_string(total) + " with " +
                                   std::to_string(roundPoints) + " points in the round");
      }
      if (roundNo < 0 || roundNo > 9) violations_.add(frame, "round " + std::to_string(roundNo));
    }
    if (!InMemory()) {
      // Any frame outside Zinko-Memory ends the comparison, so the next one inside counts as a new
      // game.
      wasInMemory_ = false;
      return;
    }
    CheckGrid(frame);
    const std::set<int> gone = CardsGone();
    if (!wasInMemory_) {
      ++memoryGames_;
      // A game's first frame has nothing before it to compare with, so it must show the starting
      // state itself.
      if (!gone.empty() || attempts != 0)
        violations_.add(frame, "Zinko-Memory starts with cards gone or attempts made");
    } else {
      // One frame can judge at most one triple: after 4 attempts, 4 or 5 passes, while 3 or 6 is
      // reported.
      if (attempts < attempts_ || attempts > attempts_ + 1) {
        violations_.add(frame, "attempts went from " + std::to_string(attempts_) + " to " +
                                   std::to_string(attempts));
      }
      if (!std::includes(gone.begin(), gone.end(), gone_.begin(), gone_.end()))
        violations_.add(frame, "a card that had left came back");
      // Only the cards that went since the last frame: {3, 7} before and {3, 7, 12, 20, 41} now
      // leaves {12, 20, 41}, which must be one triple.
      std::set<int> left;
      std::set_difference(gone.begin(), gone.end(), gone_.begin(), gone_.end(),
                          std::inserter(left, left.end()));
      if (!left.empty()) CheckTriple(frame, left);
    }
    // Counts the change to an empty table, not each frame that shows it, since the table stays
    // empty until a click ends the game.
    if (ready == kTableEmpty && !cleared_) ++tablesCleared_;
    cleared_ = ready == kTableEmpty;
    wasInMemory_ = true;
    gone_ = gone;
    attempts_ = attempts;
    // Saved after the checks, so CheckTriple compares against the picks as the previous frame left
    // them. Equal picks merge in the set and then cannot equal three cards.
    picks_ = {pick1, pick2, pick3};
  }

  int memoryGames() const { return memoryGames_; }
  int triples() const { return triples_; }
  int tablesCleared() const { return tablesCleared_; }

 private:
  void CheckGrid(int frame) {
    std::set<int> cards;
    for (const auto& column : zinko::grid) {
      for (int cell : column) {
        // Values outside the deck are skipped and repeats merge, so either one leaves the set
        // short: one card shown twice in place of another gives 80 instead of 81.
        if (cell >= 1 && cell <= zinko::kDeckSize) cards.insert(cell);
      }
    }
    if (static_cast<int>(cards.size()) != zinko::kDeckSize)
      violations_.add(frame, "the grid holds " + std::to_string(cards.size()) + " different cards");
  }

  void CheckTriple(int frame, const std::set<int>& left) {
    const std::vector<int> cards(left.begin(), left.end());
    // The size test comes first because the three indexes are valid only when exactly three cards
    // left.
    const bool triple = cards.size() == 3 && zinko::isMatch(cards[0], cards[1], cards[2]);
    if (!triple || left != picks_ || zinko::attempts != attempts_ + 1) {
      violations_.add(frame, std::to_string(cards.size()) +
                                 " cards left that are not the matching triple just judged");
      return;
    }
    ++triples_;
  }

  Violations& violations_;
  bool wasInMemory_ = false;
  std::set<int> gone_;
  std::set<int> picks_;
  int attempts_ = 0;
  bool cleared_ = false;
  int memoryGames_ = 0, triples_ = 0, tablesCleared_ = 0;
};

namespace fs = std::filesystem;

// Notes where the test started, before the session moves into its scratch directory.
class ZinkoSoakTest : public zinko_test::ZinkoSessionTest {
 protected:
  void SetUp() override {
    startedIn = fs::current_path();
    // A record file that was already there must not fail the test, so the last check compares with
    // this rather than asking for none.
    recordWasThere = fs::exists(startedIn / "pnt");
    ZinkoSessionTest::SetUp();
  }

  fs::path startedIn;
  bool recordWasThere = false;
};

TEST_F(ZinkoSoakTest, InvariantsHoldEveryFrame) {
  SoakBudget budget;
  const unsigned seed = soakSeed();
  Violations violations;
  ZinkoInvariants invariants(violations);
  RandomInput input(session, seed, zinko_test::kWindowWidth, zinko_test::kWindowHeight);
  std::map<std::string, long> framesOn;
  int frames = 0;
  int memoryFrames = 0;  // in the running Zinko-Memory game
  session.setFrameHook([&](int frame) {
    ++frames;
    // Zinko-Memory is told from the game's state; other screens have to be recognised from the
    // frame's pixels.
    const Screen screen = InMemory() ? Screen::kMemory : zinko_test::screenOf(session.grabFrame());
    invariants.check(frame, screen);
    ++framesOn[zinko_test::screenName(screen)];
    // Counts frames in a row, so leaving the game starts it again from 0.
    memoryFrames = screen == Screen::kMemory ? memoryFrames + 1 : 0;
    if (violations.any() || budget.done(frames)) session.stop();

    InputMix mix;
    mix.close = 0.001;
    if (screen == Screen::kMenu) {
      mix.steer = 0.06;
      mix.escape = 0.02;
    } else if (screen == Screen::kMemory) {
      // Every third game of Zinko-Memory is played on until the table is empty, without stray
      // presses that spoil the picks.
      const bool playOn = invariants.memoryGames() % 3 == 0 && memoryFrames < 15000;
      // check() has already counted the running game, so games 3, 6, 9 and so on are the ones
      // played on. The frame limit returns a game that does not finish to the ordinary mix, where
      // Escape can end it.
      mix.steer = zinko::ready == zinko::kLocked ? 0.0 : 0.5;
      mix.click = playOn ? 0.0 : 0.01;
      mix.hold = playOn ? 0.0 : mix.hold;
      mix.escape = playOn ? 0.0 : 0.002;
    } else if (screen == Screen::kSpeed) {
      mix.steer = 0.08;
      mix.escape = 0.0008;
    }
    // Offers a place that suits the screen; on an unknown screen there is none to offer.
    input.next(mix, [&]() -> std::optional<Place> {
      if (screen == Screen::kMenu) {
        // Even odds between the two zones let one run reach both games.
        const zinko_test::Point zone =
            input.chance(0.5) ? zinko_test::kMemoryZone : zinko_test::kSpeedZone;
        return Place{zone.x, zone.y};
      }
      if (screen == Screen::kMemory && zinko::ready == zinko::kTableEmpty) {
        // The table is empty: a click in the grid ends the game.
        const zinko_test::Point centre = zinko_test::cellCentre(4, 4);
        return Place{centre.x, centre.y};
      }
      // The click is drawn from the input's own engine, so it follows the seed that is printed.
      if (screen == Screen::kMemory) return zinkoMemoryClick(input.engine());
      if (screen == Screen::kSpeed) return zinkoSpeedClick();
      return std::nullopt;
    });
  });

  int runs = 0;
  for (;;) {
    ++runs;
    invariants.restart();
    const int status = session.run(zinko::Main);
    // This status marks the stop asked for in the hook; any other ending must be a normal exit
    // with 0.
    if (status == -1000) break;
    ASSERT_EQ(status, 0) << "run " << runs << " ended with status " << status;
    // Escape on the menu ended the program: start it again, with the record it saved.
    input.dropHold();
    zinko::reset();
  }
  // The hook refers to this function's locals, and the session is not one of them, so the hook is
  // taken off before they go.
  session.setFrameHook(nullptr);

  EXPECT_FALSE(violations.any()) << "seed " << seed << ": " << violations.report();
  // Fewer frames than the target are accepted only when the time ran out first.
  EXPECT_TRUE(frames >= budget.target() || budget.stoppedByTime()) << budget.describe(frames);
  std::string screens;
  for (const char* name : {"menu", "Zinko-Memory", "Zinko-Speed"}) {
    // Indexing the map adds a missing screen with 0, so one never reached fails here.
    EXPECT_GT(framesOn[name], 0) << "the screen " << name << " was never reached";
    screens +=
        std::string(screens.empty() ? "" : ", ") + name + " " + std::to_string(framesOn[name]);
  }
  EXPECT_GE(invariants.triples(), 1) << "no triple ever left the table";
  EXPECT_GE(runs, 2) << "the program was never left and started again";
  EXPECT_EQ(fs::exists(startedIn / "pnt"), recordWasThere) << "a record file outside the run";
  // Frames on an unrecognised screen are only reported, not failed.
  std::printf(
      "zinko soak, seed %u: %s in %d runs; frames on %s (%ld unknown); %d Zinko-Memory "
      "games, %d triples taken, %d tables cleared; record %d; %s\n",
      seed, budget.describe(frames).c_str(), runs, screens.c_str(), framesOn["unknown"],
      invariants.memoryGames(), invariants.triples(), invariants.tablesCleared(), zinko::record,
      input.describe().c_str());
}

}  // namespace
}  // namespace reliability
