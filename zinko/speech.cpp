#include "zinko/speech.h"

#include <string>
#include <vector>

#include "platform/focus.h"
#include "platform/input.h"
#include "platform/speech.h"
#include "zinko/card.h"
#include "zinko/globals.h"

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

int cardsLeft() {
  int left = 0;
  for (const Knt& card : deck) left += card.rt != kEdgeOn;
  return left;
}

std::string attemptsText() {
  return num(attempts) + (attempts == 1 ? " attempt" : " attempts");
}

std::string screenText() {
  switch (screenShown) {
    case Screen::kMenu:
      return "Menu. Up and Down choose, Enter starts, Escape quits, F1 help. Record " +
             num(record) + ", last game " + num(lastTotal) + ".";
    case Screen::kSpeed:
      return "Zinko-Speed. Left and Right choose, Enter or 1 to 4 picks, S score, F1 help.";
    case Screen::kMemory:
    default:
      return "Zinko-Memory. Arrows move, Enter turns a card over or judges three, T open "
             "cards, F1 help.";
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
    const int total = lastTotal + (chosen != 0 ? roundPoints : 0);
    say("Round " + num(roundNo + 1) + " of " + num(kSpeedRounds) + ". Total " + num(total) +
        ". Record " + num(record) + ".");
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
  }
  const bool shown = platform::focusShown();
  const int now = place();
  // A focus that showed or a place that changed by itself is said too, but never over what the
  // game just said: a pick or a new round moves (or shows) the focus while its news is said.
  const bool quiet = !(screenShown == Screen::kSpeed && (chosen != 0 || announced));
  const bool landed = focusMovesHeard > 0 || (quiet && (!spokenFocusShown || now != spokenPlace));
  if (shown && landed) say(placeText(), SpeechKind::kFocus);
  spokenFocusShown = shown;
  spokenPlace = now;
  focusMovesHeard = 0;
  answerReadingKeys();
}

void sayPick(int position) {
  if (!platform::speechOn()) return;
  // A right pick stays on the table; a wrong one leaves with the rest.
  const bool right = deck[offer[position]].rt != kEdgeOn;
  say(std::string(right ? "Right: " : "Wrong: ") + cardWords(offer[position]) + ". " +
      num(roundPoints) + " points, total " + num(lastTotal + roundPoints) + ".");
}

void sayGameEnd(bool newRecord) {
  if (!platform::speechOn()) return;
  if (newRecord) {
    say("New record: total " + num(lastTotal) + ".");
  } else {
    say("Game over: total " + num(lastTotal) + ", record " + num(record) + ".");
  }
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
  } else {
    say("Match, taken. Table clear after " + attemptsText() + ". Enter returns to the menu.");
  }
}

}  // namespace zinko
