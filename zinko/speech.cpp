#include "zinko/speech.h"

#include <string>
#include <vector>

#include "platform/focus.h"
#include "platform/input.h"
#include "platform/speech.h"
#include "zinko/card.h"
#include "zinko/globals.h"
#include "zinko/rules.h"
#include "zinko/speed.h"

namespace zinko {

namespace {

using platform::SpeechKind;

// The words of each feature, by attribute value; the help names the same ones.
constexpr const char* kCounts[] = {"one", "two", "three"};
constexpr const char* kColours[] = {"orange", "green", "blue"};
constexpr const char* kFills[] = {"hollow", "striped", "solid"};
constexpr const char* kShapes[] = {"capsule", "diamond", "wave"};

// Zinko-Speed, after the pick: the focus waits on the top cards for the press that goes on.
constexpr int kAfterPick = 100;

std::string num(int n) {
  return std::to_string(n);
}

std::string list(const char* const (&words)[3]) {
  return std::string(words[0]) + ", " + words[1] + ", " + words[2];
}

void say(const std::string& text, SpeechKind kind = SpeechKind::kEvent) {
  platform::say(text, kind);
}

std::string cell(int column, int row) {
  return "row " + num(row + 1) + ", column " + num(column + 1);
}

std::string cellOf(int card) {
  for (int column = 0; column < kGridSide; ++column)
    for (int row = 0; row < kGridSide; ++row)
      if (grid[column][row] == card + 1) return cell(column, row);
  return "";
}

// Whether three cards still on the table match: any two of them and the one card that
// completes them, if it lies there too.
bool matchOnTable() {
  bool there[kDeckSize] = {};
  for (const Knt& card : deck) there[card.iN] = card.rt != kEdgeOn;
  for (int a = 0; a < kDeckSize; ++a)
    for (int b = a + 1; b < kDeckSize && there[a]; ++b)
      for (int c = b + 1; c < kDeckSize && there[b]; ++c)
        if (there[c] && isMatch(a, b, c) == 1) return true;
  return false;
}

int cardsLeft() {
  int left = 0;
  for (const Knt& card : deck) left += card.rt != kEdgeOn;
  return left;
}

std::string attemptsText() {
  return num(attempts) + (attempts == 1 ? " attempt" : " attempts");
}

// A screen's line: the first time in a run with its keys, after that its name alone (F1 reads
// the keys again); the menu keeps its scores either way.
std::string screenText() {
  const unsigned bit = 1u << static_cast<int>(screenShown);
  const bool full = (screensNamed & bit) == 0;
  screensNamed |= bit;
  switch (screenShown) {
    case Screen::kMenu:
      return std::string(full ? "Menu. Up and Down choose, Enter starts, Escape quits, F1 help."
                              : "Menu.") +
             " Record " + num(record) + ", last game " + num(lastTotal) + ".";
    case Screen::kSpeed:
      return full ? "Zinko-Speed. Left and Right choose, Enter or 1 to 4 picks, S score, F1 help."
                  : "Zinko-Speed.";
    case Screen::kMemory:
    default:
      return full ? "Zinko-Memory. Arrows move, Enter turns a card over or judges three, T open "
                    "cards, F1 help."
                  : "Zinko-Memory.";
  }
}

// Which place the focus is on, as one number for the screen.
int place() {
  switch (screenShown) {
    case Screen::kMenu:
      return focusBand;
    case Screen::kSpeed:
      return chosen == 0 ? focusOffer : kAfterPick;
    case Screen::kMemory:
    default:
      return focusColumn * kGridSide + focusRow;
  }
}

std::string placeText() {
  switch (screenShown) {
    case Screen::kMenu:
      return focusBand == 0 ? "Zinko-Memory" : "Zinko-Speed";
    case Screen::kSpeed:
      if (chosen != 0) return roundNo + 1 < kSpeedRounds ? "Next round" : "Finish the game";
      return cardWords(offer[focusOffer]) + ", key " + num(focusOffer + 1);
    case Screen::kMemory:
    default: {
      const Knt& card = deck[grid[focusColumn][focusRow] - 1];
      const std::string what = card.rt == kEdgeOn ? "empty"
                               : card.rt == kOpen ? cardWords(card.iN)
                                                  : "face down";
      return cell(focusColumn, focusRow) + ", " + what;
    }
  }
}

// The four offered cards, each with the key that picks it.
std::string offerText() {
  std::string text;
  for (int i = 0; i < kOfferSize; ++i)
    text += (i == 0 ? "Key " : " Key ") + num(i + 1) + ": " + cardWords(offer[i]) + ".";
  return text;
}

// Zinko-Speed's last pick: the game's end with its total against the record (a tie holds it).
std::string gameEndText(int total) {
  std::string text = "Game over: total " + num(total);
  if (total > record) {
    text += ", a new record; the record was " + num(record) + ".";
  } else if (total == record) {
    text += ", the same as the record; the record " + num(record) + " holds.";
  } else {
    text += "; the record " + num(record) + " holds.";
  }
  return text + " Enter or a click finishes the game.";
}

void answerReadingKeys() {
  if (platform::keyHits('T') != 0 && screenShown == Screen::kMemory) {
    std::string text;
    for (int pick : {pick1, pick2, pick3}) {
      if (pick == kNoPick) continue;
      text += (text.empty() ? "Open: " : "; ") + cellOf(pick) + ", " + cardWords(pick);
    }
    say(text.empty() ? "No cards open." : text + ".");
  }
  if (platform::keyHits('S') != 0 && screenShown == Screen::kSpeed) {
    const std::string round = "Round " + num(roundNo + 1) + " of " + num(kSpeedRounds);
    if (chosen == 0) {
      say(round + ": " + num(roundPoints) + " points to win. Total " + num(lastTotal) +
          ". Record " + num(record) + ".");
    } else {
      say(round + ". Total " + num(lastTotal + roundPoints) + ". Record " + num(record) + ".");
    }
  }
}

}  // namespace

std::string cardWords(int card) {
  const Knt& c = deck[card];
  const std::string shape = std::string(kShapes[c.fm]) + (c.an > 0 ? "s" : "");
  return std::string(kCounts[c.an]) + " " + kColours[c.fa] + " " + kFills[c.ad] + " " + shape;
}

std::vector<std::string> cardWordsHelp() {
  return {"Speech says a card count first, then colour (" + list(kColours) + "), fill (" +
              list(kFills) + ")",
          "and shape (" + list(kShapes) + "): two blue striped diamonds."};
}

std::string focusPlaceWords() {
  return placeText();
}

void noteFocusMove() {
  ++focusMovesHeard;
}

void speakFrame() {
  if (!platform::speechOn()) {
    // Reading keys pressed meanwhile are dropped, not read out once speech comes on.
    platform::keyHits('T');
    platform::keyHits('S');
    // Turned on again, speech starts by naming the screen it finds.
    spokenScreen = -1;
    focusMovesHeard = 0;
    return;
  }
  bool announced = false;
  if (spokenScreen != static_cast<int>(screenShown)) {
    announced = true;
    spokenScreen = static_cast<int>(screenShown);
    spokenRound = spokenPlace = -1;
    spokenFocusShown = false;
    say(screenText());
  }
  if (screenShown == Screen::kSpeed && chosen == 0 && spokenRound != roundNo) {
    spokenRound = roundNo;
    announced = true;
    say("Round " + num(roundNo + 1) + " of " + num(kSpeedRounds) + ": " + cardWords(topA) +
        " and " + cardWords(topB) + ".");
    say(offerText());
  }
  const bool shown = platform::focusShown();
  const int now = place();
  // A focus that showed or a place that changed by itself is said too, but never over what the
  // game just said: a pick or a new round moves (or shows) the focus while its news is said.
  const bool quiet = !(screenShown == Screen::kSpeed && (chosen != 0 || announced));
  const bool landed = focusMovesHeard > 0 || (quiet && (!spokenFocusShown || now != spokenPlace));
  if (shown && landed) {
    say(placeText(), SpeechKind::kFocus);
    // A focus line cuts the round's lines: the player is at work, and the clock runs.
    if (screenShown == Screen::kSpeed) startRoundClock();
  }
  spokenFocusShown = shown;
  spokenPlace = now;
  focusMovesHeard = 0;
  answerReadingKeys();
}

void sayPick(int position) {
  if (!platform::speechOn()) return;
  // A right pick stays on the table; a wrong one leaves with the rest.
  const bool right = deck[offer[position]].rt != kEdgeOn;
  const int total = lastTotal + roundPoints;
  say(std::string(right ? "Right: " : "Wrong: ") + cardWords(offer[position]) + ". " +
      num(roundPoints) + " points, total " + num(total) + ".");
  if (roundNo + 1 == kSpeedRounds) say(gameEndText(total));
}

void sayTurned(int card) {
  if (!platform::speechOn()) return;
  say(cardWords(card) + (pick3 == card ? ". Enter judges." : ""));
}

void sayJudgement(bool match) {
  if (!platform::speechOn()) return;
  if (!match) {
    say("No match. " + attemptsText() + ".");
  } else if (const int left = cardsLeft(); left > 0) {
    say("Match, taken. " + attemptsText() + ", " + num(left) + " cards left.");
    if (!matchOnTable())
      say("No match left among the " + num(left) + " cards. Escape returns to the menu.");
  } else {
    say("Match, taken. Table clear after " + attemptsText() + ". Enter returns to the menu.");
  }
}

}  // namespace zinko
