#pragma once
// Play by keyboard or pad: on each screen the places where a click acts, the focus among them,
// and its ring. Enter, Space and the pad's A press the left button where the focus is (the
// platform does that), so the screens' own click code plays the card or fires the button.
#include <optional>

namespace velmir {

// A box in window pixels.
struct Box {
  int x, y, w, h;
};

// Once a frame, before the pointer is read: a new screen starts with the focus hidden on its
// first place; the arrows move it (scrolling the hand past its ends), and the pointer of
// keyboard play goes to the middle of its place.
void MoveFocus();
// Once a frame, after everything that may change the screen: a screen that changed in this
// frame starts its focus now, so that keys read from the next frame on act on it.
void FollowScreen();
// Once a frame, before the pointer is drawn: the ring around the focused place while it shows.
void DrawFocus();

// The place the focus is on now, if the screen has one for it.
std::optional<Box> FocusBox();

}  // namespace velmir
