#include "zinko/sounds.h"

#include <cmath>

#include "platform/sound.h"
#include "zinko/layout.h"

namespace zinko {

namespace {

enum class Snd {
  kTurnedUp,
  kTurnedBack,
  kTaken,
  kMatch,
  kNoMatch,
  kRight,
  kWrong,
  kNewRound,
  kRecord,
  kModeStart,
  kFocus,
  kBack,
};

const char* fileOf(Snd s) {
  switch (s) {
    case Snd::kTurnedUp:
      return "sounds/turned_up.wav";
    case Snd::kTurnedBack:
      return "sounds/turned_back.wav";
    case Snd::kTaken:
      return "sounds/taken.wav";
    case Snd::kMatch:
      return "sounds/match.wav";
    case Snd::kNoMatch:
      return "sounds/no_match.wav";
    case Snd::kRight:
      return "sounds/right.wav";
    case Snd::kWrong:
      return "sounds/wrong.wav";
    case Snd::kNewRound:
      return "sounds/new_round.wav";
    case Snd::kRecord:
      return "sounds/record.wav";
    case Snd::kModeStart:
      return "sounds/mode_start.wav";
    case Snd::kFocus:
      return "sounds/focus.wav";
    case Snd::kBack:
    default:
      return "sounds/back.wav";
  }
}

constexpr int kMiddle = kWindowWidth / 2;

void play(Snd s, int x, double pitch = 1.0) {
  // A sound that does not load stays silent; it is asked for again next time.
  platform::playSound(platform::loadSound(fileOf(s)), x, pitch);
}

// The centre of grid column `column` across the window.
int columnX(int column) {
  return cellCentre(column, 0).x;
}

// The grid column card n lies in; the middle column when it lies in none.
int columnOf(int n) {
  for (int column = 0; column < kGridSide; ++column)
    for (int row = 0; row < kGridSide; ++row)
      if (grid[column][row] == n + 1) return column;
  return kGridSide / 2;
}

// The top row two semitones a row above the middle one, the bottom row as far below.
double rowPitch(int row) {
  return std::pow(2.0, (kGridSide / 2 - row) * 2 / 12.0);
}

}  // namespace

void soundTurnedUp(int n) {
  play(Snd::kTurnedUp, columnX(columnOf(n)));
}

void soundJudged(bool match, int a, int b, int c) {
  // The judgement from the grid's middle, then each card from its own column.
  play(match ? Snd::kMatch : Snd::kNoMatch, columnX(kGridSide / 2));
  for (int n : {a, b, c}) play(match ? Snd::kTaken : Snd::kTurnedBack, columnX(columnOf(n)));
}

void soundPicked(int i, bool right) {
  play(right ? Snd::kRight : Snd::kWrong, offerCentre(i).x);
}

void soundRoundDealt() {
  if (roundNo > 0) play(Snd::kNewRound, kMiddle);
  heardFocusPlace = -1;  // each round's focus starts afresh
}

void soundRecord() {
  play(Snd::kRecord, kMiddle);
}

void soundScreenEntered(Screen from, Screen to) {
  if (to != Screen::kMenu) {
    play(Snd::kModeStart, kMiddle);
  } else if (from != Screen::kMenu && escapeHit != 0) {
    play(Snd::kBack, kMiddle);
  }
  heardFocusPlace = -1;
}

void soundFocusMoved(int x) {
  int place = 0;
  double pitch = 1.0;
  switch (screenShown) {
    case Screen::kMenu:
      place = focusBand;
      pitch = focusBand == 0 ? 1.12 : 0.89;  // the upper band higher
      break;
    case Screen::kSpeed:
      place = chosen == 0 ? focusOffer : kOfferSize;
      break;
    case Screen::kMemory:
      place = focusColumn * kGridSide + focusRow;
      pitch = rowPitch(focusRow);
      break;
  }
  // A key that moved nothing (at the end of the offer, the band already chosen) is not heard.
  if (place == heardFocusPlace) return;
  heardFocusPlace = place;
  play(Snd::kFocus, x, pitch);
}

}  // namespace zinko
