#include "velmir/speech.h"

#include <algorithm>
#include <array>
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

constexpr int kHandSlots = 110;
constexpr int kFaceValues = 11;
constexpr int kReadingKeys[] = {'T', 'S', 'H'};

std::string Num(int n) {
  return std::to_string(n);
}

bool OnePlayer() {
  return spokenGame == kOnePlayerGame;
}

bool Playing() {
  return scr == kOnePlayerGame || scr == kTwoPlayerGame;
}

bool Computer(int p) {
  return OnePlayer() && p == 2;
}

// Seat p as the subject of a play: "You", "Computer", or "Player 1" with a friend.
std::string Seat(int p) {
  if (OnePlayer()) return p == 1 ? "You" : "Computer";
  return "Player " + Num(p);
}

// Seat p as the subject of a sentence that tells how things stand.
std::string Subject(int p) {
  return Computer(p) ? "The computer" : Seat(p);
}

// The same inside a sentence.
std::string LowerSeat(int p) {
  if (OnePlayer()) return p == 1 ? "you" : "the computer";
  return "player " + Num(p);
}

// "Your", "The computer's", "Player 2's".
std::string Possessive(int p) {
  if (OnePlayer() && p == 1) return "Your";
  return Subject(p) + "'s";
}

// "You play", "Computer plays".
std::string SeatDoes(int p, const std::string& verb) {
  return Seat(p) + " " + verb + (OnePlayer() && p == 1 ? "" : "s");
}

std::string Has(int p) {
  return OnePlayer() && p == 1 ? " have " : " has ";
}

std::string Points(int n) {
  return Num(n) + (n == 1 ? " point" : " points");
}

// A word stands between each seat and its number: "player 1 has 0 points", never "player 1 0".
std::string Scores() {
  return "Scores: " + LowerSeat(1) + Has(1) + Points(plrs[1].u) + ", " + LowerSeat(2) + Has(2) +
         Points(plrs[2].u) + ".";
}

// Seat p's hand without its gaps, in slot order, as the screen lays it out.
std::vector<o*> Hand(int p) {
  std::vector<o*> cards;
  for (int s = 1; s <= kHandSlots; ++s)
    if (plrs[p].crd[s]) cards.push_back(plrs[p].crd[s]);
  return cards;
}

