#include "velmir/help.h"

#include <string>

#include "platform/speech.h"
#include "velmir/globals.h"

namespace velmir {

namespace {

const char* const kRules[] = {
    "Two seats take turns laying a card on the table, up to four each a trick.",
    "A card may not repeat the value of your own latest table card,",
    "nor either of the two latest of your opponent.",
    "When both seats have four cards out, a press ends the trick: the seat with",
    "the higher table sum takes both sums as points. Equal sums score nothing.",
    "The boxes show table sum/score. The game ends when a hand is empty or the",
    "seat to move has no card it may play. A tie of scores goes to PL2.",
};

void Add(platform::HelpPage& page, std::initializer_list<const char*> lines) {
  for (const char* line : lines) page.lines.emplace_back(line);
}

}  // namespace

platform::HelpPage HelpFor(int screen) {
  platform::HelpPage page;
  page.title = "Velmir";
  page.panel = {0, 0, 60};
  page.border = {130, 130, 150};
  page.heading = {255, 255, 255};
  page.text = {225, 225, 255};
  for (const char* line : kRules) page.lines.emplace_back(line);
  page.lines.emplace_back();
  page.lines.emplace_back("On this screen:");
  switch (screen) {
    case kStartScreen:
      Add(page, {"  1Pl: against the computer.  2Pl: two players.  Exit: leave.",
                 "  Mouse: click a button.",
                 "  Up, Down (D-pad, left stick): move the focus.  Enter, Space, A: press.",
                 "  Escape or B: leave the game."});
      break;
    case kOnePlayerGame:
    case kTwoPlayerGame:
      Add(page, {"  Seat 1 plays from the bottom row, seat 2 from the top.",
                 "  Mouse: click a card to play it, hold <- or -> to scroll the hand,",
                 "  click anywhere to end a full trick.",
                 "  Left, Right (D-pad, left stick): along the hand, scrolling at its ends.",
                 "  Up, Down: to a full trick and back.  Enter, Space, A: play or end it.",
                 "  Escape or B: back to the start screen.",
                 "  With speech on: T reads the trick, S the scores and turn, H the hands."});
      break;
    default:
      Add(page,
          {"  A click, Enter, Space or A: a new game against the computer.",
           "  Escape or B: back to the start screen.", "  With speech on: S reads the scores."});
      break;
  }
  Add(page, {"  F1 or Back: this help.  F11: full screen.  Ctrl+S: speech on or off.",
             "  Ctrl: stop speaking.  R: say again.  Page Up, Down: faster, slower."});
  if (const std::string problem = platform::speechProblem(); !problem.empty())
    page.lines.push_back("  Speech: " + problem);
  Add(page, {"", "F1, Escape, a click or any pad button closes this help."});
  return page;
}

}  // namespace velmir
