#pragma once
// Helpers every screen uses each frame: input poll, animation tick, hit test, colour, showing.
#include "zinko/globals.h"

namespace zinko {

// Samples pointer, clicks and Escape into mouseX, mouseY, mouseHit and escapeHit; once a frame.
void pollInput();

// 1 when the 30 Hz animation timer has ticked since the previous call, else 0.
int timerTick();

// 1 when (px, py) lies strictly inside the box at (x, y) of width w and height h.
int inRect(int px, int py, int x, int y, int w, int h);

// Selects one of the screens' colours for the drawing that follows.
void selectColour(const Colour& colour);

// Shows the drawn frame, paced in software to kRefreshRate a second; the next starts on black.
void showFrame();

// Whether any card of the deck is turning.
bool deckTurning();
// A slept frame's work: the animation timer's ticks are taken as the frame would have taken them.
void takeTick();

}  // namespace zinko