// The hand card at the focus: its value, whether the rules refuse it, its place, and the hand's
// end where Left or Right just reached it. With two players the seat comes first.
std::string HandCardText() {
  const std::vector<o*> hand = Hand(turn);
  const int k = static_cast<int>(hand.size());
  if (k == 0) return "";
  const int shown = std::min(k, kShownCards);
  const int index = HandIndex(plrs[turn].sc, focusHandPlace, k);
  const o* card = hand[index - 1];
  Blkd(turn);
  const std::string blocked = Playable(card) ? "" : ", blocked";
  std::string end;
  if (focusAlongHand && k > 1 && index == 1) end = ", first card";
  if (focusAlongHand && k > 1 && index == k) end = ", last card";
  const std::string seat = scr == kTwoPlayerGame ? "Player " + Num(turn) + ": " : "";
  return seat + Num(card->wrt) + blocked + ", card " + Num(focusHandPlace) + " of " + Num(shown) +
         end;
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

// The screen shows "PL2 Win" on a tie, so seat 2 is said to win it.
std::string VerdictText() {
  const int winner = plrs[1].u > plrs[2].u ? 1 : 2;
  const std::string tie = plrs[1].u == plrs[2].u ? " on a tie" : "";
  return SeatDoes(winner, "win") + tie + ".";
}

// Why the game ended: an empty hand, or the seat to move holding no card it may play.
std::string EndText() {
  for (int p = 1; p <= 2; ++p)
    if (Hand(p).empty()) return Possessive(p) + " hand is empty. ";
  if (stuckSeat != 0) return Subject(stuckSeat) + Has(stuckSeat) + "no playable card. ";
  return "";
}

// What the cards left on the table gave as the game ended, from the scores as last said.
std::string TableText() {
  for (int p = 1; p <= 2; ++p) {
    const int taken = plrs[p].u - spokenScores[p];
    if (taken > 0) return SeatDoes(p, "take") + " " + Num(taken) + " from the table. ";
  }
  return "";
}

// The screen's name, and what it shows that a listener needs at once.
std::string ScreenName() {
  switch (scr) {
    case kStartScreen:
      return "Start.";
    case kOnePlayerGame:
      return "Game against the computer.";
    case kTwoPlayerGame:
      return "Game for two players.";
    default:
      return "Game over. " + EndText() + VerdictText() + " " + TableText() + Scores();
  }
}

std::string ScreenKeys() {
  switch (scr) {
    case kStartScreen:
      return "Up and Down choose, Enter plays, F1 help.";
    case kOnePlayerGame:
    case kTwoPlayerGame:
      return "Left and Right choose a card, Enter plays, T trick, S scores, H hands, F1 help.";
    default:
      return "Enter plays again, Escape start screen, F1 help.";
  }
}

// A screen's keys are said the first time it shows in a run; later its name alone, F1 for more.
std::string ScreenText() {
  const int s = std::clamp(scr, 0, static_cast<int>(screenSaidInFull.size()) - 1);
  const bool full = !screenSaidInFull[s];
  screenSaidInFull[s] = true;
  return full ? ScreenName() + " " + ScreenKeys() : ScreenName();
}

// Seat p's side of the trick: "you have 7, 3, sum 10".
std::string TrickSide(int p) {
  std::string text = LowerSeat(p) + Has(p);
  if (cnt[p] == 0) return text + "none";
  int sum = 0;
  for (int c = 1; c <= cnt[p]; ++c) {
    text += (c == 1 ? "" : ", ") + Num(tbl[p][c]->wrt);
    sum += tbl[p][c]->wrt;
  }
  return text + ", sum " + Num(sum);
}

// A press ends a full trick wherever the focus is, and only ends it: the hand under the focus
// is no longer the mover's once the trick is over.
std::string TrickFullText() {
  return "Trick full, Enter ends it.";
}

std::string TurnText() {
  if (TrickFull()) return TrickFullText();
  if (OnePlayer()) return turn == 1 ? "Your turn." : "Computer's turn.";
  return "Player " + Num(turn) + "'s turn.";
}

// Seat p's whole hand, counted by value: "Your hand, 3 cards: 2 of value 0, 1 of value 7."
std::string HandValues(int p) {
  const std::vector<o*> hand = Hand(p);
  if (hand.empty()) return Possessive(p) + " hand is empty.";
  std::array<int, kFaceValues> count{};
  for (const o* card : hand) ++count[std::clamp(card->wrt, 0, kFaceValues - 1)];
  const int k = static_cast<int>(hand.size());
  std::string text = Possessive(p) + " hand, " + Num(k) + (k == 1 ? " card:" : " cards:");
  bool first = true;
  for (int v = 0; v < kFaceValues; ++v) {
    if (count[v] == 0) continue;
    text += (first ? " " : ", ") + Num(count[v]) + " of value " + Num(v);
    first = false;
  }
  return text + ".";
}

// The computer's cards that show above the table, left to right.
std::string ShownValues(int p) {
  const std::vector<o*> hand = Hand(p);
  const int k = static_cast<int>(hand.size());
  if (k == 0) return "";
  std::string text = Subject(p) + " shows";
  for (int m = 1; m <= std::min(k, kShownCards); ++m)
    text += (m == 1 ? " " : ", ") + Num(hand[HandIndex(plrs[p].sc, m, k) - 1]->wrt);
  return text + ".";
}

// H: what a seeing player reads off the hands. Against the computer, the player's own hand and
// the computer's shown cards; with two players the mover's hand and the other's size, or both
// hands once the game is over.
std::string HandsText() {
  if (OnePlayer()) {
    const std::string shown = ShownValues(2);
    return HandValues(1) + (shown.empty() ? " " + HandValues(2) : " " + shown);
  }
  if (!Playing()) return HandValues(1) + " " + HandValues(2);
  const int other = 3 - turn;
  const int k = static_cast<int>(Hand(other).size());
  return HandValues(turn) + " " + Subject(other) + " holds " + Num(k) +
         (k == 1 ? " card." : " cards.");
}

// T, S and H only read: they change nothing in the game.
void AnswerReadingKeys() {
  const bool playing = Playing();
  const bool over = scr == kGameOver;
  if (platform::keyHits('T') != 0 && (playing || over)) {
    const std::string text = cnt[1] + cnt[2] == 0
                                 ? "Trick empty."
                                 : "Trick: " + TrickSide(1) + "; " + TrickSide(2) + ".";
    platform::say(text, SpeechKind::kEvent);
  }
  if (platform::keyHits('S') != 0 && (playing || over))
    platform::say(Scores() + " " + (playing ? TurnText() : VerdictText()), SpeechKind::kEvent);
  if (platform::keyHits('H') != 0 && (playing || over))
    platform::say(HandsText(), SpeechKind::kEvent);
}

void ForgetReadingKeys() {
  for (const int key : kReadingKeys) platform::keyHits(key);
}

}  // namespace

