#include "velmir/speech.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/focus.h"
#include "platform/input.h"
#include "platform/speech.h"
#include "velmir/focus.h"
#include "velmir/globals.h"
#include "velmir/rules.h"
#include "velmir/screens.h"

namespace velmir {

namespace {

using platform::SpeechKind;

constexpr int kShownCards = 8;
constexpr int kTrickCards = 4;
constexpr int kHandSlots = 110;
constexpr int kReadingKeys[] = {'T', 'S', 'H'};

std::string Num(int n) {
  return std::to_string(n);
}

bool OnePlayer() {
  return spokenGame == kOnePlayerGame;
}

// Seat p as the subject of a sentence: "You", "Computer", or "Player 1" with a friend.
std::string Seat(int p) {
  if (OnePlayer()) return p == 1 ? "You" : "Computer";
  return "Player " + Num(p);
}

// The same inside a sentence.
std::string LowerSeat(int p) {
  if (OnePlayer()) return p == 1 ? "you" : "computer";
  return "player " + Num(p);
}

// "You play", "Computer plays".
std::string SeatDoes(int p, const std::string& verb) {
  return Seat(p) + " " + verb + (OnePlayer() && p == 1 ? "" : "s");
}

std::string Scores() {
  return "Scores: " + LowerSeat(1) + " " + Num(plrs[1].u) + ", " + LowerSeat(2) + " " +
         Num(plrs[2].u) + ".";
}

bool TrickFull() {
  return cnt[1] == kTrickCards && cnt[2] == kTrickCards;
}

bool HandInReach() {
  return scr == kTwoPlayerGame || (scr == kOnePlayerGame && turn == 1);
}

// Seat p's hand without its gaps, in slot order, as the screen lays it out.
std::vector<o*> Hand(int p) {
  std::vector<o*> cards;
  for (int s = 1; s <= kHandSlots; ++s)
    if (plrs[p].crd[s]) cards.push_back(plrs[p].crd[s]);
  return cards;
}

// The hand card at the focus: its value, whether the rules refuse it, and its place.
std::string HandCardText() {
  const std::vector<o*> hand = Hand(turn);
  const int k = static_cast<int>(hand.size());
  if (k == 0) return "";
  const int shown = std::min(k, kShownCards);
  const o* card = hand[HandIndex(plrs[turn].sc, focusHandPlace, k) - 1];
  Blkd(turn);
  const std::string blocked = Playable(card) ? "" : ", blocked";
  return Num(card->wrt) + blocked + ", card " + Num(focusHandPlace) + " of " + Num(shown);
}

std::string FocusText() {
  if (!FocusBox()) return "";
  switch (scr) {
    case kStartScreen: {
      static const char* const kButtons[] = {"One player", "Two players", "Exit"};
      return kButtons[std::clamp(focusButton, 0, 2)];
    }
    case kOnePlayerGame:
    case kTwoPlayerGame:
      if (!focusOnTrick && HandInReach()) return HandCardText();
      return TrickFull() ? "End the trick" : "";
    case kGameOver:
      return "New game against the computer";
    default:
      return "";
  }
}

std::string VerdictText() {
  const int winner = plrs[1].u > plrs[2].u ? 1 : 2;
  const std::string tie = plrs[1].u == plrs[2].u ? " on a tie" : "";
  return SeatDoes(winner, "win") + tie + ".";
}

// What the cards left on the table gave as the game ended, from the scores as last said.
std::string TableText() {
  for (int p = 1; p <= 2; ++p) {
    const int taken = plrs[p].u - spokenScores[p];
    if (taken > 0) return SeatDoes(p, "take") + " " + Num(taken) + " from the table. ";
  }
  return "";
}

std::string ScreenText() {
  const std::string keys =
      "Left and Right choose a card, Enter plays, T trick, S scores, H hands, F1 help.";
  switch (scr) {
    case kStartScreen:
      return "Start. Up and Down choose, Enter plays, F1 help.";
    case kOnePlayerGame:
      return "Game against the computer. " + keys;
    case kTwoPlayerGame:
      return "Game for two players. " + keys;
    default:
      return "Game over. " + VerdictText() + " " + TableText() + Scores() +
             " Enter plays again, Escape start screen, F1 help.";
  }
}

// Seat p's side of the trick: "you 7, 3, sum 10".
std::string TrickSide(int p) {
  std::string text = LowerSeat(p);
  if (cnt[p] == 0) return text + " none";
  int sum = 0;
  for (int c = 1; c <= cnt[p]; ++c) {
    text += (c == 1 ? " " : ", ") + Num(tbl[p][c]->wrt);
    sum += tbl[p][c]->wrt;
  }
  return text + ", sum " + Num(sum);
}

// A press anywhere ends a full trick, but one on the mover's hand plays that card as well:
// the player is sent to the table first.
std::string TrickFullText() {
  if (!HandInReach()) return "Trick full, Enter ends it.";
  return std::string("Trick full, ") + (turn == 1 ? "Up" : "Down") + " then Enter ends it.";
}

std::string TurnText() {
  if (TrickFull()) return TrickFullText();
  if (OnePlayer()) return turn == 1 ? "Your turn." : "Computer's turn.";
  return "Player " + Num(turn) + "'s turn.";
}

// T, S and H only read: they change nothing in the game.
void AnswerReadingKeys() {
  const bool playing = scr == kOnePlayerGame || scr == kTwoPlayerGame;
  if (platform::keyHits('T') != 0 && playing) {
    const std::string text = cnt[1] + cnt[2] == 0
                                 ? "Trick empty."
                                 : "Trick: " + TrickSide(1) + "; " + TrickSide(2) + ".";
    platform::say(text, SpeechKind::kEvent);
  }
  if (platform::keyHits('S') != 0 && (playing || scr == kGameOver))
    platform::say(Scores() + (playing ? " " + TurnText() : ""), SpeechKind::kEvent);
  if (platform::keyHits('H') != 0 && playing) {
    platform::say("Cards: " + LowerSeat(1) + " " + Num(static_cast<int>(Hand(1).size())) + ", " +
                      LowerSeat(2) + " " + Num(static_cast<int>(Hand(2).size())) + ".",
                  SpeechKind::kEvent);
  }
}

}  // namespace

void NoteFocusMove() {
  ++focusMovesHeard;
}

void SpeakFrame() {
  if (scr == kOnePlayerGame || scr == kTwoPlayerGame) spokenGame = scr;
  if (!platform::speechOn()) {
    // Reading keys pressed meanwhile are dropped, not read out once speech comes on.
    for (const int key : kReadingKeys) platform::keyHits(key);
    // Turned on again, speech starts by naming the screen it finds.
    spokenScreen = -1;
    spokenFocusShown = false;
    focusMovesHeard = 0;
    return;
  }
  if (scr != spokenScreen) {
    spokenScreen = scr;
    platform::say(ScreenText(), SpeechKind::kEvent);
  }
  if (scr == kOnePlayerGame || scr == kTwoPlayerGame) spokenScores = {0, plrs[1].u, plrs[2].u};
  const bool shown = platform::focusShown();
  if (shown && (focusMovesHeard > 0 || !spokenFocusShown)) {
    const std::string text = FocusText();
    if (!text.empty()) platform::say(text, SpeechKind::kFocus);
  }
  spokenFocusShown = shown;
  focusMovesHeard = 0;
  AnswerReadingKeys();
}

void SayPlay(int p, int v) {
  // No screen named yet: speech is off, or the rules are being used without a running game.
  if (spokenScreen < 0 || !platform::speechOn()) return;
  std::string text = SeatDoes(p, "play") + " " + Num(v) + ".";
  if (TrickFull()) text += " " + TrickFullText();
  platform::say(text, SpeechKind::kEvent);
}

void SayTrickEnd() {
  if (spokenScreen < 0 || !platform::speechOn()) return;
  std::string text;
  if (sums[1] == sums[2]) {
    text = "Tie at " + Num(sums[1]) + ", no points.";
  } else {
    const int winner = sums[1] > sums[2] ? 1 : 2;
    text = SeatDoes(winner, "take") + " " + Num(sums[1] + sums[2]) + ", " + Num(sums[winner]) +
           " to " + Num(sums[3 - winner]) + ".";
  }
  platform::say(text + " " + Scores(), SpeechKind::kEvent);
  spokenScores = {0, plrs[1].u, plrs[2].u};
}

}  // namespace velmir
