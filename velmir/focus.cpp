#include "velmir/focus.h"

#include <algorithm>
#include <cmath>

#include "platform/focus.h"
#include "velmir/globals.h"
#include "velmir/rules.h"
#include "velmir/sounds.h"
#include "velmir/speech.h"

namespace velmir {

namespace {

constexpr platform::Rgb kRingLight{225, 225, 255};
constexpr platform::Rgb kRingDark{0, 0, 100};

// The start screen's buttons, top to bottom.
constexpr int kStartButtons[] = {kOnePlayer, kTwoPlayer, kExit};
constexpr int kStartButtonCount = 3;

// Over the table: a press there ends a full trick.
constexpr Box kTrickBox{210, 185, 380, 230};
// Around the verdict: a press starts the next game.
constexpr Box kVerdictBox{290, 150, 240, 210};

// A card's picture at the table's scale, and how far a hovered card rises.
constexpr int kCardHalfWidth = 47, kCardHalfHeight = 62, kRise = 21;

int ShownCards() {
  const int held = static_cast<int>(
      std::count_if(plrs[turn].crd.begin(), plrs[turn].crd.end(), [](o* c) { return c; }));
  return std::min(held, kShownCards);
}

// Towards the table from the mover's hand: up from seat 1's, down from seat 2's.
platform::FocusMove TowardsTable() {
  return turn == 1 ? platform::FocusMove::kUp : platform::FocusMove::kDown;
}

Box HandBox(int n) {
  const Place place = HandCardPlace(turn, n);
  const int x = static_cast<int>(place.px), y = static_cast<int>(place.py);
  return {x - kCardHalfWidth, y - kCardHalfHeight - kRise, 2 * kCardHalfWidth,
          2 * kCardHalfHeight + kRise};
}

Box ButtonBox(int index) {
  const o& button = *objs[kStartButtons[index]];
  const HalfSize half = HitHalfSize(button);
  const int hw = static_cast<int>(std::ceil(half.hw)) + 4, hh = static_cast<int>(half.hh) + 4;
  return {static_cast<int>(button.px) - hw, static_cast<int>(button.py) - hh, 2 * hw, 2 * hh};
}

void StepOnGame(platform::FocusMove move) {
  using platform::FocusMove;
  if (focusOnTrick) {
    if (move == TowardsTable()) return;
    if ((move == FocusMove::kUp || move == FocusMove::kDown) && HandInReach()) focusOnTrick = false;
    return;
  }
  if (!HandInReach()) return;
  const int shown = ShownCards();
  if (move == FocusMove::kLeft) {
    // Past the left end the hand scrolls, as holding "<-" does.
    if (focusHandPlace > 1) {
      --focusHandPlace;
    } else {
      plrs[turn].sc -= 1;
    }
  } else if (move == FocusMove::kRight) {
    if (focusHandPlace < shown) {
      ++focusHandPlace;
    } else {
      plrs[turn].sc += 1;
    }
  } else if (move == TowardsTable() && TrickFull()) {
    focusOnTrick = true;
  }
}

void Step(platform::FocusMove move) {
  using platform::FocusMove;
  if (scr == kStartScreen) {
    if (move == FocusMove::kUp) focusButton = std::max(0, focusButton - 1);
    if (move == FocusMove::kDown) focusButton = std::min(kStartButtonCount - 1, focusButton + 1);
  } else if (scr == kOnePlayerGame || scr == kTwoPlayerGame) {
    StepOnGame(move);
  }
}

// Keeps the focus on a place that is there now: the trick's press goes with the trick, and a
// shrinking hand pulls the focus left.
void Settle() {
  if (focusOnTrick && !TrickFull()) focusOnTrick = false;
  focusHandPlace = std::clamp(focusHandPlace, 1, std::max(1, ShownCards()));
}

}  // namespace

std::optional<Box> FocusBox() {
  switch (scr) {
    case kStartScreen:
      return ButtonBox(focusButton);
    case kOnePlayerGame:
    case kTwoPlayerGame:
      if (!focusOnTrick && HandInReach() && ShownCards() > 0) return HandBox(focusHandPlace);
      if (TrickFull()) return kTrickBox;
      return std::nullopt;
    case kGameOver:
      return kVerdictBox;
    default:
      return std::nullopt;
  }
}

void FollowScreen() {
  if (focusScreen == scr) return;
  focusScreen = scr;
  focusButton = 0;
  focusHandPlace = 1;
  focusOnTrick = false;
  // The game-over screen has one place, so a focus in use stays shown: the next Enter starts
  // the new game at once instead of only showing where the focus is.
  if (scr != kGameOver) platform::hideFocus();
}

void MoveFocus() {
  FollowScreen();
  for (platform::FocusMove move : platform::takeFocusMoves()) {
    Step(move);
    Settle();
    NoteFocusMove(move);
    SoundFocusMove();
  }
  Settle();
  if (const std::optional<Box> box = FocusBox())
    platform::setFocusPoint(box->x + box->w / 2, box->y + box->h / 2);
}

void DrawFocus() {
  if (focusScreen != scr || !platform::focusShown()) return;
  if (const std::optional<Box> box = FocusBox())
    platform::drawFocusRing(box->x, box->y, box->w, box->h, kRingLight, kRingDark);
}

}  // namespace velmir
