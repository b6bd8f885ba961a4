#pragma once
// Play by keyboard or pad: on each screen the places where a click acts, the focus among them,
// and its ring. Enter, Space and the pad's A press the left button where the focus is (the
// platform does that), so each screen's own click code does the rest.
#include "zinko/globals.h"

namespace zinko {

// A screen begins: the focus hides on its first place, and F1 shows the screen's help.
void enterScreen(Screen screen);

// Once a frame, after the screen is drawn and before it is shown: the arrows move the focus,
// the pointer of keyboard play goes to the middle of its place, and its ring is drawn while
// the focus shows.
void focusFrame();

// Right after a screen's first poll: forgets the presses of the game's own keys (the digits that
// pick, the reading keys) typed before the screen showed, so that none acts on it.
void forgetKeysTypedBefore();

// Zinko-Speed, right after the poll: the keys 1 to 4 click the bottom card of that number.
void pickByNumber();

}  // namespace zinko
