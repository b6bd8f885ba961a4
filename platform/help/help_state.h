#pragma once
// The help room's state and what it offers the other rooms: help asked for, opened over the frame
// being shown, the keys it takes and the events that close it.

// clang-format off
#include "platform/inside.h"  // first: outside the platform, nothing below is read
// clang-format on

#include <SDL.h>

#include <cstddef>
#include <functional>
#include <vector>

#include "platform/draw/draw_call.h"
#include "platform/help.h"

namespace platform::detail {

// Help on screen (see help.h).
struct HelpState {
  std::function<HelpPage()> page;
  HelpPage showing;  // the page open now
  // Drawing calls of the page as last drawn (in the window's pixels), and where they begin in
  // the record of the frame being drawn.
  std::vector<DrawCall> pageCalls;
  std::size_t pageFrom = 0;
  bool wanted = false;  // F1 or Back since the last frame: help opens as that frame is shown
  bool open = false;
  bool closing = false;  // a key, click or pad button asked to close it
};

// Help: whether an event closes help that shows (and is used up by it); F1 or Back asks for it;
// opened as the frame being shown goes to the screen, and run until closed.
bool helpClosesOn(const SDL_Event& event);
// Whether help takes the focus keys now: from the F1 that opens it to the press that closes it.
bool helpTakesKeys();
void askForHelp();
void runHelpIfWanted();
// Help's page over the frame, in the window's own pixels, once the frame is in the window.
void drawHelpOnWindow();

}  // namespace platform::detail