void NoteFocusMove(platform::FocusMove move) {
  ++focusMovesHeard;
  if (move == platform::FocusMove::kLeft || move == platform::FocusMove::kRight)
    focusAlongHand = true;
}

void SpeakFrame() {
  if (Playing()) {
    spokenGame = scr;
    stuckSeat = 0;
  }
  if (!platform::speechOn()) {
    // Reading keys pressed meanwhile are dropped, not read out once speech comes on.
    ForgetReadingKeys();
    // Turned on again, speech starts by naming the screen it finds.
    spokenScreen = -1;
    spokenFocusShown = false;
    focusMovesHeard = 0;
    focusAlongHand = false;
    return;
  }
  const bool newScreen = scr != spokenScreen;
  if (newScreen) {
    spokenScreen = scr;
    platform::say(ScreenText(), SpeechKind::kEvent);
  }
  if (Playing()) spokenScores = {0, plrs[1].u, plrs[2].u};
  const bool shown = platform::focusShown();
  if (shown && (focusMovesHeard > 0 || !spokenFocusShown)) {
    const std::string text = FocusText();
    if (!text.empty()) platform::say(text, SpeechKind::kFocus);
  }
  spokenFocusShown = shown;
  focusMovesHeard = 0;
  focusAlongHand = false;
  // A reading key typed before this screen showed was meant for the one before it.
  if (newScreen) {
    ForgetReadingKeys();
  } else {
    AnswerReadingKeys();
  }
}

void SayPlay(int p, int v) {
  // No screen named yet: speech is off, or the rules are being used without a running game.
  if (spokenScreen < 0 || !platform::speechOn()) return;
  std::string text = SeatDoes(p, "play") + " " + Num(v) + ".";
  if (TrickFull()) text += " " + TrickFullText();
  platform::say(text, SpeechKind::kEvent);
}

void SayBlocked(int v) {
  if (spokenScreen < 0 || !platform::speechOn()) return;
  platform::say(Num(v) + " is blocked.", SpeechKind::kEvent);
}

void NoteStuck(int p) {
  stuckSeat = p;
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
  // The trick has passed the turn: the next line says who leads.
  platform::say(text + " " + Scores() + " " + TurnText(), SpeechKind::kEvent);
  spokenScores = {0, plrs[1].u, plrs[2].u};
}

std::string FocusPlaceText() {
  const std::string place = FocusText();
  if (!place.empty()) return place;
  return Playing() ? ScreenName() + " " + TurnText() : ScreenName();
}

}  // namespace velmir
