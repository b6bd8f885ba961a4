#include "zinko/help.h"

#include <initializer_list>
#include <string>

#include "platform/speech.h"
#include "zinko/speech.h"

namespace zinko {

namespace {

const char* const kRules[] = {
    "81 cards, each with four features: number, shape, colour and fill.",
    "Three cards match when each feature is all the same or all different on them.",
    "Zinko-Memory: turn over three face-down cards, then press once more to judge",
    "them: a match leaves the table, anything else turns back. Versuche counts them.",
    "Zinko-Speed: ten rounds (Runde). Pick the bottom card that matches the two on",
    "top: 100 Punkte, one less for every tenth of a second; a wrong card scores 0.",
    "The best finished total is the Rekord.",
};

void add(platform::HelpPage& page, std::initializer_list<const char*> lines) {
  for (const char* line : lines) page.lines.emplace_back(line);
}

}  // namespace

platform::HelpPage helpFor(Screen screen) {
  platform::HelpPage page;
  page.title = "Zinko";
  page.panel = {0, 0, 0};
  page.border = {kBandColour.r, kBandColour.g, kBandColour.b};
  page.heading = page.border;
  page.text = {kWhite.r, kWhite.g, kWhite.b};
  for (const char* line : kRules) page.lines.emplace_back(line);
  for (const std::string& line : cardWordsHelp()) page.lines.push_back(line);
  page.lines.emplace_back();
  page.lines.emplace_back("On this screen:");
  switch (screen) {
    case Screen::kMenu:
      add(page, {"  Mouse: click the upper band for Zinko-Memory, the lower for Zinko-Speed.",
                 "  Up, Down (D-pad, left stick): move the focus.  Enter, Space, A: start.",
                 "  Escape or B: keep the Rekord and quit."});
      break;
    case Screen::kSpeed:
      add(page,
          {"  Mouse: click a bottom card; then click anywhere for the next Runde.",
           "  1, 2, 3, 4: pick that bottom card.  Left, Right: move the focus.",
           "  Enter, Space, A: pick, then deal the next Runde.", "  Escape or B: back to the menu.",
           "  With speech on: S reads the Runde, the Punkte still to win and the Rekord.",
           "  With speech on, the Punkte start to fall once the Runde has been said."});
      break;
    case Screen::kMemory:
      add(page, {"  Mouse: click a card to turn it over; with three open, click to judge.",
                 "  Arrows (D-pad, left stick): move the focus; it wraps at the edges.",
                 "  Enter, Space, A: turn over or judge.  Escape or B: back to the menu.",
                 "  With speech on: T reads the open cards and where they lie."});
      break;
  }
  add(page, {"  F1 or Back: this help.  F11: full screen.  Ctrl+S: speech on or off.",
             "  Ctrl: stop speaking.  R: say again.  Page Up, Down: faster, slower."});
  if (const std::string problem = platform::speechProblem(); !problem.empty())
    page.lines.push_back("  Speech: " + problem);
  add(page, {"", "F1, Escape, a click or any pad button closes this help."});
  return page;
}

}  // namespace zinko
