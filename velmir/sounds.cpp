#include "velmir/sounds.h"

#include "platform/sound.h"
#include "velmir/globals.h"
#include "velmir/rules.h"

namespace velmir {

namespace {

enum Snd {
  kSndLaid,
  kSndBlocked,
  kSndScroll,
  kSndTrickTaken,
  kSndTrickEqual,
  kSndGameWon,
  kSndGameLost,
  kSndGameEnded,
  kSndButton,
  kSndFocus,
  kSndBack,
  kSndCount
};

// Files under sounds/ beside the program, in the order of Snd.
constexpr const char* kSoundFiles[kSndCount] = {
    "sounds/laid.wav",        "sounds/blocked.wav",     "sounds/scroll.wav",
    "sounds/trick_taken.wav", "sounds/trick_equal.wav", "sounds/game_won.wav",
    "sounds/game_lost.wav",   "sounds/game_ended.wav",  "sounds/button.wav",
    "sounds/focus.wav",       "sounds/back.wav"};

// Seat 2 sits at the top: its sounds are higher, seat 1's at their own pitch.
constexpr double kSeatPitch[3] = {1.0, 1.0, 1.26};
// The start screen's buttons from the top: each a whole tone lower than the one above.
constexpr double kButtonPitch[3] = {1.12, 1.0, 0.89};
constexpr int kMiddle = sw / 2;

void Play(Snd s, int x, double pitch = 1.0) {
  // A sound that does not load stays silent; it is asked for again next time.
  platform::playSound(platform::loadSound(kSoundFiles[s]), x, pitch);
}

bool OnGame(int s) {
  return s == kOnePlayerGame || s == kTwoPlayerGame;
}

// Where the focus is now, to tell a move from a key that moved nothing.
SoundFocus FocusNow() {
  return {scr, turn, focusButton, focusHandPlace, focusOnTrick};
}

void ScreenChanged() {
  if (heardScreen == kStartScreen && OnGame(scr)) {
    Play(kSndButton, static_cast<int>(objs[scr == kOnePlayerGame ? kOnePlayer : kTwoPlayer]->px));
  } else if (scr == kStartScreen && heardScreen >= 0) {
    Play(kSndBack, kMiddle);  // Escape or a close request during a game
  } else if (scr == kGameOver) {
    // Taken after the first game-over frame has scored the table, as the verdict shown.
    if (heardGame == kTwoPlayerGame)
      Play(kSndGameEnded, kMiddle);
    else
      Play(plrs[1].u > plrs[2].u ? kSndGameWon : kSndGameLost, kMiddle);
  }
}

void TrickChanged() {
  const bool wasFull = heardCnt[1] == kTrickCards && heardCnt[2] == kTrickCards;
  if (!wasFull || TrickFull() || !OnGame(scr) || scr != heardScreen) return;
  // A press has just ended the full trick: towards the seat that took it, if one did.
  if (heardSums[1] == heardSums[2]) {
    Play(kSndTrickEqual, kMiddle);
  } else {
    const int winner = heardSums[1] > heardSums[2] ? 1 : 2;
    Play(kSndTrickTaken, kMiddle, kSeatPitch[winner]);
  }
}

void ScrollChanged() {
  if (!OnGame(scr) || scr != heardScreen || turn != heardTurn) return;
  const int moved = plrs[turn].sc - heardScroll;
  // From the arrow at that side of the hand; one a card, however many scrolled.
  if (moved != 0) Play(kSndScroll, moved < 0 ? 40 : sw - 40, kSeatPitch[turn]);
}

}  // namespace

void SoundLaid(int p, int n) {
  Play(kSndLaid, static_cast<int>(TableCardPlace(p, n).px), kSeatPitch[p]);
}

void SoundRefused(const o& card) {
  Play(kSndBlocked, static_cast<int>(card.px));
}

void SoundFocusMove() {
  const SoundFocus now = FocusNow();
  if (now == heardFocus) return;
  heardFocus = now;
  if (scr == kStartScreen) {
    Play(kSndFocus, kMiddle, kButtonPitch[focusButton]);
  } else if (OnGame(scr) && !focusOnTrick) {
    Play(kSndFocus, static_cast<int>(HandCardPlace(turn, focusHandPlace).px), kSeatPitch[turn]);
  } else {
    Play(kSndFocus, kMiddle);
  }
}

void SoundFrame() {
  if (scr != heardScreen) ScreenChanged();
  TrickChanged();
  ScrollChanged();
  if (OnGame(scr)) heardGame = scr;
  heardScreen = scr;
  heardTurn = turn;
  heardScroll = plrs[turn].sc;
  heardCnt = cnt;
  heardSums = sums;
  heardFocus = FocusNow();
}

}  // namespace velmir
