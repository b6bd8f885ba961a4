/*
 * Builds the help page for a screen in two parallel versions: short lines to be drawn and whole
 * sentences to be spoken. Both run through the rules, the card words, the screen's own keys and
 * the keys common to all screens, and end with how to close the page. enterScreen registers a
 * callback that calls helpFor, so the text is put together when that callback runs, not when the
 * screen is entered. A change to a rule or key has to be made in both versions.
 */
#include "zinko/help.h"

#include <initializer_list>
#include <regex>
#include <string>

#include "platform/sound.h"
#include "platform/speech.h"
#include "zinko/speech.h"

namespace zinko {

namespace {

// Each entry is one drawn line, broken by hand, so a sentence may run on into the next entry;
// kSpokenRules therefore keeps its own text with one or more whole sentences to an entry.
const char* const kRules[] = {
    "81 cards, each with four features: number, shape, colour and fill.",
    "Three cards match when each feature is all the same or all different on them.",
    "Zinko-Memory: turn over three face-down cards, then press once more to judge",
    "them: a match leaves the table, anything else turns back. Versuche counts them.",
    "Zinko-Speed: ten rounds (Runde). Pick the bottom card that matches the two on",
    "top: 100 Punkte, one less for every tenth of a second; a wrong card scores 0.",
    "The best finished total is the Rekord.",
};

// The rules for the ear: whole sentences, in words.
const char* const kSpokenRules[] = {
    "There are 81 cards, each with four features: number, shape, colour and fill.",
    "Three cards match when each feature is all the same or all different on them.",
    "In Zinko-Memory, turn over three face-down cards, then press once more to judge them: a "
    "match leaves the table, anything else turns back. Versuche counts the attempts.",
    "Zinko-Speed has ten rounds, each called a Runde. Pick the bottom card that matches the two "
    "on top. A pick scores 100 Punkte, one less for every tenth of a second; a wrong card scores "
    "nothing.",
    "The best finished total is the Rekord.",
};

// "colour (orange, green, blue)" said as "colour, which is orange, green or blue,".
std::string spokenLists(const std::string& text) {
  // Matches a space and a bracket holding at least two commas; a bracket with only one or two
  // items stays as it is. Both patterns are static, so they are compiled once, on the first call.
  static const std::regex kList(R"( \(([^,()]+), ([^,()]+), ([^()]+)\))");
  static const std::regex kDoubled(",([,:])");
  // The inner replacement always ends in a comma, which doubles up where the text already goes on
  // with a comma or colon. "colour (orange, green, blue), fill" first becomes "colour, which is
  // orange, green or blue,, fill"; the outer pass then keeps only the second mark.
  return std::regex_replace(std::regex_replace(text, kList, ", which is $1, $2 or $3,"), kDoubled,
                            "$1");
}

// Takes string literals only; lines joined at run time, such as the problem reports, are pushed by
// the caller.
void add(std::vector<std::string>& to, std::initializer_list<const char*> lines) {
  for (const char* line : lines) to.emplace_back(line);
}

// The two leading spaces indent these lines under the "On this screen:" heading. Each case has its
// counterpart in addSpokenKeys.
void addDrawnKeys(platform::HelpPage& page, Screen screen) {
  switch (screen) {
    case Screen::kMenu:
      add(page.lines, {"  Mouse: click the upper band for Zinko-Memory, the lower for Zinko-Speed.",
                       "  Up, Down (D-pad, left stick): move the focus.  Enter, Space, A: start.",
                       "  Escape or B: keep the Rekord and quit."});
      break;
    case Screen::kSpeed:
      // pickByNumber turns 1 to 4 into a click on offer positions 0 to 3, so this text holds while
      // kOfferSize is 4. Left and Right stop at the end cards, because step clamps focusOffer.
      add(page.lines,
          {"  Mouse: click a bottom card; then click anywhere for the next Runde.",
           "  1, 2, 3, 4: pick that bottom card.  Left, Right: move the focus.",
           "  Enter, Space, A: pick, then deal the next Runde.", "  Escape or B: back to the menu.",
           "  With speech on: S reads the Runde, the Punkte still to win and the Rekord.",
           "  With speech on, the Punkte start to fall once the Runde has been said."});
      break;
    case Screen::kMemory:
      // The wrapping is done by step: right from column 8 gives 9 % 9 = 0, and left from column 0
      // gives -1 + 9 = 8.
      add(page.lines, {"  Mouse: click a card to turn it over; with three open, click to judge.",
                       "  Arrows (D-pad, left stick): move the focus; it wraps at the edges.",
                       "  Enter, Space, A: turn over or judge.  Escape or B: back to the menu.",
                       "  With speech on: T reads the open cards and where they lie."});
      break;
  }
}

void addSpokenKeys(platform::HelpPage& page, Screen screen) {
  switch (screen) {
    case Screen::kMenu:
      add(page.spoken,
          {"With the mouse, click the upper band for Zinko-Memory, or the lower band for "
           "Zinko-Speed.",
           "Up and Down, the pad's D-pad or its left stick, move the focus; Enter, Space or the "
           "pad's A starts.",
           "Escape or the pad's B keeps the Rekord and quits."});
      break;
    case Screen::kSpeed:
      add(page.spoken,
          {"With the mouse, click a bottom card, then click anywhere for the next Runde.",
           "The keys 1, 2, 3 and 4 pick that bottom card; Left and Right move the focus.",
           "Enter, Space or the pad's A picks, then deals the next Runde.",
           "Escape or the pad's B goes back to the menu.",
           "With speech on, S reads the Runde, the Punkte still to win and the Rekord.",
           "With speech on, the Punkte start to fall once the Runde has been said."});
      break;
    case Screen::kMemory:
      add(page.spoken,
          {"With the mouse, click a card to turn it over; with three open, click to judge them.",
           "The arrows, the pad's D-pad or its left stick, move the focus, which wraps at the "
           "edges.",
           "Enter, Space or the pad's A turns a card over or judges.",
           "Escape or the pad's B goes back to the menu.",
           "With speech on, T reads the open cards and where they lie."});
      break;
  }
}

}  // namespace

// The order of the calls is the order of the text, and only the two key helpers depend on the
// screen.
platform::HelpPage helpFor(Screen screen) {
  platform::HelpPage page;
  page.title = "Zinko";
  page.panel = {0, 0, 0};
  // Colour is the game's own struct, so its parts are copied one by one; the heading then takes
  // the border's value, which has to be set first.
  page.border = {kBandColour.r, kBandColour.g, kBandColour.b};
  page.heading = page.border;
  page.text = {kWhite.r, kWhite.g, kWhite.b};
  for (const char* line : kRules) page.lines.emplace_back(line);
  for (const char* line : kSpokenRules) page.spoken.emplace_back(line);
  // The card words are one sentence the page breaks in two.
  std::string words;
  for (const std::string& line : cardWordsHelp()) {
    page.lines.push_back(line);
    // The lines are joined with single spaces before spokenLists runs, so that a bracketed list
    // split between two lines is still found whole.
    words += (words.empty() ? "" : " ") + line;
  }
  page.spoken.push_back(spokenLists(words));
  page.lines.emplace_back();
  page.lines.emplace_back("On this screen:");
  page.spoken.emplace_back("On this screen:");
  addDrawnKeys(page, screen);
  addSpokenKeys(page, screen);
  add(page.lines, {"  F1 or Back: this help.  F11: full screen.  Ctrl+S: speech on or off.",
                   "  Ctrl: stop speaking.  R: say again.  Page Up, Down: faster, slower.",
                   "  M: sound on or off."});
  add(page.spoken, {"F1 or the pad's Back shows this help, F11 fills the screen, and Control "
                    "with S turns speech on or off.",
                    "Control alone stops the speaking, R says the last line again, and Page Up "
                    "and Page Down make speech faster and slower.",
                    "M turns sound on or off."});
  // An empty string means no problem. This one is only drawn, since a voice that fails could not
  // say it, while the sound problem below goes into both versions.
  if (const std::string problem = platform::speechProblem(); !problem.empty())
    page.lines.push_back("  Speech: " + problem);
  if (const std::string problem = platform::soundProblem(); !problem.empty()) {
    page.lines.push_back("  Sound: " + problem);
    page.spoken.push_back("Sound: " + problem);
  }
  // The empty first string leaves a blank line above the closing hint, which the spoken version
  // does not need.
  add(page.lines, {"", "F1, Escape, a click or any pad button closes this help."});
  add(page.spoken, {"F1, Escape, a click or any pad button closes this help."});
  // Help stands over the screen without changing it: closing it says where the focus still is.
  page.closedLine = focusPlaceWords();
  return page;
}

}  // namespace zinko
