#pragma once
// Driving the games headless. Moves that keep a run going somewhere: where a click plays a card
// the rules allow, picks a matching triple or completes the pair; the scripted tours and the
// random soak both use them, so that whole games get played instead of idling on refused
// clicks. Tours are scripted walks through every screen of each game, for runs that must show
// the program takes clicks everywhere and ends normally (with damaged pictures, under
// memcheck); each is a frame hook that reads the game's state after a frame and pushes the
// input for the next one.
#include <optional>
#include <random>
#include <set>
#include <string>

#include "platform/testing/session.h"
#include "tests/support/point.h"

namespace reliability {

// A place to click.
using Place = support::Point;

// velmir, read from the game's state after a frame: the place of a shown hand card of the seat
// to move that it may play now (chosen with `random` among them), none when no shown card can.
std::optional<Place> velmirPlayablePlace(std::mt19937& random);
// velmir: the arrow that scrolls the mover's hand (left or right, by the coin).
Place velmirArrowPlace(bool right);

// zinko's Zinko-Memory: the cell to click next towards a matching triple, or the fourth click
// that judges three open cards; none while no card can be picked.
std::optional<Place> zinkoMemoryClick(std::mt19937& random);
// zinko's Zinko-Speed: the bottom card that completes the pair, or, once chosen, anywhere.
Place zinkoSpeedClick();

// velmir: start screen, a two-player game played to its end, the game-over screen, a press
// that starts a one-player game, a few moves and a scroll there, Escape to the start screen,
// Escape to leave.
class VelmirTour {
 public:
  // With `leaveAfter` above 0 the two-player game is left with Escape once that many cards are
  // played, instead of being played out: a shorter run that skips the game-over screen.
  explicit VelmirTour(platform::testing::HeadlessSession& session, int leaveAfter = 0)
      : session_(session), leaveAfter_(leaveAfter) {}
  void onFrame(int frame);
  // Names of the screens shown ("start", "2Pl", "1Pl", "game over").
  const std::set<std::string>& screensSeen() const { return seen_; }
  int cardsPlayed() const { return played_; }
  bool leaving() const { return step_ == Step::kLeave; }

 private:
  enum class Step { kStart, kTwoPlayers, kStartAgain, kOnePlayer, kBackAtStart, kLeave };
  void play();

  platform::testing::HeadlessSession& session_;
  int leaveAfter_;
  Step step_ = Step::kStart;
  std::mt19937 random_{7};
  std::set<std::string> seen_;
  int handCards_ = -1;
  int played_ = 0;
  int playedHere_ = 0;
  int holdFrames_ = 0;
};

// zinko: menu, Zinko-Memory until a matching triple has left the table, Escape, Zinko-Speed for
// two rounds, Escape, Escape on the menu.
class ZinkoTour {
 public:
  explicit ZinkoTour(platform::testing::HeadlessSession& session) : session_(session) {}
  void onFrame(int frame);
  // Names of the screens shown ("menu", "Zinko-Memory", "Zinko-Speed").
  const std::set<std::string>& screensSeen() const { return seen_; }
  int triplesTaken() const { return triples_; }
  int roundsPlayed() const { return rounds_; }
  bool leaving() const { return step_ == Step::kLeave; }

 private:
  enum class Step { kMenu, kMemory, kMenuAgain, kSpeed, kLastMenu, kLeave };

  platform::testing::HeadlessSession& session_;
  Step step_ = Step::kMenu;
  std::mt19937 random_{7};
  std::set<std::string> seen_;
  int triples_ = 0;
  int rounds_ = 0;
};

}  // namespace reliability
