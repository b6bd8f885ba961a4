#pragma once
// Help on screen: F1 (or a game pad's Back) shows a page over the current screen. The game
// stands still meanwhile: no frame of its own runs and its clock (millisecondClock, TTimer)
// holds, so it goes on exactly where it was. F1, Escape, a click or any pad button closes it.
// With speech on, the page is read as it opens; closing it stops the reading and says the
// page's closing line.
#include <functional>
#include <string>
#include <vector>

#include "platform/canvas.h"

namespace platform {

struct HelpPage {
  std::string title;               // drawn twice the font's size
  std::vector<std::string> lines;  // an empty line leaves a gap
  // What speech reads instead of the lines: whole sentences in plain words, one a line; the
  // drawn lines are read where it is empty.
  std::vector<std::string> spoken;
  // Said as help closes, once its reading is stopped: where the game's focus is.
  std::string closedLine;
  Rgb panel{0, 0, 0};  // behind the text
  Rgb border, heading, text;
};

// The page F1 shows, asked for each time help opens, so that it can name the keys of the screen
// at hand. Without one, F1 is an ordinary key.
void setHelp(std::function<HelpPage()> page);
// Whether help is showing now.
bool helpShown();

}  // namespace platform
