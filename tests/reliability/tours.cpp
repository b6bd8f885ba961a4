/*
 * Chooses clicks that move a velmir or zinko game forward, and walks each game through its screens
 * with them. The free functions read the games' global state and return a place to click, or
 * nothing when no click would help. The two tours are state machines called once a frame: each
 * step waits for its screen, pushes input and moves on. Since input pushed now shows its effect
 * only in later frames, progress is measured from the game's state and not from the clicks sent.
 */
#include "tests/reliability/tours.h"

#include <vector>

#include "platform/input.h"
#include "tests/velmir/headless.h"
#include "tests/zinko/zinko_session.h"
#include "velmir/globals.h"
#include "zinko/card.h"
#include "zinko/game.h"
#include "zinko/globals.h"

namespace reliability {

namespace {

// The list must not be empty: the upper bound is inclusive, and size() - 1 would wrap round to a
// huge index. Callers test for that first.
template <typename T>
const T& pickOne(const std::vector<T>& among, std::mt19937& random) {
  std::uniform_int_distribution<std::size_t> index(0, among.size() - 1);
  return among[index(random)];
}

// Face values the seat may not play: its own latest table card and the opponent's two latest.
bool blockedFor(int seat, int value) {
  using namespace velmir;
  // Seats are 1 and 2, so 3 - seat gives the other one.
  const int other = 3 - seat;
  if (cnt[seat] > 0 && tbl[seat][cnt[seat]] && tbl[seat][cnt[seat]]->wrt == value) return true;
  // Table cards sit at indexes 1 to cnt, the latest at cnt. With cnt 3 this looks at 3 and 2; with
  // cnt 1 it looks at 1 alone and stops before index 0.
  for (int back = 0; back < 2 && cnt[other] - back > 0; ++back) {
    const o* card = tbl[other][cnt[other] - back];
    if (card && card->wrt == value) return true;
  }
  return false;
}

bool closedOnGrid(int card) {
  return card >= 0 && zinko::deck[card].gS() == zinko::kStateClosed;
}

std::string velmirScreenName(int screen) {
  switch (screen) {
    case velmir::kStartScreen:
      return "start";
    case velmir::kOnePlayerGame:
      return "1Pl";
    case velmir::kTwoPlayerGame:
      return "2Pl";
    case velmir::kGameOver:
      return "game over";
  }
  return "screen " + std::to_string(screen);
}

// Played cards leave null slots or shorter hands, so only non-null entries count.
// VelmirTour::play() compares this total between frames to notice a played card.
int cardsInHands() {
  int count = 0;
  for (int seat = 1; seat <= 2; ++seat) {
    for (const velmir::o* card : velmir::plrs[seat].crd) count += card != nullptr;
  }
  return count;
}

// Any hand card of the mover on show, playable or not: pressing one when nothing at all can be
// played ends the game.
std::optional<Place> anyShownCard() {
  using namespace velmir;
  if (turn != 1 && turn != 2) return std::nullopt;
  for (const o* card : plrs[turn].crd) {
    if (card && card->a > 0) return Place{static_cast<int>(card->px), static_cast<int>(card->py)};
  }
  return std::nullopt;
}

int cardsGone() {
  int gone = 0;
  for (const zinko::Knt& card : zinko::deck) gone += card.rt == zinko::kEdgeOn;
  return gone;
}

}  // namespace

std::optional<Place> velmirPlayablePlace(std::mt19937& random) {
  using namespace velmir;
  // Any other turn value has no hand to look up, so it must be ruled out before indexing plrs.
  if (turn != 1 && turn != 2) return std::nullopt;
  std::vector<Place> places;
  for (o* card : plrs[turn].crd) {
    if (card && card->a > 0 && !blockedFor(turn, card->wrt)) {
      places.push_back({static_cast<int>(card->px), static_cast<int>(card->py)});
    }
  }
  if (places.empty()) return std::nullopt;
  return pickOne(places, random);
}

Place velmirArrowPlace(bool right) {
  const velmir::o* arrow = velmir::objs[right ? velmir::kRight : velmir::kLeft];
  return {static_cast<int>(arrow->px), static_cast<int>(arrow->py)};
}

std::optional<Place> zinkoMemoryClick(std::mt19937& random) {
  using zinko::pick1, zinko::pick2, zinko::pick3;
  auto cell = [](int card) {
    const zinko_test::Point at = zinko_test::cellOfCard(card);
    return Place{at.x, at.y};
  };
  // Three cards are open, so no new one is chosen: a click on the first picked cell serves as the
  // fourth click.
  if (pick3 != -1) return cell(pick1);
  std::vector<int> closed;
  for (int card = 0; card < zinko::kDeckSize; ++card) {
    if (closedOnGrid(card)) closed.push_back(card);
  }
  // Cards 3g, 3g+1 and 3g+2 differ only in one attribute: the deck splits into 27 such triples,
  // and taking only those clears the whole table. Once stray picks have broken them up, any
  // triple still face down will do.
  auto restOfGroupClosed = [](int card) {
    // Integer division finds the start of the triple: card 7 gives 6, so cards 6 and 8 are tested.
    // The card itself is skipped because it may already be open as the first pick.
    const int first = card / 3 * 3;
    for (int mate = first; mate < first + 3; ++mate) {
      if (mate != card && !closedOnGrid(mate)) return false;
    }
    return true;
  };
  if (pick1 == -1) {
    std::vector<int> groups, starts;
    for (int a : closed) {
      if (restOfGroupClosed(a)) groups.push_back(a);
      for (int b : closed) {
        // A card is a possible start if some closed partner has a completing card that is closed
        // too and differs from both. The break keeps each start in the list once, so the later
        // draw stays even.
        const int c = zinko_test::completerOf(a, b);
        if (b != a && c != a && c != b && closedOnGrid(c)) {
          starts.push_back(a);
          break;
        }
      }
    }
    // Whole groups come before mixed triples, because a mixed triple breaks up the groups its
    // cards belong to.
    if (!groups.empty()) return cell(pickOne(groups, random));
    if (starts.empty()) return closed.empty() ? std::nullopt : std::optional(cell(closed[0]));
    return cell(pickOne(starts, random));
  }
  if (pick2 == -1) {
    // Takes the next card of the same group, wrapping at its end: pick 7 leads to 6 + 2 = 8, and
    // pick 8 leads to 6 + 0 = 6.
    if (restOfGroupClosed(pick1)) return cell(pick1 / 3 * 3 + (pick1 % 3 + 1) % 3);
    std::vector<int> seconds;
    for (int b : closed) {
      const int c = zinko_test::completerOf(pick1, b);
      if (c != b && c != pick1 && closedOnGrid(c)) seconds.push_back(b);
    }
    if (seconds.empty()) return closed.empty() ? std::nullopt : std::optional(cell(closed[0]));
    return cell(pickOne(seconds, random));
  }
  // Two cards fix the third. If that one is no longer closed, any closed card is clicked so that
  // the pick still gets finished and judged.
  const int third = zinko_test::completerOf(pick1, pick2);
  if (closedOnGrid(third)) return cell(third);
  return closed.empty() ? std::nullopt : std::optional(cell(closed[0]));
}

Place zinkoSpeedClick() {
  if (zinko::chosen == 1) return {5, 390};
  const zinko_test::Point at = zinko_test::offerCentre(zinko_test::completingPosition());
  return {at.x, at.y};
}

void VelmirTour::play() {
  // Cards played are read from the drop in hand size: 30 then 29 adds one. The first call, with
  // handCards_ at -1, and a new deal, which raises the total, only set a new baseline.
  const int inHands = cardsInHands();
  if (handCards_ >= 0 && inHands < handCards_) {
    played_ += handCards_ - inHands;
    playedHere_ += handCards_ - inHands;
  }
  handCards_ = inHands;
  // While the button is held nothing else is pushed. A hold of 4 is released on the fourth call
  // after the press.
  if (holdFrames_ > 0) {
    if (--holdFrames_ == 0) session_.releaseMouse();
    return;
  }
  if (auto place = velmirPlayablePlace(random_)) {
    session_.clickMouse(place->x, place->y);
    return;
  }
  // Nothing playable on show: scroll the hand a few steps, then try a card anyway.
  if (random_() % 2 == 0) {
    const Place arrow = velmirArrowPlace(true);
    session_.moveMouse(arrow.x, arrow.y);
    session_.pressMouse();
    holdFrames_ = 4;
  } else if (auto any = anyShownCard()) {
    session_.clickMouse(any->x, any->y);
  }
}

// Every step checks scr before acting, so frames in which the screen has not changed yet pass
// without input. playedHere_ restarts with the one-player game, while played_ runs on through both
// games.
void VelmirTour::onFrame(int) {
  using namespace velmir;
  seen_.insert(velmirScreenName(scr));
  switch (step_) {
    case Step::kStart:
      if (scr == kStartScreen) {
        session_.clickMouse(test::kTwoPlayerButton.x, test::kTwoPlayerButton.y);
        step_ = Step::kTwoPlayers;
      }
      break;
    case Step::kTwoPlayers:
      if (scr == kGameOver) {
        // A press anywhere on the game-over screen starts a one-player game.
        session_.clickMouse(700, 300);
        step_ = Step::kOnePlayer;
        playedHere_ = 0;
      } else if (scr == kTwoPlayerGame && leaveAfter_ > 0 && playedHere_ >= leaveAfter_) {
        session_.tapKey(platform::kKeyEscape);
        step_ = Step::kStartAgain;
      } else if (scr == kTwoPlayerGame) {
        play();
      }
      break;
    case Step::kStartAgain:
      // The short tour comes back to the start screen here and starts the one-player game.
      if (scr == kStartScreen) {
        session_.clickMouse(test::kOnePlayerButton.x, test::kOnePlayerButton.y);
        step_ = Step::kOnePlayer;
        playedHere_ = 0;
      }
      break;
    case Step::kOnePlayer:
      // Waiting for holdFrames_ to reach 0 keeps Escape from arriving while the mouse button is
      // down, since only play() releases it.
      if (scr == kOnePlayerGame && playedHere_ >= 6 && holdFrames_ == 0) {
        session_.tapKey(platform::kKeyEscape);
        step_ = Step::kBackAtStart;
      } else if (scr == kOnePlayerGame && playedHere_ == 2 && holdFrames_ == 0) {
        // One long hold on the arrow scrolls the hand a step a frame.
        const Place arrow = velmirArrowPlace(false);
        session_.moveMouse(arrow.x, arrow.y);
        session_.pressMouse();
        holdFrames_ = 8;
        // Moves the count from 2 to 3 so this branch does not fire again. The scroll thus counts
        // as one of the six moves needed before leaving, but not in played_.
        ++playedHere_;
      } else if (scr == kOnePlayerGame) {
        play();
      }
      break;
    case Step::kBackAtStart:
      if (scr == kStartScreen) {
        session_.tapKey(platform::kKeyEscape);
        step_ = Step::kLeave;
      }
      break;
    case Step::kLeave:
      break;
  }
}

void ZinkoTour::onFrame(int) {
  using zinko_test::Screen;
  // The screen is recognised from the grabbed picture, whereas picks, rounds and cards gone come
  // from the game's globals.
  const Screen screen = zinko_test::screenOf(session_.grabFrame());
  seen_.insert(zinko_test::screenName(screen));
  auto click = [this](Place at) { session_.clickMouse(at.x, at.y); };
  switch (step_) {
    case Step::kMenu:
      if (screen == Screen::kMenu) {
        click({zinko_test::kMemoryZone.x, zinko_test::kMemoryZone.y});
        step_ = Step::kMemory;
      }
      break;
    case Step::kMemory:
      if (screen != Screen::kMemory) break;
      // Whole triples only: two cards gone still give 0, three give 1 and end this step.
      triples_ = cardsGone() / 3;
      if (triples_ >= 1) {
        session_.tapKey(platform::kKeyEscape);
        step_ = Step::kMenuAgain;
      } else if (zinko::ready == zinko::kAccepting) {
        if (auto at = zinkoMemoryClick(random_)) click(*at);
      }
      break;
    case Step::kMenuAgain:
      if (screen == Screen::kMenu) {
        click({zinko_test::kSpeedZone.x, zinko_test::kSpeedZone.y});
        step_ = Step::kSpeed;
      }
      break;
    case Step::kSpeed:
      if (screen != Screen::kSpeed) break;
      // Copied each frame on this screen, so roundsPlayed() keeps the last value after the tour
      // has left.
      rounds_ = zinko::roundNo;
      if (rounds_ >= 2) {
        session_.tapKey(platform::kKeyEscape);
        step_ = Step::kLastMenu;
      } else {
        click(zinkoSpeedClick());
      }
      break;
    case Step::kLastMenu:
      if (screen == Screen::kMenu) {
        session_.tapKey(platform::kKeyEscape);
        step_ = Step::kLeave;
      }
      break;
    case Step::kLeave:
      break;
  }
}

}  // namespace reliability
