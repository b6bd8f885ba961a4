#pragma once
// Play without a pointer. The arrow keys (and a game pad's D-pad or left stick) move a focus
// among the places where a click acts; Enter, Space (and the pad's A) press the left mouse button
// at the focus and release it when let go, so a screen's own click code does the rest. The game
// names its places and moves the focus; the platform keeps whether it shows and where it is.
//
// The first focus key on a screen only shows the focus. While it shows, the pointer reads at the
// focus point; moving the mouse or pressing one of its buttons hides the focus and gives the
// pointer back. A pad plugged in at any time works at once.
#include <vector>

#include "platform/canvas.h"

namespace platform {

enum class FocusMove { kLeft, kRight, kUp, kDown };

// Whether the focus shows.
bool focusShown();
// Shows the focus where the game put it, for a key of the game's own that chose a place: the
// next Enter presses there.
void showFocus();
// Hides the focus, as a new screen starts; the pointer stays where the focus left it until the
// mouse moves.
void hideFocus();
// Where the focus is, in the game's pixels.
void setFocusPoint(int x, int y);
// The moves asked since the previous call, oldest first; held arrow keys repeat at the
// desktop's key-repeat rate. A key that only showed the focus asks none.
std::vector<FocusMove> takeFocusMoves();

// Draws the focus around the box at (x, y), w x h: a light ring on its edge inside a dark one,
// so that it shows on any colour. The drawing state is left as it was.
void drawFocusRing(int x, int y, int w, int h, Rgb light, Rgb dark);

}  // namespace platform
