/*
 * Builds the help page for one screen as two parallel texts: short lines to be drawn, and whole
 * sentences to be spoken. HelpFor starts both with the rules, lets the two switch functions append
 * the keys of the given screen, then adds the keys common to all screens, trouble reports and how
 * to close the page. Everything is appended, so the order of the calls is the order in which the
 * player reads or hears it. A change to a rule or a key has to be made in both texts.
 */
#include "velmir/help.h"

#include <string>

#include "platform/sound.h"
#include "platform/speech.h"
#include "velmir/globals.h"
#include "velmir/speech.h"

namespace velmir {

namespace {

// Each entry becomes one line of the drawn page, so long sentences are broken by hand across
// entries. The commas matter: without one, the compiler joins two neighbouring literals into a
// single line, which the spoken rules below do on purpose.
const char* const kRules[] = {
    "Two seats take turns laying a card on the table, up to four each a trick.",
    "A card may not repeat the value of your own latest table card,",
    "nor either of the two latest of your opponent.",
    "When both seats have four cards out, a press ends the trick: the seat with",
    "the higher table sum takes both sums as points. Equal sums score nothing.",
    "The boxes show table sum/score. The game ends when a hand is empty or the",
    "seat to move has no card it may play. A tie of scores goes to PL2.",
};

// The rules for the ear: whole sentences, and words where the page has signs.
const char* const kSpokenRules[] = {
    "Two seats take turns laying a card on the table, up to four each a trick.",
    "A card may not repeat the value of your own latest table card, nor either of the two latest "
    "cards of your opponent.",
    "When both seats have four cards out, a press ends the trick: the seat with the higher table "
    "sum takes both sums as points. Equal sums score nothing.",
    "The two boxes at the right show each seat's table sum, then its score.",
    "The game ends when a hand is empty, or when the seat to move has no card it may play.",
    "A tie of scores goes to player 2.",
};

// Appends after whatever the list already holds. Each literal is copied into a string of its own,
// so the braced list need only live for the call; a null entry is not allowed.
void Add(std::vector<std::string>& to, std::initializer_list<const char*> lines) {
  for (const char* line : lines) to.emplace_back(line);
}

// Both kinds of game share one case because they are played with the same keys.
void AddDrawnKeys(platform::HelpPage& page, int screen) {
  switch (screen) {
    case kStartScreen:
      Add(page.lines, {"  1Pl: against the computer.  2Pl: two players.  Exit: leave.",
                       "  Mouse: click a button.",
                       "  Up, Down (D-pad, left stick): move the focus.  Enter, Space, A: press.",
                       "  Escape or B: leave the game."});
      break;
    case kOnePlayerGame:
    case kTwoPlayerGame:
      Add(page.lines, {"  Seat 1 plays from the bottom row, seat 2 from the top.",
                       "  Mouse: click a card to play it, hold <- or -> to scroll the hand,",
                       "  click anywhere to end a full trick.",
                       "  Left, Right (D-pad, left stick): along the hand, scrolling at its ends.",
                       "  Up, Down: to a full trick and back.  Enter, Space, A: play or end it.",
                       "  Escape or B: back to the start screen.",
                       "  With speech on: T reads the trick, S the scores and turn, H the hands."});
      break;
    // Takes the game-over screen and any number without a case of its own, so a newly added screen
    // would show these keys until it gets one.
    default:
      Add(page.lines,
          {"  A click, Enter, Space or A: a new game against the computer.",
           "  Escape or B: back to the start screen.",
           "  With speech on: T reads the trick, S the scores and winner, H the hands."});
      break;
  }
}

// Has the same cases as AddDrawnKeys, but the entries do not pair up one to one: a game screen has
// seven drawn lines and six spoken ones, since the two mouse lines become one sentence.
void AddSpokenKeys(platform::HelpPage& page, int screen) {
  switch (screen) {
    case kStartScreen:
      Add(page.spoken,
          {"The buttons are One player, against the computer; Two players; and Exit, which "
           "leaves.",
           "With the mouse, click a button.",
           "Up and Down, the pad's D-pad or its left stick, move the focus; Enter, Space or the "
           "pad's A presses.",
           "Escape or the pad's B leaves the game."});
      break;
    case kOnePlayerGame:
    case kTwoPlayerGame:
      Add(page.spoken,
          {"Seat 1 plays from the bottom row, seat 2 from the top.",
           "With the mouse, click a card to play it, hold the left or right arrow button to scroll "
           "the hand, and click anywhere to end a full trick.",
           "Left and Right, the pad's D-pad or its left stick, move along the hand, scrolling at "
           "its ends.",
           "Up and Down go to a full trick and back. Enter, Space or the pad's A plays the card, "
           "or ends the full trick.",
           "Escape or the pad's B goes back to the start screen.",
           "With speech on, T reads the trick, S the scores and whose turn it is, and H the "
           "hands."});
      break;
    default:
      Add(page.spoken, {"A click, Enter, Space or the pad's A starts a new game against the "
                        "computer.",
                        "Escape or the pad's B goes back to the start screen.",
                        "With speech on, T reads the trick, S the scores and who won, and H the "
                        "hands."});
      break;
  }
}

}  // namespace

// Makes a new page at each call, so the text fits the screen passed in and the state at that
// moment. With no trouble to report, the start screen gives 18 drawn lines (7 rules, 2 for the
// heading, 4 keys, 3 common, 2 closing) and 15 spoken ones (6, 1, 4, 3, 1).
platform::HelpPage HelpFor(int screen) {
  platform::HelpPage page;
  page.title = "Velmir";
  page.panel = {0, 0, 60};
  page.border = {130, 130, 150};
  page.heading = {255, 255, 255};
  page.text = {225, 225, 255};
  for (const char* line : kRules) page.lines.emplace_back(line);
  for (const char* line : kSpokenRules) page.spoken.emplace_back(line);
  // An empty entry sets the heading apart on the drawn page; the spoken list needs no such gap.
  page.lines.emplace_back();
  page.lines.emplace_back("On this screen:");
  page.spoken.emplace_back("On this screen:");
  AddDrawnKeys(page, screen);
  AddSpokenKeys(page, screen);
  Add(page.lines, {"  F1 or Back: this help.  F11: full screen.  Ctrl+S: speech on or off.",
                   "  Ctrl: stop speaking.  R: say again.  Page Up, Down: faster, slower.",
                   "  M: sound on or off."});
  Add(page.spoken, {"F1 or the pad's Back shows this help, F11 fills the screen, and Control "
                    "with S turns speech on or off.",
                    "Control alone stops the speaking, R says the last line again, and Page Up "
                    "and Page Down make speech faster and slower.",
                    "M turns sound on or off."});
  // An empty text means there is nothing to report, and then no line is added. Speech trouble goes
  // on the drawn page alone, as a voice that does not work could not tell of it.
  if (const std::string problem = platform::speechProblem(); !problem.empty())
    page.lines.push_back("  Speech: " + problem);
  // Sound trouble goes into both lists, because speech may still work when sound does not.
  if (const std::string problem = platform::soundProblem(); !problem.empty()) {
    page.lines.push_back("  Sound: " + problem);
    page.spoken.push_back("Sound: " + problem);
  }
  // Stays after the optional trouble lines, so that the way out is the last thing on the page,
  // drawn or spoken.
  Add(page.lines, {"", "F1, Escape, a click or any pad button closes this help."});
  Add(page.spoken, {"F1, Escape, a click or any pad button closes this help."});
  // Help stands over the screen without changing it: closing it says where the focus still is.
  page.closedLine = FocusPlaceText();
  return page;
}

}  // namespace velmir
